// The direct preparation of one family's filing files from the family menu,
// driven by keys on the real program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "print/ren_validator.h"
#include "shipped/sample_families.h"
#include "shipped/shipped_files.h"
#include "store/table.h"
#include "support/headless_run.h"

namespace tribolex::print {
namespace {

namespace fs = std::filesystem;
using tribolex::testing::RunHeadless;

// The four sample families in a working folder whose parent is the drive
// root: finished, or with their income returns unfinished (ELEDECLAR
// blank); `separate` has the couple of family 2 file separately.
struct Folder {
  fs::path root = fs::temp_directory_path() / ("tribolex-direct-" + std::to_string(::getpid()));
  fs::path dir = root / "RENTA17";
  explicit Folder(bool finished, bool separate = false) {
    fs::remove_all(root);
    EXPECT_TRUE(shell::InstallShippedFiles(dir, shipped::ShippedFiles()).ok());
    EXPECT_TRUE(shell::InstallTemplates(dir).ok());
    for (const auto& sample : shipped::SampleFamilies()) {
      std::string json(sample.bytes.begin(), sample.bytes.end());
      const std::string status = "\"ELEDECLAR\": \"";
      const size_t at = json.find(status);
      EXPECT_NE(at, std::string::npos);
      if (!finished) json[at + status.size()] = ' ';
      if (separate && json.find("{\"family\": 2,") == 0) json[at + status.size()] = 'S';
      EXPECT_TRUE(shell::ImportFamilyJson(dir, json).ok());
    }
    for (int n = 1; finished && n <= 4; ++n) EXPECT_TRUE(shell::FinishFamily(dir, n).ok()) << n;
  }
  ~Folder() { fs::remove_all(root); }

  // Field `name` of the record family/digit of LISTA17.
  std::string Field(int family, int digit, const char* name) const {
    auto t = store::Table::Open(dir / "LISTA17.DBF");
    EXPECT_TRUE(t.ok());
    store::Record r((*t)->schema_ptr());
    for (uint32_t n = 1; n <= (*t)->record_count(); ++n) {
      EXPECT_TRUE((*t)->Read(n, &r).ok());
      if (r.GetNumber("RENTANUM").IntegerPart() == family &&
          r.GetNumber("DECLANUM").IntegerPart() == digit) {
        return r.GetText(name);
      }
    }
    return "(none)";
  }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Title key, "[1] Preparar Declaraciones", the family, "[8]", then `keys`;
// afterwards out of the family menu, the family prompt and the program.
std::string Script(int family, const std::string& keys) {
  return "x1" + std::to_string(family) + "<Enter>8" + keys + "---+";
}

// Nothing is prepared or marked when the return is unfinished, when the
// wealth return is asked for (its files are not part of the program yet)
// or when the user leaves at "¿ PREPARAR ?".
TEST(ImprdireTest, RefusalsAndLeavingPrepareNothing) {
  struct Case {
    bool finished;
    const char* keys;
    const char* shown;  // on the message line
  };
  const Case kCases[] = {{false, "1<Dump> -", "¡ RENTA SIN ACABAR !. Pulse una tecla ..."},
                         {true, "2<Dump> -", "¡ OPCION NO DISPONIBLE TODAVIA ! Pulse una tecla"},
                         {true, "1-<Dump>-", "DECLARACION   [ ]  [-] Salir / [1] Renta"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    Folder folder(c.finished);
    const std::string before = folder.Field(1, 1, "RENIMPRES");
    const auto run = RunHeadless(Script(1, c.keys), folder.dir.string());
    EXPECT_EQ(run.exit_status, 0) << run.output;
    ASSERT_FALSE(run.screens.empty());
    EXPECT_NE(run.screens[0][23].find(c.shown), std::string::npos) << run.screens[0][23];
    EXPECT_FALSE(fs::exists(folder.root / "AEAT"));
    EXPECT_EQ(folder.Field(1, 1, "RENIMPRES"), before);
  }
}

// A single declarant's own return (family 1), a couple's joint return
// (family 2) and the same couple's separate returns, marked printed or left
// pending.
TEST(ImprdireTest, AFinishedFamilyGetsItsFilingFilesAndItsMarks) {
  struct Case {
    int family;
    bool separate;
    const char* digits;  // the returns prepared
    char mark;
    const char* renimpres;
  };
  for (const Case c : {Case{1, false, "1", '+', "+ "}, Case{2, false, "0", '+', "+ "},
                       Case{2, true, "12", '+', "+ "}, Case{1, false, "1", '-', "  "}}) {
    SCOPED_TRACE(std::to_string(c.family) + c.digits + c.mark);
    Folder folder(true, c.separate);
    const auto run = RunHeadless(Script(c.family, "1<Dump>+" + std::string(1, c.mark) + "-"),
                                 folder.dir.string());
    EXPECT_EQ(run.exit_status, 0) << run.output;
    ASSERT_FALSE(run.screens.empty());
    const auto& shown = run.screens[0];
    EXPECT_NE(shown[5].find("CLASE          IMPRESION"), std::string::npos) << shown[5];
    EXPECT_NE(shown[7].find("ORDINARIA      PENDIENTE"), std::string::npos) << shown[7];
    if (c.digits == std::string("0")) {
      EXPECT_NE(shown[1].find("/0.- CONJUNTA : "), std::string::npos);
    }
    if (c.separate) EXPECT_NE(shown[8].find("2.- SANCHEZ GIL, ELENA"), std::string::npos);

    auto interren = store::Table::Open(folder.dir / "INTERREN.DBF");
    ASSERT_TRUE(interren.ok());
    ASSERT_EQ((*interren)->record_count(), std::string(c.digits).size());
    store::Record r((*interren)->schema_ptr());
    for (size_t i = 0; c.digits[i] != 0; ++i) {
      const char digit = c.digits[i];
      const std::string name = "10000" + std::to_string(c.family) + "_" + digit + ".REN";
      const fs::path file = folder.root / "AEAT" / "100" / name;
      ASSERT_TRUE(fs::exists(file)) << name;
      EXPECT_EQ(testing::ValidateRenFile(ReadAll(file)), std::vector<std::string>{});
      ASSERT_TRUE((*interren)->Read(static_cast<uint32_t>(i) + 1, &r).ok());
      EXPECT_EQ(r.GetText("TEXTO").substr(0, 22), "\\AEAT\\100\\" + name);
      EXPECT_EQ(folder.Field(c.family, digit - '0', "RENIMPRES"), c.renimpres);
    }
    EXPECT_EQ(folder.Field(c.family, 0, "CARACTER"), "  ");  // freed on leaving
  }
}

}  // namespace
}  // namespace tribolex::print
