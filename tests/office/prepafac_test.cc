#include "office/prepafac.h"

#include <gtest/gtest.h>

#include <string>

#include "app/entry_routines.h"
#include "finish/entraaca.h"
#include "finish/finish_fixture.h"
#include "shell/data_tables.h"

namespace tribolex::office {
namespace {

using finish::testing::FamilyJson;
using finish::testing::FinishFixture;

class PrepafacTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Import(FamilyJson(12, "+", {}, {{1, "UNO"}, {2, "DOS"}}));
    f.settings().MMEMNUMERO = 7;
    f.settings().MMEMFECHA = Date{2018, 4, 30};
  }
  std::vector<store::Record> Lines() { return FinishFixture::Elements(f.dir(), 12, "FA"); }
  FinishFixture f;
};

// Declarant 1, the proposed number 8 and date, a payment text, concept 1 of
// the table (60.00, VAT only) and a typed line of 100.00 with VAT and
// withholding; the screen is dumped at the confirmation.
constexpr const char* kNewInvoice =
    "1"
    "<Enter><Enter>"
    "CAJA<Enter>"
    "1<Enter><Enter><Enter><Enter>"
    "ASESORIA<Enter>++100<Enter>"
    "<Enter>"
    "<Dump> -";

TEST_F(PrepafacTest, ANewInvoiceIsNumberedAfterTheLastOneAndItsTotalsShown) {
  const auto screens = f.Run(12, kNewInvoice, [](shell::Program& p) { PREPAFAC(p); });
  ASSERT_GE(screens.size(), 1u);
  const auto& s = screens[0];
  EXPECT_EQ(s[6].substr(50, 4), "ALTA") << s[6];  // one "ú" before: two bytes
  // B 160.00, V 160.00 -> VAT 33.60; R 100.00 -> withholding 15.00.
  EXPECT_EQ(s[17].substr(50, 13), "       160.00") << s[17];
  EXPECT_EQ(s[17].substr(65, 13), "        33.60") << s[17];
  EXPECT_EQ(s[18].substr(51, 13), "       100.00") << s[18];  // "ó" before
  EXPECT_EQ(s[18].substr(66, 13), "       -15.00") << s[18];
  EXPECT_EQ(s[19].substr(65, 13), "       178.60") << s[19];

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].GetText("TEXTO").substr(0, 60),
            "   830-04-18" + std::string(16, ' ') + "DECLARACION DE LA RENTA       +-");
  EXPECT_EQ(lines[0].GetNumber("VALOR"), Decimal::FromInt(60));
  EXPECT_EQ(lines[1].GetText("TEXTO").substr(28, 32), "ASESORIA" + std::string(22, ' ') + "++");
  EXPECT_EQ(lines[1].GetNumber("VALOR"), Decimal::FromInt(100));
  const auto bank = FinishFixture::Elements(f.dir(), 12, "FB");
  ASSERT_EQ(bank.size(), 1u);
  EXPECT_EQ(bank[0].GetText("TEXTO").substr(0, 5), "CAJA ");
  EXPECT_EQ(f.settings().MMEMNUMERO, 8);
}

TEST_F(PrepafacTest, ANumberNotAboveTheLastIsRefusedAndEscStoresNothing) {
  const auto screens = f.Run(12, "15<Enter><Dump><Esc>-", [](shell::Program& p) { PREPAFAC(p); });
  ASSERT_GE(screens.size(), 1u);
  EXPECT_NE(screens[0][23].find("¡ ALTA ANTERIOR :    7 !"), std::string::npos) << screens[0][23];
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(f.settings().MMEMNUMERO, 7);
}

TEST_F(PrepafacTest, NumberZeroOnlyPreparesTheLinesAndKeepsTheLastNumber) {
  f.Run(12, "20<Enter><Enter>3<Enter><Enter><Enter><Enter><Enter><Enter> -",
        [](shell::Program& p) { PREPAFAC(p); });
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].GetText("TEXTO").substr(0, 12), "   0        ");
  EXPECT_EQ(lines[0].GetText("TEXTO").substr(28, 25), "DECLARACION DE PATRIMONIO");
  EXPECT_EQ(lines[0].GetNumber("VALOR"), Decimal::FromInt(90));
  EXPECT_EQ(lines[0].GetNumber("DECLANUM"), Decimal::FromInt(2));
  EXPECT_EQ(f.settings().MMEMNUMERO, 7);
}

TEST_F(PrepafacTest, AStoredInvoiceIsShownFirstAndEmptyingALineDeletesIt) {
  f.Run(12, kNewInvoice, [](shell::Program& p) { PREPAFAC(p); });
  // Shown as stored; "+" edits: the first concept blanked with Ctrl-Y.
  const auto screens =
      f.Run(12, "1<Dump>+<Enter><Enter><Enter><C-Y><Enter><Enter><Enter><Enter><Enter><Enter> -",
            [](shell::Program& p) { PREPAFAC(p); });
  EXPECT_EQ(screens[0][6].substr(50, 12), "MODIFICACION") << screens[0][6];
  EXPECT_EQ(screens[0][13].substr(2, 23), "DECLARACION DE LA RENTA") << screens[0][13];
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].GetText("TEXTO").substr(0, 4), "   8");
  EXPECT_EQ(lines[0].GetText("TEXTO").substr(28, 8), "ASESORIA");
  EXPECT_EQ(f.settings().MMEMNUMERO, 8);
}

TEST_F(PrepafacTest, FinishingAsksForTheInvoiceWhenTheSettingSaysSo) {
  // The returns count as finished already, so finishing goes straight to
  // the bank accounts ("-"), the invoice, and the report ("-").
  {
    store::WorkAreas areas;
    ASSERT_TRUE(shell::OpenDataTables(areas, f.dir()).ok());
    store::Area& lista = areas.Select(shell::kSlotLista);
    lista.SetOrder(0);
    for (lista.GoTop(); !lista.Eof(); lista.Skip()) {
      const store::Record& r = lista.Get();
      if (r.GetNumber("RENTANUM") == Decimal::FromInt(12) && r.GetNumber("DECLANUM").IsZero()) {
        ASSERT_TRUE(lista.RECLOCK(0));
        ASSERT_TRUE(lista.Replace("ELEDECLAR", "0").ok());
        lista.Unlock();
        break;
      }
    }
    areas.CloseAll();
  }
  f.settings().MMEMFACTUR = "+";
  f.Run(12, std::string("-") + kNewInvoice + "-", [](shell::Program& p) {
    p.routines = shell::DefaultEntryRoutines();
    finish::ENTRAACA(p);
  });
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(f.settings().MMEMNUMERO, 8);
}

}  // namespace
}  // namespace tribolex::office
