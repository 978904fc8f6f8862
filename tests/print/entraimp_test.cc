// The printing menu driven by keys on the real program: a batch of filing
// files over an office of many families, the reservations it skips, a
// folder it cannot write, and option 8's hand-over to the PDF generator.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "print/ren_validator.h"
#include "shell/settings_file.h"
#include "shipped/sample_families.h"
#include "shipped/shipped_files.h"
#include "store/table.h"
#include "support/golden.h"
#include "support/headless_run.h"

namespace tribolex::print {
namespace {

namespace fs = std::filesystem;
using tribolex::testing::RunHeadless;

// 52 families: the four samples and twelve copies of each under other
// numbers, all finished. The drive root is the folder's parent.
struct Office {
  fs::path root = fs::temp_directory_path() / ("tribolex-batch-" + std::to_string(::getpid()));
  fs::path dir = root / "RENTA17";
  Office() {
    fs::remove_all(root);
    EXPECT_TRUE(shell::InstallShippedFiles(dir, shipped::ShippedFiles()).ok());
    EXPECT_TRUE(shell::InstallTemplates(dir).ok());
    const auto samples = shipped::SampleFamilies();
    for (int n = 1; n <= 52; ++n) {
      const auto& bytes = samples[(n - 1) % 4].bytes;
      std::string json(bytes.begin(), bytes.end());
      const std::string head = "{\"family\": " + std::to_string((n - 1) % 4 + 1) + ",";
      EXPECT_EQ(json.rfind(head, 0), 0u);
      json.replace(0, head.size(), "{\"family\": " + std::to_string(n) + ",");
      EXPECT_TRUE(shell::ImportFamilyJson(dir, json).ok()) << n;
      EXPECT_TRUE(shell::FinishFamily(dir, n).ok()) << n;
    }
  }
  ~Office() { fs::remove_all(root); }

  // CARACTER and RENIMPRES of every record, keyed "family/digit".
  std::map<std::string, std::pair<std::string, std::string>> Marks() const {
    std::map<std::string, std::pair<std::string, std::string>> out;
    auto t = store::Table::Open(dir / "LISTA17.DBF");
    EXPECT_TRUE(t.ok());
    store::Record r((*t)->schema_ptr());
    for (uint32_t n = 1; n <= (*t)->record_count(); ++n) {
      EXPECT_TRUE((*t)->Read(n, &r).ok());
      const std::string key = std::to_string(r.GetNumber("RENTANUM").IntegerPart()) + "/" +
                              std::to_string(r.GetNumber("DECLANUM").IntegerPart());
      out[key] = {r.GetText("CARACTER"), r.GetText("RENIMPRES")};
    }
    return out;
  }

