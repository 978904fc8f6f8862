/*
 * Checks automatic invoice numbering, both with FACTURAR driven by keys and with
 * NumberPendingInvoices called directly. FacturarTest imports families 3, 12, 14 and 20, each with
 * two declarants, and sets the last number to 7 and the last date to 30-04-18. It then stores
 * prepared invoices for declarant 1 of each family plus an already-numbered 12/2. Heads pairs each
 * FA element's DECLANUM with the first 12 characters of its TEXTO, the number-and-date prefix
 * numbering writes. The tests check the range limits, one number shared by all lines of an
 * invoice, and the settings moving on only when something is numbered.
 */
#include "office/facturar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finish/finish_fixture.h"
#include "invoice_fixture.h"
#include "shell/data_tables.h"

namespace tribolex::office {
namespace {

using finish::testing::FamilyJson;
using finish::testing::FinishFixture;
using testing::Line;
using testing::StoreInvoice;

class FacturarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int family : {3, 12, 14, 20}) {
      f.Import(FamilyJson(family, "+", {}, {{1, "UNO " + std::to_string(family)}, {2, "DOS"}}));
    }
    f.settings().MMEMNUMERO = 7;
    f.settings().MMEMFECHA = Date{2018, 4, 30};
    const Date numbered{2018, 4, 2};
    // Number 0 with an empty date makes the invoice pending, so numbering picks it up.
    StoreInvoice(f.dir(), 3, '1', 0, {}, {Line("RENTA", true, true, 10000)});
    // Already numbered 5 on 02-04-18, so numbering never touches it.
    StoreInvoice(f.dir(), 12, '2', 5, numbered, {Line("PATRIMONIO", true, false, 5000)});
    // Two lines on one invoice, to show that both receive the same number.
    StoreInvoice(f.dir(), 12, '1', 0, {},
                 {Line("RENTA", true, true, 10000), Line("CONSULTA", false, false, 2000)});
    StoreInvoice(f.dir(), 14, '1', 0, {}, {Line("RENTA", true, true, 10000)});
    StoreInvoice(f.dir(), 20, '1', 0, {}, {Line("RENTA", true, true, 10000)});
  }
  // Number and date (positions 1-12) of each "FA" line of `family`.
  std::vector<std::string> Heads(int family) {
    std::vector<std::string> heads;
    for (const auto& r : FinishFixture::Elements(f.dir(), family, "FA")) {
      heads.push_back(std::to_string(r.GetNumber("DECLANUM").IntegerPart()) + ":" +
                      r.GetText("TEXTO").substr(0, 12));
    }
    return heads;
  }
  FinishFixture f;
};

