// The filing files of the shipped sample families: valid against the
// agency's layout, with the boxes of the bases, quotas and result equal to
// the liquidation of the same return.

#include "print/ren_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "print/ren_validator.h"
#include "print/sample_folder.h"

namespace tribolex::print {
namespace {

namespace fs = std::filesystem;
using testing::BoxAmount;
using testing::RecordField;
using testing::ValidateRenFile;

using testing::LoadSample;

// The envelope every filing file here is built with; the identification test reads its three
// values back at offsets 52, 92 and 100 of the file.
const RenEnvelope kEnvelope{"E", "1.00", "B12345678"};

// A sample family, its liquidation and the filing file built from both, so a test can set each box
// of the file beside the slots it came from.
struct Return {
  calc::FamilyData family;
  calc::Liquidation liq;
  std::string file;
};

// Digit '0' liquidates the joint return of the family's own declarants, any other digit the
// individual return of that declarant. The file is then built from the declaration of that same
// liquidation.
Return Prepare(int number, char digit) {
  Return r{LoadSample(number), {}, {}};
  const calc::ReturnScope scope =
      digit == '0' ? calc::ReturnScope::Joint(calc::OwnDeclarants(r.family))
                   : calc::ReturnScope::Individual(calc::OwnDeclarants(r.family), digit);
  calc::Liquidate(scope, r.family, r.liq);
  r.file = BuildRenFile(kEnvelope, DeclarationOf(r.family, digit, r.liq));
  return r;
}

// One box of one record code, with the function that derives its expected amount from the
// one-based liquidation slots.
struct Box {
  const char* record;
  const char* box;
  Decimal (*value)(const calc::OneBased<Decimal, 226>& L);
};

// Where each box of the bases, quotas and result lies, and the slots it holds.
const Box kBoxes[] = {
    {"15000", "0415", [](const auto& L) { return L[28]; }},
    {"15000", "0435", [](const auto& L) { return L[37]; }},
    {"15000", "0475", [](const auto& L) { return L[34]; }},
    {"15000", "0480", [](const auto& L) { return L[39]; }},
    {"16000", "0495", [](const auto& L) { return L[105]; }},
    {"16000", "0496", [](const auto&) { return Decimal(); }},
    {"16000", "0514", [](const auto& L) { return L[51] + L[53] - L[26] + L[55] - L[179]; }},
    {"16000", "0515", [](const auto& L) { return L[52] + L[54] - L[36] + L[56] - L[180]; }},
    {"16000", "0535", [](const auto& L) { return L[134]; }},
    {"16000", "0536", [](const auto& L) { return L[133]; }},
    {"17000", "0570", [](const auto& L) { return L[88]; }},
    {"17000", "0620", [](const auto& L) { return L[220]; }},
    {"18000", "0621",
     [](const auto& L) {
       // Slots 76 and 77 count at half: each is multiplied by 0.50, rounded to cents half away
       // from zero, and that half is subtracted. For example, L[76] = 100.01 gives 50.005, which
       // rounds to 50.01, so 50.00 is added.
       const Decimal half76 = (L[76] * Decimal::FromCents(50)).RoundHalfAwayFromZero(2);
       const Decimal half77 = (L[77] * Decimal::FromCents(50)).RoundHalfAwayFromZero(2);
       return L[133] + L[76] - half76 + L[77] - half77 + L[138] + L[139];
     }},
    {"32000", "0475", [](const auto& L) { return L[34]; }},
    {"32000", "0480", [](const auto& L) { return L[39]; }},
    {"32000", "0514", [](const auto& L) { return L[51] + L[53] - L[26] + L[55] - L[179]; }},
    {"32000", "0535", [](const auto& L) { return L[134]; }},
    {"32000", "0536", [](const auto& L) { return L[133]; }},
    {"32000", "0645", [](const auto& L) { return L[220]; }},
};

struct SampleCase {
  int family;
  char digit;
};

// Each case pairs a sample family with a declarant digit, where '0' is the joint return.
TEST(RenFileTest, SampleReturnsAreValidAndCarryTheLiquidation) {
  const SampleCase kCases[] = {{1, '1'}, {2, '0'}, {2, '1'}, {2, '2'},
                               {3, '1'}, {4, '0'}, {4, '1'}, {4, '2'}};
  for (const SampleCase& c : kCases) {
    SCOPED_TRACE(std::string("family ") + std::to_string(c.family) + "/" + c.digit);
    const Return r = Prepare(c.family, c.digit);
    const auto faults = ValidateRenFile(r.file);
    EXPECT_TRUE(faults.empty()) << faults.front();
    // Every box listed must be found in the file and must equal its liquidation formula to two
    // decimals.
    for (const Box& b : kBoxes) {
      const auto amount = BoxAmount(r.file, b.record, b.box);
      ASSERT_TRUE(amount.has_value()) << b.record << " " << b.box;
      EXPECT_EQ(amount->ToString(2), b.value(r.liq.A_LIQUI).ToString(2))
          << b.record << " casilla " << b.box;
    }
    // The character at 1394 of record 01000 is "2" for a joint return and "1" for an individual
    // one.
    EXPECT_EQ(RecordField(r.file, "01000", 1394, 1), c.digit == '0' ? "2" : "1");
  }
}

TEST(RenFileTest, IdentificationAndEnvelopeOfAnEmployee) {
  const Return r = Prepare(1, '1');
  EXPECT_EQ(r.file.substr(52, 1), "E");
  EXPECT_EQ(r.file.substr(92, 4), "1.00");
  EXPECT_EQ(r.file.substr(100, 9), "B12345678");
  const std::string name = RecordField(r.file, "01000", 23, 80);
  EXPECT_EQ(name.substr(0, 20), "ROMERO VIDAL, SERGIO");
  EXPECT_EQ(RecordField(r.file, "01000", 1395, 2), "12");  // Madrid
  EXPECT_EQ(RecordField(r.file, "01000", 534, 1), "4");    // no dwelling listed
  // 329.64 to pay without a bank account: "I", paid in one go or split 60/40.
  EXPECT_EQ(RecordField(r.file, "01000", 13, 1), "I");
  // The same 329.64 appears as the result box 0645 of record 32000.
  EXPECT_EQ(BoxAmount(r.file, "32000", "0645")->ToString(2), "329.64");
}

// Slot 33 less slot 150 goes negative when the general base does; the box
// of the base that is taxed holds slot 34, never a negative amount.
TEST(RenFileTest, TheTaxedGeneralBaseIsNeverNegative) {
  Return r = Prepare(3, '1');
  // After liquidation, slot 33 is forced negative and slot 34 to zero, and the file is rebuilt
  // from these altered slots. This is what lets the test see box 0475 follow slot 34 in both
  // records.
  r.liq.A_LIQUI[33] = *Decimal::Parse("-1200.00");
  r.liq.A_LIQUI[34] = Decimal();
  const std::string file = BuildRenFile(kEnvelope, DeclarationOf(r.family, '1', r.liq));
  EXPECT_TRUE(ValidateRenFile(file).empty());
  EXPECT_EQ(BoxAmount(file, "15000", "0475")->ToString(2), "0.00");
  EXPECT_EQ(BoxAmount(file, "32000", "0475")->ToString(2), "0.00");
  EXPECT_EQ(RecordField(file, "15000", 352, 13), "N000000120000");  // 0473 keeps its sign
}

TEST(RenFileTest, TheFileIsWrittenWholeUnderItsName) {
  // The folder lies two levels below a directory named by process id in the temp folder. That
  // directory is removed before and after, so files from an earlier run cannot change the entry
  // count checked below.
  const fs::path folder =
      fs::temp_directory_path() / ("tribolex-aeat-" + std::to_string(::getpid())) / "AEAT" / "100";
  fs::remove_all(folder.parent_path().parent_path());
  const std::string name = RenFileName(7, '1');
  EXPECT_EQ(name, "100007_1.REN");
  // The second argument is the folder as written in messages, with backslashes, apart from the
  // real path given first.
  ASSERT_TRUE(WriteRenFile(folder, "\\AEAT\\100\\", name, "abc").ok());
  std::ifstream in(folder / name, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "abc");
  // The folder holds exactly one entry, the named file, so nothing else is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  fs::remove_all(folder.parent_path().parent_path());
}

// A file named AEAT where the folder should be: no folder can be made there,
// whoever runs the program.
TEST(RenFileTest, AnUnwritableFolderIsNamedInTheMessage) {
  const fs::path root = fs::temp_directory_path() / ("tribolex-ro-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  // A plain file where the AEAT folder belongs makes creating root/AEAT/100 fail.
  std::ofstream(root / "AEAT") << "not a folder";
  const Status s = WriteRenFile(root / "AEAT" / "100", "\\AEAT\\100\\", "100001_1.REN", "x");
  // The tree is removed before the assertion, so a failing ASSERT still leaves nothing behind.
  fs::remove_all(root);
  ASSERT_FALSE(s.ok());
  // The message comes in code page 850 and names the folder in the form given as the second
  // argument.
  EXPECT_EQ(platform::Cp850ToUtf8(s.message()),
            "¡ NO SE PUEDE ESCRIBIR EN \\AEAT\\100\\ ! Pulse una tecla ...");
}

}  // namespace
}  // namespace tribolex::print
