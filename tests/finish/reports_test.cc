/*
 * Tests the report routines on family 12, finished beforehand by the batch calc. The comparative
 * report must go to COMPARA.TXT and the viewer, and must not appear when refused. The statistic is
 * checked against a RENTA16 table placed beside the working folder, with no table, or with a
 * damaged one. Direct printing, a printer that is not ready, and the mapping of stored sections to
 * form codes are also tested.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "finish/enteleme.h"
#include "finish/entestad.h"
#include "finish/finish_fixture.h"
#include "finish/imprcomp.h"
#include "shipped/shipped_files.h"
#include "support/golden.h"

namespace tribolex::finish::testing {
namespace {

namespace fs = std::filesystem;

// Wages of 30000 with nothing withheld.
const Person kPays{1, "PAGADOR PEREZ JUAN", 30000, 0};
// Wages of 10000 with 2000 withheld.
const Person kRefund{2, "DEVUELVE RUIZ ANA", 10000, 2000};

class ReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from the same family, already finished by `calc --finish --choice S`; a
    // non-zero exit fails SetUp.
    f.Import(FamilyJson(12, "+", {}, {kPays, kRefund}));
    std::ostringstream out, err;
    ASSERT_EQ(
        shell::RunCalc({"calc", f.dir().string(), "12", "--finish", "--choice", "S"}, out, err), 0)
        << err.str();
  }
  // Last year's declaration table beside the working folder, holding
  // `json`'s family (no index files: the statistic builds them).
  void PreviousYear(const std::string& json) {
    // A whole second installation is built only so that its RENTA17.DBF can be copied as
    // RENTA16.DBF. Its indexes are left behind.
    const fs::path other = f.dir().parent_path() / "other";
    fs::create_directories(other);
    ASSERT_TRUE(shell::InstallShippedFiles(other, shipped::ShippedFiles()).ok());
    ASSERT_TRUE(shell::InstallTemplates(other).ok());
    ASSERT_TRUE(shell::ImportFamilyJson(other, json).ok());
    fs::create_directories(f.dir().parent_path() / "RENTA16");
    fs::copy_file(other / "RENTA17.DBF", f.dir().parent_path() / "RENTA16" / "RENTA16.DBF");
  }
  FinishFixture f;
};

TEST_F(ReportsTest, ComparativeReportAndElementListingGoToCompara) {
  // A single blank accepts printing; the report must be opened once in the viewer and match the
  // golden text.
  f.Run(12, " ", [](shell::Program& p) { IMPRCOMP(p); });
  ASSERT_EQ(f.viewer().opened().size(), 1u);
  EXPECT_EQ(f.viewer().opened()[0], f.dir() / "COMPARA.TXT");
  ::tribolex::testing::ExpectGolden(ReadText(f.dir() / "COMPARA.TXT"), "tests/finish/golden",
                                    "compara.txt");
  for (const auto& entry : fs::directory_iterator(f.dir())) {
    // Each extension is compared with itself unless it is ".tmp", so only a leftover temporary
    // file fails.
    EXPECT_EQ(entry.path().extension(),
              entry.path().extension() == ".tmp" ? "" : entry.path().extension())
        << "temporary file left: " << entry.path();
  }
}

TEST_F(ReportsTest, ComparativeReportIsNotPrintedWhenRefused) {
  // Answering "-" must leave no report file and open nothing.
  f.Run(12, "-", [](shell::Program& p) { IMPRCOMP(p); });
  EXPECT_TRUE(f.viewer().opened().empty());
  EXPECT_FALSE(fs::exists(f.dir() / "COMPARA.TXT"));
}

TEST_F(ReportsTest, StatisticComparesLastYearsTableLineByLine) {
  // Last year's wages of 24000 face this year's 30000.
  PreviousYear(FamilyJson(12, "+", {}, {{1, "PAGADOR PEREZ JUAN", 24000, 0}}));
  // "+" sends it to the printer (the text file), "1" the first declarant.
  f.Run(12, "+1-", [](shell::Program& p) { ENTESTAD(p); });
  ASSERT_EQ(f.viewer().opened().size(), 1u);
  ::tribolex::testing::ExpectGolden(ReadText(f.dir() / "ESTADIS.TXT"), "tests/finish/golden",
                                    "estadis.txt");
  // The missing indexes of last year's table were built.
  for (const char* index : {"RENTA16.NDX", "IMPRE16.NDX", "PATRI16.NDX"}) {
    // The three indexes must appear in RENTA16 after the statistic runs.
    EXPECT_TRUE(fs::exists(f.dir().parent_path() / "RENTA16" / index)) << index;
  }
}

// Family `family` paying as kPays, with an urban property worth `home`
// and debts of `debts` of its first declarant (free wealth items).
std::string WithWealth(int family, const std::string& home, const std::string& debts) {
  std::string json = FamilyJson(family, "+", {}, {kPays});
  // The cut falls on the closing bracket of "elements". kPays has wages, so the array already
  // holds one item and the comma added next is valid.
  json.resize(json.rfind(']'));
  json += ",\n{\"DECLANUM\": 1, \"CLAVE\": \"A \", \"TEXTO\": \"PV\", \"VALOR\": " + home + "}";
  json +=
      ",\n{\"DECLANUM\": 1, \"CLAVE\": \"DE\", \"TEXTO\": \"HIPOTECA\", \"VALOR\": " + debts + "}";
  return json + "]}\n";
}

TEST_F(ReportsTest, StatisticComparesTheWealthOfBothYears) {
  // Family 14 has 80000 of property and no debts last year, and 100000 of property with 10000 of
  // debts now.
  PreviousYear(WithWealth(14, "80000", "0"));
  f.Import(WithWealth(14, "100000", "10000"));
  f.Run(14, "+1-", [](shell::Program& p) { ENTESTAD(p); });
  const std::string text = ReadText(f.dir() / "ESTADIS.TXT");
  EXPECT_EQ(text.find("NO DISPONIBLE"), std::string::npos);
  struct Row {
    const char* label;
    const char* before;
    const char* now;
  };
  // The current base is 100000 less 10000 of debts, which gives 90000. A zero amount last year is
  // expected to show as a blank column.
  const Row rows[] = {
      {"  Inmuebles urbanos", "80,000.00", "100,000.00"},
      {"  Deudas", "", "10,000.00"},
      {"  BASE IMPONIBLE DEL PATRIMONIO", "80,000.00", "90,000.00"},
  };
  for (const Row& row : rows) {
    const size_t at = text.find(std::string("\n") + row.label);
    ASSERT_NE(at, std::string::npos) << row.label << "\n" << text;
    // The row is cut out from the character after the newline up to the next newline.
    const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    ASSERT_GT(line.size(), 58u) << line;
    // The previous-year figure lies in columns 38 to 49 and is compared after trimming blanks; the
    // current figure is searched from column 50 on.
    const std::string before = line.substr(38, 12);
    const size_t first = before.find_first_not_of(' ');
    EXPECT_EQ(first == std::string::npos
                  ? ""
                  : before.substr(first, before.find_last_not_of(' ') - first + 1),
              row.before)
        << line;
    EXPECT_NE(line.substr(50).find(row.now), std::string::npos) << line;
  }
}

TEST_F(ReportsTest, StatisticWithoutAReadableLastYearsTableCountsItAsZeros) {
  // First there is no RENTA16 at all, then a RENTA16.DBF holding text that is not a table. Both
  // runs share the same fixture.
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged table" : "no table");
    if (damaged) {
      fs::create_directories(f.dir().parent_path() / "RENTA16");
      std::ofstream(f.dir().parent_path() / "RENTA16" / "RENTA16.DBF") << "not a table";
    }
    const auto screens = f.Run(12, "<Dump> +1 -", [](shell::Program& p) { ENTESTAD(p); });
    EXPECT_NE(screens[0][23].find("SIN DATOS DE 2016"), std::string::npos) << screens[0][23];
    const std::string text = ReadText(f.dir() / "ESTADIS.TXT");
    // Current figures only: the previous-year and change columns stay blank.
    std::istringstream lines(text);
    int income_lines = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.size() > 60 && line.find("  Rendimientos del trabajo") == 0) {
        ++income_lines;
        // Columns 38 to 57 hold the previous-year and change figures, which must be blank here.
        EXPECT_EQ(line.substr(38, 20), std::string(20, ' ')) << line;
        // 30,000.00 of wages less the 2,000.00 of general expenses (slot 7).
        EXPECT_NE(line.substr(58, 11).find("28,000.00"), std::string::npos) << line;
        EXPECT_LE(line.size(), 74u) << line;  // nothing in the change column (75)
      }
    }
    EXPECT_EQ(income_lines, 1) << text;
  }
}

TEST_F(ReportsTest, APrinterThatIsNotReadyIsTestedAgainUntilGivenUp) {
  f.settings().MMEMIMPWIN = "-";
  f.settings().MMEMIMPRE = "+";
  // The port path lies inside a folder that does not exist, so the printer can never be opened.
  f.settings().MMEMPUERTO = (f.dir() / "no-such-folder" / "printer").string();
  // Printing asked, the printer not ready twice: a key tests again, "-" gives up.
  const auto screens = f.Run(12, " <Dump>x-", [](shell::Program& p) { IMPRCOMP(p); });
  EXPECT_NE(screens[0][23].find("¡ IMPRESORA NO PREPARADA !  (-) No Imprimir"), std::string::npos)
      << screens[0][23];
  EXPECT_TRUE(f.viewer().opened().empty());
}

TEST_F(ReportsTest, DirectPrintingEjectsAFullPageAndRepeatsTheHeadings) {
  // 60 elements: more than a 66-line page holds (66 less 10 lines).
  std::string elements;
  // Each of the 60 elements is worth 100.00 and is named after its number.
  for (int n = 1; n <= 60; ++n) {
    elements += std::string(n == 1 ? "" : ", ") +
                "{\"DECLANUM\": 1, \"APARTADO\": \"A \", \"ELEMENTO\": " + std::to_string(n) +
                ", \"TEXTO\": \"PAGADOR " + std::to_string(n) + "\", \"VALOR4\": 100.00}";
  }
  // Family 30 is imported from raw JSON, with a header and one declarant holding all the elements.
  f.Import(R"({"family": 30, "records": [
      {"DECLANUM": 0, "DECLANOM": "MUCHOS PAGADORES", "COMUNIDAD": 12, "ELEDECLAR": " "},
      {"DECLANUM": 1, "DECLANOM": "MUCHOS PAGADORES"}], "elements": [)" +
           elements + "]}");
  f.settings().MMEMIMPWIN = "-";
  f.settings().MMEMPAGINA = 66;
  const fs::path printer = f.dir() / "printer.out";
  f.settings().MMEMPUERTO = printer.string();
  f.Run(30, " ", [](shell::Program& p) { IMPRCOMP(p); });
  const std::string out = ReadText(printer);
  ASSERT_FALSE(out.empty());
  // Output must start with ESC, "C" and a byte equal to the 66 set as MMEMPAGINA.
  EXPECT_EQ(out.substr(0, 3), std::string("\x1b"
                                          "C") +
                                  static_cast<char>(66));
  const size_t eject = out.find('\f');
  ASSERT_NE(eject, std::string::npos);
  const std::string second = out.substr(eject + 1);
  // The second page starts one character after the eject with the date of the fixed clock,
  // 2018-05-02, written day first.
  EXPECT_EQ(second.find("Fecha : 02-05-2018"), 1u) << second.substr(0, 200);
  EXPECT_NE(second.find("P\xA0gina :  2"), std::string::npos);  // CP850 on the printer
  EXPECT_NE(second.find("Familia :         30 MUCHOS PAGADORES"), std::string::npos);
  EXPECT_NE(second.find("ELEMENTOS DE :  30/ 1.- DECLAR. MUCHOS PAGADORES"), std::string::npos);
  EXPECT_NE(second.find("  60  A          PAGADOR 60"), std::string::npos);
  // The page is ejected even after the last, partly filled sheet.
  EXPECT_EQ(out.substr(out.size() - 1), "\f");  // the last sheet ejected
}

TEST(FormSectionCode, FollowsTheOfficialForm) {
  // Each pair maps a stored section code to the code expected on the form; "A " and "D3" map to
  // themselves.
  const std::pair<const char*, const char*> rows[] = {{"B ", "D "}, {"C ", "B "}, {"E1", "C "},
                                                      {"E2", "F1"}, {"J3", "I3"}, {"A ", "A "},
                                                      {"D3", "D3"}};
  for (const auto& [stored, form] : rows) EXPECT_EQ(FormSectionCode(stored), form) << stored;
}

}  // namespace
}  // namespace tribolex::finish::testing
