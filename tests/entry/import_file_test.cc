// Import text files of the four business sections loaded into their tables,
// and one imported activity taken into the modules form.

#include "shell/import_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "entry/datosd.h"
#include "entry/import_activity.h"
#include "entry/income_fixture.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "store/table.h"

namespace tribolex::entry::testing {
namespace {

using namespace tribolex::decimal_literals;
using shell::LoadImportFile;

// One line of an import file: the number right-aligned in 4, the 60
// characters of the description, then 31 amounts of 13 (amount k from
// `amounts`, the rest blank).
std::string Line(int numero, const std::string& texto,
                 std::vector<std::pair<int, std::string>> amounts = {}) {
  std::string n = std::to_string(numero);
  std::string line = std::string(4 - n.size(), ' ') + n + PadTo(texto, 60);
  std::vector<std::string> cells(31, std::string(13, ' '));
  for (auto& [k, v] : amounts)
    cells[static_cast<size_t>(k - 1)] = std::string(13 - v.size(), ' ') + v;
  for (const std::string& c : cells) line += c;
  return line;
}

// A description with `code` at 28..33 and `kind` at 60.
std::string Activity(const std::string& name, const std::string& code, char kind = ' ') {
  std::string t = PadTo(name, 27) + PadTo(code, 6);
  t = PadTo(t, 59) + kind;
  return t;
}

// Each kind of file: a file with faulty lines is refused whole, naming
// each line, and the table is left as it was; the same file without them
// becomes the table.
TEST(ImportFile, EachKindLoadsOnlyAFileWhoseEveryLineIsSound) {
  struct Case {
    const char* code;
    const char* file;
    std::string good1, good2, unknown;
  } cases[] = {
      {"D1", "EMPDN17", Activity("ASESORIA", "  8411", '5'), Activity("TALLER", "  6912", '1'),
       Activity("OTRA", "  1234", '9')},
      {"D2", "EMPDS17", Activity("TIENDA", "  6594", '1'), Activity("GRANJA", "  0000", '2'),
       Activity("OTRA", "  1234", ' ')},
      {"D4", "EMPEM17", Activity("BAR PEPE", "  6732"), Activity("TAXI", " 721.2"),
       Activity("OTRA", "  9999")},
      {"D5", "AGREM17", PadTo("FINCA", 27) + "1", PadTo("VINA", 27) + "6", PadTo("OTRA", 27) + "0"},
  };
  IncomeFixture f;
  store::Area& tabla = f.areas().Select(shell::kSlotTabla);
  auto module_known = [&tabla](std::string_view code) {
    return !FindActivities(tabla, code).empty();
  };
  for (const Case& c : cases) {
    const std::string good = Line(11, c.good1, {{1, "1"}, {22, "13057.01"}}) + "\r\n" +
                             Line(12, c.good2, {{31, "99.50"}}) + "\r\n";
    const auto write = [&](const std::string& text) {
      std::ofstream(f.dir() / (std::string(c.file) + ".TXT"), std::ios::binary) << text;
    };
    write(good + Line(13, c.good1).substr(0, 100) + "\r\n" +  // short
          Line(14, c.good1, {{5, "12x"}}) + "\r\n" +          // not a number
          Line(15, c.unknown) + "\r\n" +                      // unknown activity
          Line(16, c.good1) + "X\r\n");                       // long
    auto load = LoadImportFile(f.dir(), c.code, KnownActivityOf(c.code, module_known));
    ASSERT_TRUE(load.ok()) << c.code << " " << load.status().message();
    EXPECT_EQ(load->imported, 0) << c.code;
    ASSERT_EQ(load->refused.size(), 4u) << c.code;
    const std::string file = std::string(c.file) + ".TXT l";
    EXPECT_EQ(load->refused[0].rfind(file, 0), 0u) << c.code;
    EXPECT_NE(load->refused[0].find("nea 3: "), std::string::npos) << load->refused[0];
    EXPECT_NE(load->refused[0].find("corta"), std::string::npos) << load->refused[0];
    EXPECT_NE(load->refused[1].find("nea 4: "), std::string::npos) << load->refused[1];
    EXPECT_NE(load->refused[2].find("nea 5: actividad desconocida"), std::string::npos)
        << load->refused[2];
    EXPECT_NE(load->refused[3].find("nea 6: "), std::string::npos) << load->refused[3];
    EXPECT_FALSE(std::filesystem::exists(f.dir() / (std::string(c.file) + ".DBF"))) << c.code;

    write(good + Line(17, c.good2) + "   \r\n");  // blanks after the record are harmless
    load = LoadImportFile(f.dir(), c.code, KnownActivityOf(c.code, module_known));
    ASSERT_TRUE(load.ok()) << c.code << " " << load.status().message();
    EXPECT_EQ(load->imported, 3) << c.code;
    EXPECT_TRUE(load->refused.empty()) << c.code;
    auto table = store::Table::Open(f.dir() / (std::string(c.file) + ".DBF"));
    ASSERT_TRUE(table.ok()) << c.code;
    std::vector<std::string> numbers;
    for (uint32_t r = 1; r <= (*table)->record_count(); ++r) {
      store::Record rec((*table)->schema_ptr());
      ASSERT_TRUE((*table)->Read(r, &rec).ok());
      numbers.push_back(rec.GetTrimmed("NUMERO"));
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"  11", "  12", "  17"})) << c.code;
  }
  // A missing file.
  std::filesystem::remove(f.dir() / "EMPEM17.TXT");
  EXPECT_FALSE(LoadImportFile(f.dir(), "D4", {}).ok());
}

TEST(ImportFile, AnImportedActivityIsShownInTheModulesFormAndKeptWhenConfirmed) {
  IncomeFixture f;
  {
    std::ofstream out(f.dir() / "EMPEM17.TXT", std::ios::binary);
    out << Line(12, Activity("BAR PEPE", "  6732"),
                {{1, "1"}, {2, "1"}, {11, "1643.93"}, {12, "11413.08"}, {22, "13057.01"}})
        << "\n";
  }
  ASSERT_TRUE(LoadImportFile(f.dir(), "D4", {}).ok());
  f.settings().MMEMIMPOR = "+";
  auto s = f.Run("E4<Enter>1<Ins>12<Enter><PgDn><Dump><PgDn><PgDn><PgDn><PgDn> ---");
  ASSERT_FALSE(s.empty());
  EXPECT_NE(RowOf(s[0], 7).find("Pers.asalariado"), std::string::npos);
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("TEXTO").substr(0, 33), PadTo("BAR PEPE", 27) + "673.2 ");
  EXPECT_EQ(e[0].GetNumber("VALOR1"), 1_d);
  EXPECT_EQ(e[0].GetNumber("VALOR22"), 13057.01_d);
}

}  // namespace
}  // namespace tribolex::entry::testing