TEST_F(FacturarTest, PreparedInvoicesInRangeAreNumberedInFamilyOrderAndTheLastMovesOn) {
  // "5" is refused (not above 7), then 8; the date proposed (the working
  // date) kept; families 5 (no such family: accepted as the lower limit) to
  // 15; blank runs.
  const auto screens = f.Run(12, "5<Enter><Dump>8<Enter><Enter>5<Enter>15<Enter> <Dump> ",
                             [](shell::Program& p) { FACTURAR(p); });
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[0][8].find("¡ NUMERO NO VALIDO !, anterior     7"), std::string::npos)
      << screens[0][8];
  const auto& done = screens[1];
  EXPECT_NE(done[12].find("LIMITE INFERIOR"), std::string::npos) << done[12];
  // Families are taken in order, so 12/1 takes 8 and 14/1 takes 9 on the next row.
  EXPECT_NE(done[18].find("Creada Fac.Núm. :     8"), std::string::npos) << done[18];
  EXPECT_NE(done[18].find(" 12 UNO 12"), std::string::npos) << done[18];
  EXPECT_NE(done[19].find("    9"), std::string::npos) << done[19];
  EXPECT_NE(done[19].find(" 14 UNO 14"), std::string::npos) << done[19];
  EXPECT_NE(done[23].find("PROCESO TERMINADO, Pulse una tecla ..."), std::string::npos);

  // Both lines of 12/1 get number 8; 12/2 keeps its own; 14/1 gets 9;
  // families 3 and 20 lie outside the range.
  EXPECT_EQ(Heads(12),
            (std::vector<std::string>{"2:   502-04-18", "1:   802-05-18", "1:   802-05-18"}));
  // The prefix is the number right-aligned in 4 characters, then DD-MM-YY. Here the date is the
  // working date 02-05-18, not the last date.
  EXPECT_EQ(Heads(14), (std::vector<std::string>{"1:   902-05-18"}));
  // A prepared line still reads "   0" followed by eight blanks for the date.
  EXPECT_EQ(Heads(3), (std::vector<std::string>{"1:   0        "}));
  EXPECT_EQ(Heads(20), (std::vector<std::string>{"1:   0        "}));
  // Concepts and flags untouched.
  const auto lines = FinishFixture::Elements(f.dir(), 12, "FA");
  // Positions 28 to 59 hold the 30-character concept followed by the VAT and withholding flags,
  // both "-" here.
  EXPECT_EQ(lines[2].GetText("TEXTO").substr(28, 32), "CONSULTA" + std::string(22, ' ') + "--");
  // The last number becomes the last one assigned, 9, and the last date becomes the date used.
  EXPECT_EQ(f.settings().MMEMNUMERO, 9);
  EXPECT_EQ(f.settings().MMEMFECHA, (Date{2018, 5, 2}));
}

TEST_F(FacturarTest, ARangeWithoutPreparedInvoicesSaysSoAndKeepsTheLastNumber) {
  // Families 13 to 13: nothing prepared. A date before the last is refused
  // first.
  const auto screens = f.Run(12, "<Enter>010418<Dump>02051813<Enter>13<Enter> <Dump> ",
                             [](shell::Program& p) { FACTURAR(p); });
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[0][10].find("¡ FECHA NO VALIDA !, anterior 30-04-18"), std::string::npos)
      << screens[0][10];
  EXPECT_NE(screens[1][23].find("¡ NO HAY FACTURACION AUTOMATICA !, Pulse un tecla ..."),
            std::string::npos)
      << screens[1][23];
  // Nothing was numbered, so MMEMNUMERO stays at 7 and 14/1 keeps number 0.
  EXPECT_EQ(f.settings().MMEMNUMERO, 7);
  EXPECT_EQ(Heads(14), (std::vector<std::string>{"1:   0        "}));
}

TEST_F(FacturarTest, TheWholeRangeNumbersEveryPreparedInvoiceOnce) {
  store::WorkAreas areas;
  ASSERT_TRUE(shell::OpenDataTables(areas, f.dir()).ok());
  std::vector<std::string> seen;
  // The start number is 100, the date 01-06-18, and the families run from 0 to 999. The callback
  // gets each number with its family and declarant.
  const auto count = NumberPendingInvoices(
      areas, {100, Date{2018, 6, 1}, {0, 999}}, [&seen](int number, int family, char declarant) {
        seen.push_back(std::to_string(number) + " " + std::to_string(family) + "/" + declarant);
      });
  ASSERT_TRUE(count.ok());
  EXPECT_EQ(*count, 4);
  // Numbers run 100 to 103 in family order. 12/2 is absent because it already had number 5, and
  // both lines of 12/1 count as one invoice.
  EXPECT_EQ(seen, (std::vector<std::string>{"100 3/1", "101 12/1", "102 14/1", "103 20/1"}));
  // A second run finds nothing left to number.
  const auto again = NumberPendingInvoices(areas, {200, Date{2018, 6, 1}, {0, 999}});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, 0);
  // Numbering leaves the RENTA slot in kOrderRenta order.
  EXPECT_EQ(areas.Select(shell::kSlotRenta).order(), shell::kOrderRenta);
}

}  // namespace
}  // namespace tribolex::office
