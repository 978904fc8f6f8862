/*
 * Checks circular printing: which names are accepted, how a 60-line circular is laid out over two
 * 72-line pages with a page number at each foot, that RENTABLA is back in its slot after printing
 * whether or not the printer can be used, and that a bad name is refused on the first screen.
 * CircularTest gives family 12 one declarant and writes a 60-line AVISO.TXT with CRLF endings.
 * Print drives option 6 of LIMICIRC with a key script and reads the result from CIRCULAR.LST.
 */
#include "office/circular.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "finish/finish_fixture.h"
#include "office/limicirc.h"
#include "shell/data_tables.h"

namespace tribolex::office {
namespace {

using finish::testing::FamilyJson;
using finish::testing::FinishFixture;
using finish::testing::ReadText;

// The valid names are eight characters padded with trailing blanks. A blank between letters, an
// all-blank name, a hyphen, a non-ASCII byte or a ninth character each make a name fail.
TEST(CircularName, OnlyOneToEightLettersDigitsOrUnderscores) {
  const struct {
    const char* name;
    bool valid;
  } rows[] = {
      {"ENERO_18", true},
      {"A       ", true},
      {"C1      ", true},
      {"MI CARTA", false},  // a blank inside
      {"        ", false},
      {"CARTA-1 ", false},
      {"ESPA\xA5"
       "A  ",
       false},  // "Ñ"
      {"NUEVECAR1", false},
  };
  for (const auto& row : rows) EXPECT_EQ(ValidCircularName(row.name), row.valid) << row.name;
}

class CircularTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Import(FamilyJson(12, " ", {}, {{1, "PEREZ GOMEZ JUAN"}}));
    std::ofstream text(f.dir() / "AVISO.TXT");
    // Sixty lines is more than the 42 that fit under page 1's head, so the text must run onto page
    // 2.
    for (int i = 1; i <= 60; ++i) text << "Linea " << i << "\r\n";
    f.settings().MMEMLUGAR = "MADRID";
    // With no office header, the top of page 1 holds blank lines where the header would go.
    f.settings().MMEMCABE = "-";
  }
  // Option 6 for family 12's first declarant, by declarations.
  std::string Print(bool& tabla_back) {
    // The lambda samples RENTABLA right after LIMICIRC returns, while the program's work areas are
    // still open.
    f.Run(12, "AVISO<Enter>-12<Enter>12<Enter>+++ ", [&tabla_back](shell::Program& p) {
      p.run().MOPCION = "6";
      LIMICIRC(p);
      tabla_back = p.areas.Select(shell::kSlotTabla).alias() == "RENTABLA" &&
                   p.areas.Select(shell::kSlotTabla).RecCount() > 0;
    });
    return ReadText(f.dir() / "CIRCULAR.LST");
  }
  FinishFixture f;
};

TEST_F(CircularTest, SixtyLinesOnSeventyTwoLinePagesGoOnToAPageTwoNumberedAtItsFoot) {
  f.settings().MMEMIMPWIN = "+";
  bool tabla_back = false;
  const std::string text = Print(tabla_back);
  EXPECT_TRUE(tabla_back);
  // Page 1: six header lines left out, four down the addressee, the place
  // and date, the reference, three down the text.
  const std::string head = std::string(10, '\n') + std::string(40, ' ') + "PEREZ GOMEZ JUAN\n";
  // The head is 6 blank header lines plus 4 more, which gives 10 newlines, then the name starting
  // at column 41.
  EXPECT_EQ(text.substr(0, head.size()), head) << text;
  EXPECT_NE(text.find("          MADRID, 02-05-18\n          N/Ref.: AVISO.TXT  12/0\n\n\n\n"
                      "          Linea 1\n"),
            std::string::npos)
      << text;
  // 72 - 12 = 60 lines a page, 18 taken by the head: lines 1-42 on page 1.
  const size_t foot1 = text.find("-1-");
  // find returns the first "-1-", which marks page 1's foot because no "Linea" text contains that
  // string.
  ASSERT_NE(foot1, std::string::npos) << text;
  EXPECT_LT(text.find("Linea 42\n"), foot1);
  EXPECT_GT(text.find("Linea 43\n"), foot1);
  // Page 2 is not full, yet it still ends with one blank line and then "-2-" indented 40 blanks.
  EXPECT_NE(text.find("          Linea 60\n\n                                        -2-\n"),
            std::string::npos)
      << text;
}

TEST_F(CircularTest, RentablaIsBackWhenThePrinterCannotBeUsed) {
  f.settings().MMEMIMPWIN = "-";
  // MMEMIMPWIN "-" together with an empty MMEMPUERTO leaves no printer to use. Only RENTABLA's
  // alias is checked here, not its record count.
  f.settings().MMEMPUERTO = "";
  bool tabla_back = false;
  f.Run(12, "AVISO<Enter>-12<Enter>12<Enter>+++  ", [&tabla_back](shell::Program& p) {
    p.run().MOPCION = "6";
    LIMICIRC(p);
    tabla_back = p.areas.Select(shell::kSlotTabla).alias() == "RENTABLA";
  });
  EXPECT_TRUE(tabla_back);
}

TEST_F(CircularTest, AnInvalidNameIsRefusedBeforeAnyFileIsLookedFor) {
  const auto screens = f.Run(12, "MI CARTA<Enter><Dump><C-Y><Enter>", [](shell::Program& p) {
    p.run().MOPCION = "6";
    LIMICIRC(p);
  });
  ASSERT_GE(screens.size(), 1u);
  // Row 13 of the first dump shows the refusal, which is how the test shows the name fails before
  // any lookup of AVISO-like files.
  EXPECT_NE(screens[0][13].find("¡ NOMBRE NO VALIDO ! Solo :"), std::string::npos)
      << screens[0][13];
}

}  // namespace
}  // namespace tribolex::office