  // Sets `field` of the record of `family`, declarant `digit`.
  void Set(int family, int digit, const char* field, const char* value) {
    auto t = store::Table::Open(dir / "LISTA17.DBF", store::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    store::Record r((*t)->schema_ptr());
    int found = 0;
    for (uint32_t n = 1; n <= (*t)->record_count(); ++n) {
      ASSERT_TRUE((*t)->Read(n, &r).ok());
      if (r.GetNumber("RENTANUM").IntegerPart() == family &&
          r.GetNumber("DECLANUM").IntegerPart() == digit) {
        ASSERT_TRUE(r.SetText(field, value).ok());
        ASSERT_TRUE((*t)->Write(n, r).ok());
        ++found;
      }
    }
    EXPECT_EQ(found, 1) << family << "/" << digit;
  }
  void Reserve(int family) { Set(family, 0, "CARACTER", "R "); }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The declaration each family files: the joint return of the couples
// (samples 2 and 4), declarant 1's own of the others.
char Filed(int family) { return (family - 1) % 4 % 2 == 1 ? '0' : '1'; }

// Title key, main-menu option 2, option 6, limits 5 to 40, the quantity
// offered, no deletion, run, mark as printed; the screen then reports the
// reserved family; a key, then out of the menus.
const char kBatch6[] =
    "x26"
    "5<Enter>"
    "40<Enter>"
    "<Enter>"
    "<Enter>"
    "<Enter>"
    "+<Dump>"
    " -"
    "-+";

TEST(EntraimpTest, AnInternetBatchPreparesMarksAndSkipsTheReserved) {
  Office office;
  office.Reserve(9);
  const auto run = RunHeadless(kBatch6, office.dir.string());
  EXPECT_EQ(run.exit_status, 0) << run.output;

  const fs::path aeat = office.root / "AEAT" / "100";
  const auto marks = office.Marks();
  std::vector<std::string> listed;
  for (int n = 1; n <= 52; ++n) {
    const std::string name =
        "100" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + "_" + Filed(n) + ".REN";
    const bool in_batch = n >= 5 && n <= 40 && n != 9;
    SCOPED_TRACE(name);
    EXPECT_EQ(fs::exists(aeat / name), in_batch);
    const auto& [caracter, renimpres] = marks.at(std::to_string(n) + "/" + Filed(n));
    EXPECT_EQ(renimpres, in_batch ? "+ " : "- ");
    EXPECT_EQ(marks.at(std::to_string(n) + "/0").first, n == 9 ? "R " : "  ");
    if (in_batch) {
      EXPECT_TRUE(testing::ValidateRenFile(ReadAll(aeat / name)).empty());
      listed.push_back("\\AEAT\\100\\" + name);
    }
  }
  auto interren = store::Table::Open(office.dir / "INTERREN.DBF");
  ASSERT_TRUE(interren.ok());
  ASSERT_EQ((*interren)->record_count(), listed.size());
  store::Record r((*interren)->schema_ptr());
  for (uint32_t i = 0; i < listed.size(); ++i) {
    ASSERT_TRUE((*interren)->Read(i + 1, &r).ok());
    std::string text = r.GetText("TEXTO");
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, listed[i]);
  }
  // The reserved family is named at the end of the batch.
  ASSERT_FALSE(run.screens.empty());
  EXPECT_NE(run.screens[0][23].find("¡ EN USO EN OTRO PUESTO, NO PREPARADAS: 9 !"),
            std::string::npos)
      << run.screens[0][23];
}

TEST(EntraimpTest, AnAgencyFolderThatCannotBeWrittenStopsTheBatchUnmarked) {
  Office office;
  fs::create_directories(office.root);
  std::ofstream(office.root / "AEAT") << "a file where the folder should be";
  const auto before = office.Marks();
  const auto run =
      RunHeadless("x26<Enter><Enter><Enter><Enter><Enter><Dump> --+", office.dir.string());
  EXPECT_EQ(run.exit_status, 0);
  ASSERT_FALSE(run.screens.empty());
  EXPECT_NE(run.screens[0][23].find("¡ NO SE PUEDE ESCRIBIR EN \\AEAT\\100\\ !"), std::string::npos)
      << run.screens[0][23];
  EXPECT_EQ(office.Marks(), before);
}

// The continuous forms go to the file PRINTER.OUT of the folder (or to
// `port` when given), with the readiness test on.
fs::path UsePrinterFile(const Office& office, const std::string& port = "") {
  shell::Settings settings;
  settings.MMEMPUERTO = port.empty() ? (office.dir / "PRINTER.OUT").string() : port;
  settings.MMEMIMPRE = "+";
  EXPECT_TRUE(shell::SaveSettings(office.dir / "RENMEMOR.MEM", settings).ok());
  return settings.MMEMPUERTO;
}

// The alignment test of a batch: page length 72, the identification and a
// "." at column 60 on the next line.
std::string AlignmentTest(const std::string& ident) {
  return "\x1b"
         "CH" +
         ident + "\r\n" + std::string(59, ' ') + ".\r";
}

TEST(EntraimpTest, AContinuousFormBatchPrintsTheAlignmentTestThePagesAndTheSecondDeadline) {
  Office office;
  const fs::path printer = UsePrinterFile(office);
  // Option 3, family 1 alone, every declaration, block 1, print; the
  // alignment refused once then accepted; the second-deadline pass with
  // its own alignment; marked printed; out.
  const auto run =
      RunHeadless("x231<Enter>1<Enter><Enter><Enter><Enter>-+ ++--+", office.dir.string());
  EXPECT_EQ(run.exit_status, 0) << run.output;
  const std::string printed = ReadAll(printer);
  const std::string align = AlignmentTest("  1/ 1");
  ASSERT_EQ(printed.rfind(align + align, 0), 0u) << printed.substr(0, 200);
  const size_t second = printed.find('\x1b', 2 * align.size());
  ASSERT_NE(second, std::string::npos);
  const std::string pages = printed.substr(2 * align.size(), second - 2 * align.size());
  // The fifteen pages of the first block, one sheet each.
  EXPECT_EQ(std::count(pages.begin(), pages.end(), '\f'), 15);
  ::tribolex::testing::ExpectGolden(pages, "tests/print/golden", "paper_batch_family1.txt");
  // The second-deadline document: aligned again, one sheet naming the
  // tax office, the first payment (60 % of 329.64) and the second.
  const std::string document = printed.substr(second);
  ASSERT_EQ(document.rfind(align, 0), 0u);
  EXPECT_EQ(std::count(document.begin(), document.end(), '\f'), 1);
  for (const char* shown : {"MADRID-RETIRO", "     329.64", "     197.78", "     131.86"}) {
    EXPECT_NE(document.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(office.Marks().at("1/1").second, "+ ");
}

TEST(EntraimpTest, ASimplifiedBatchTakesOnlySimplifiedReturnsAndPrintsTheirSecondDeadline) {
  Office office;
  office.Set(1, 1, "TIPDECLAR", "S");
  const fs::path printer = UsePrinterFile(office);
  const auto before = office.Marks();
  // Option 4, families 1 to 8 (only the first is simplified), the quantity
  // offered, block 1, print; aligned; the second-deadline pass aligned
  // again; marked printed; out.
  const auto run =
      RunHeadless("x241<Enter>8<Enter><Dump><Enter><Enter><Enter>+ ++--+", office.dir.string());
  EXPECT_EQ(run.exit_status, 0) << run.output;
  ASSERT_FALSE(run.screens.empty());
  EXPECT_NE(run.screens[0][3].find("2.4.- IMPRIMIR CONTINUA SIMPLIFICADA D-101"), std::string::npos)
      << run.screens[0][3];
  EXPECT_NE(run.screens[0][23].find("Cantidad para imprimir entre límites :   1"),
            std::string::npos)
      << run.screens[0][23];

  const std::string printed = ReadAll(printer);
  const std::string align = AlignmentTest("  1/ 1");
  ASSERT_EQ(printed.rfind(align, 0), 0u) << printed.substr(0, 200);
  const size_t second = printed.find('\x1b', align.size());
  ASSERT_NE(second, std::string::npos);
  // The block of the simplified form: pages 1 to 6 and the payment
  // document, one sheet each, each opened by the identification.
  const std::string pages = printed.substr(align.size(), second - align.size());
  EXPECT_EQ(std::count(pages.begin(), pages.end(), '\f'), 7);
  size_t sheets = 0;
  for (size_t at = 0; (at = pages.find("  1/ 1\r\n", at)) != std::string::npos; ++at) ++sheets;
  EXPECT_EQ(sheets, 7u);
  // Page 1 names the declarant; the payment document the result.
  EXPECT_NE(pages.find("     50712345J  ROMERO VIDAL, SERGIO\r\n"), std::string::npos);
  EXPECT_NE(pages.find(std::string(61, ' ') + "     329.64\r\n"), std::string::npos);
  // The second pass: the second-deadline document alone, aligned again.
  const std::string document = printed.substr(second);
  ASSERT_EQ(document.rfind(align, 0), 0u);
  EXPECT_EQ(std::count(document.begin(), document.end(), '\f'), 1);
  EXPECT_NE(document.find("     197.78"), std::string::npos);

  const auto marks = office.Marks();
  EXPECT_EQ(marks.at("1/1"), std::make_pair(std::string("  "), std::string("+ ")));
  // The ordinary returns among the limits were neither printed nor marked.
  for (int n = 2; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const std::string key = std::to_string(n) + "/" + Filed(n);
    EXPECT_EQ(marks.at(key), before.at(key));
    EXPECT_EQ(printed.find(" " + std::to_string(n) + "/ "), std::string::npos);
  }
}

TEST(EntraimpTest, AContinuousFormBatchMarksOnlyTheQuantityPrinted) {
  Office office;
  const fs::path printer = UsePrinterFile(office);
  // Families 5 to 12, three of them.
  const auto run =
      RunHeadless("x225<Enter>12<Enter>3<Enter><Enter><Enter>++--+", office.dir.string());
  EXPECT_EQ(run.exit_status, 0) << run.output;
  const auto marks = office.Marks();
  for (int n = 5; n <= 12; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(marks.at(std::to_string(n) + "/" + Filed(n)).second, n <= 7 ? "+ " : "- ");
    EXPECT_EQ(marks.at(std::to_string(n) + "/0").first, "  ");
  }
  const std::string printed = ReadAll(printer);
  // One alignment test for the whole batch; each declaration's sheets
  // begin with its identification.
  EXPECT_EQ(printed.rfind(AlignmentTest("  5/ 1"), 0), 0u);
  EXPECT_EQ(printed.find("\x1b"), printed.rfind("\x1b"));
  // After each declaration's last page two sheets more are fed.
  for (const char* ident : {"\f\f\f  6/ 0\r\n", "\f\f\f  7/ 1\r\n"}) {
    EXPECT_NE(printed.find(ident), std::string::npos) << ident;
  }
  EXPECT_EQ(printed.substr(printed.size() - 3), "\f\f\f");
  EXPECT_EQ(printed.find("  8/ "), std::string::npos);
}

TEST(EntraimpTest, APrinterThatIsNotReadyEndsTheBatchWithNothingMarkedPrinted) {
  Office office;
  UsePrinterFile(office, (office.dir / "no-such-folder" / "printer").string());
  const auto before = office.Marks();
  // Family 1; at the printer check "-" gives up; the marking is still asked.
  const auto run =
      RunHeadless("x221<Enter>1<Enter><Enter><Enter><Enter><Dump>-+--+", office.dir.string());
  EXPECT_EQ(run.exit_status, 0) << run.output;
  ASSERT_FALSE(run.screens.empty());
  EXPECT_NE(run.screens[0][23].find("¡ IMPRESORA NO PREPARADA !  (-) No Imprimir"),
            std::string::npos)
      << run.screens[0][23];
  EXPECT_EQ(office.Marks(), before);
}

TEST(EntraimpTest, ABookletPrintsTheChosenPagesAndMarksTheDeclaration) {
  Office office;
  const fs::path printer = UsePrinterFile(office);
  // Option 1, family 1, declarant 1: the page menu; page 1 and the payment
  // document, each after its alignment test; "-" and marked printed; then
  // out of the declarant and family prompts and the menus.
  const auto run = RunHeadless("x211<Enter>1<Dump>1<Enter>+D<Enter>+-+----+", office.dir.string());
  EXPECT_EQ(run.exit_status, 0) << run.output;
  ASSERT_FALSE(run.screens.empty());
  const auto& menu = run.screens[0];
  EXPECT_NE(menu[3].find("2.1.- IMPRIMIR CUADERNILLO"), std::string::npos) << menu[3];
  // Pages 1 and 2 hold data, page 3 none; the return is paid in two parts.
  EXPECT_EQ(menu[11].substr(1, 6), "-> 1  ") << menu[11];
  EXPECT_EQ(menu[12].substr(1, 6), "-> 2  ") << menu[12];
  EXPECT_EQ(menu[13].substr(1, 6), "   3  ") << menu[13];
  EXPECT_NE(menu[18].find("->[D ] Documento de Ingreso"), std::string::npos) << menu[18];
  EXPECT_NE(menu[19].find("->[S ] Segundo Plazo"), std::string::npos) << menu[19];

  const std::string printed = ReadAll(printer);
  const std::string align =
      "\x1b"
      "CH  1/ 1\x1b"
      "8\r\r\n" +
      std::string(59, ' ') + ".\r";
  ASSERT_EQ(printed.rfind(align, 0), 0u) << printed.substr(0, 100);
  const size_t second = printed.find(align, align.size());
  ASSERT_NE(second, std::string::npos);
  // Page 1 (the identity number at 11,6 and the name beside it), then the
  // document (the result at 28,62).
  const std::string page1 = printed.substr(align.size(), second - align.size());
  EXPECT_NE(page1.find("\r\n     50712345J  ROMERO VIDAL, SERGIO\r\n"), std::string::npos);
  EXPECT_EQ(std::count(page1.begin(), page1.end(), '\f'), 1);
  const std::string document = printed.substr(second + align.size());
  EXPECT_NE(document.find(std::string(61, ' ') + "     329.64\r\n"), std::string::npos);
  EXPECT_EQ(office.Marks().at("1/1"), std::make_pair(std::string("  "), std::string("+ ")));
}

TEST(EntraimpTest, ABookletOfAnUnfinishedReturnIsRefused) {
  Office office;
  UsePrinterFile(office);
  const auto samples = shipped::SampleFamilies();
  std::string json(samples[0].bytes.begin(), samples[0].bytes.end());
  json.replace(0, std::string("{\"family\": 1,").size(), "{\"family\": 53,");
  const std::string finished = "\"ELEDECLAR\": \"I\"";
  json.replace(json.find(finished), finished.size(), "\"ELEDECLAR\": \" \"");
  ASSERT_TRUE(shell::ImportFamilyJson(office.dir, json).ok());
  const auto run = RunHeadless("x2153<Enter><Dump>---+", office.dir.string());
  EXPECT_EQ(run.exit_status, 0) << run.output;
  ASSERT_FALSE(run.screens.empty());
  EXPECT_NE(run.screens[0][23].find("¡ RENTA INACABADA !"), std::string::npos)
      << run.screens[0][23];
  // The family is free again.
  EXPECT_EQ(office.Marks().at("53/0").first, "  ");
}

TEST(EntraimpTest, OptionEightEndsTheProgramWithStatusTwo) {
  Office office;
  const auto run = RunHeadless("x28<Enter>", office.dir.string());
  EXPECT_EQ(run.exit_status, 2);
}

}  // namespace
}  // namespace tribolex::print
