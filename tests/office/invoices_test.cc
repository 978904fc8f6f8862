/*
 * Tests shell's invoice routines: totals from F_SUMAFAC, the fixed-position TEXTO built by
 * InvoiceTexto and read back by ParseInvoiceTexto, and the store and load cycle of F_TRASPFAC and
 * F_LOCAFACT. Line builds an InvoiceLine with its concept padded to 30. InvoiceStoreTest imports
 * family 12 with two declarants and opens the data tables with RENTA in kOrderPatri order. It
 * closes the areas after each test.
 */
#include "shell/invoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finish/finish_fixture.h"
#include "shell/data_tables.h"

namespace tribolex::shell {
namespace {

InvoiceLine Line(const char* concept_text, bool vat, bool withholding, int64_t cents) {
  InvoiceLine line;
  line.concept_text = concept_text;
  line.concept_text.resize(30, ' ');
  line.vat = vat;
  line.withholding = withholding;
  line.amount = Decimal::FromCents(cents);
  return line;
}

TEST(InvoiceTotals, VatAndWithholdingAreEachRoundedToCentsBeforeTheTotal) {
  struct Row {
    const char* what;
    std::vector<InvoiceLine> lines;
    int vat_rate, withholding_rate;
    // vat_base and withholding_base add only the lines carrying that flag. A blank concept drops
    // its line from every sum, base included.
    int64_t base, vat_base, vat, withholding_base, withholding, total;  // cents
  } rows[] = {
      {"both flags and VAT only",
       {Line("RENTA", true, true, 10000), Line("PATRIMONIO", true, false, 5000)},
       21,
       15,
       15000,
       15000,
       3150,
       10000,
       1500,
       16650},
      {"no flags: the total is the base",
       {Line("CONSULTA", false, false, 4000)},
       21,
       15,
       4000,
       0,
       0,
       0,
       0,
       4000},
      // 0.05 x 21% = 0.0105 -> 0.01; 0.05 x 15% = 0.0075 -> 0.01 (half up)
      {"cents round half away from zero each on its own",
       {Line("A", true, true, 5)},
       21,
       15,
       5,
       5,
       1,
       5,
       1,
       5},
      // 33.33 x 21% = 6.9993 -> 7.00; 33.33 x 15% = 4.9995 -> 5.00
      {"rounding is on the base sum, not per line",
       {Line("A", true, true, 1111), Line("B", true, true, 1111), Line("C", true, true, 1111)},
       21,
       15,
       3333,
       3333,
       700,
       3333,
       500,
       3533},
      {"an empty concept_text does not count",
       {Line("", true, true, 10000), Line("A", false, true, 2000)},
       21,
       15,
       2000,
       0,
       0,
       2000,
       300,
       1700},
  };
  // The total is base plus VAT minus withholding. Row one gives 150.00 + 31.50 - 15.00 = 166.50,
  // and the last row gives 20.00 + 0 - 3.00 = 17.00.
  for (const Row& r : rows) {
    const InvoiceTotals t = F_SUMAFAC(r.lines, r.vat_rate, r.withholding_rate);
    EXPECT_EQ(t.base, Decimal::FromCents(r.base)) << r.what;
    EXPECT_EQ(t.vat_base, Decimal::FromCents(r.vat_base)) << r.what;
    EXPECT_EQ(t.vat, Decimal::FromCents(r.vat)) << r.what;
    EXPECT_EQ(t.withholding_base, Decimal::FromCents(r.withholding_base)) << r.what;
    EXPECT_EQ(t.withholding, Decimal::FromCents(r.withholding)) << r.what;
    EXPECT_EQ(t.total, Decimal::FromCents(r.total)) << r.what;
  }
}

TEST(InvoiceTexto, NumberDateConceptAndFlagsSitInTheirPositions) {
  // TEXTO is 60 characters: the number right-aligned in 4, the date as DD-MM-YY in 8, then 16
  // blanks. The 30-character concept starts at position 28, and "+" or "-" flags for VAT and
  // withholding sit at 58 and 59.
  const std::string texto = InvoiceTexto(42, Date{2018, 5, 2}, Line("RENTA 2017", true, false, 0));
  ASSERT_EQ(texto.size(), 60u);
  EXPECT_EQ(texto.substr(0, 12), "  4202-05-18");
  EXPECT_EQ(texto.substr(12, 16), std::string(16, ' '));
  EXPECT_EQ(texto.substr(28, 10), "RENTA 2017");
  EXPECT_EQ(texto.substr(58), "+-");
  const InvoiceTextoParts back = ParseInvoiceTexto(texto);
  EXPECT_EQ(back.number, 42);
  EXPECT_EQ(back.date, (Date{2018, 5, 2}));
  EXPECT_TRUE(back.line.vat);
  EXPECT_FALSE(back.line.withholding);
  // A prepared line: no number, no date.
  const InvoiceTextoParts prepared = ParseInvoiceTexto(InvoiceTexto(0, Date{}, Line("X", 0, 0, 0)));
  EXPECT_EQ(prepared.number, 0);
  EXPECT_TRUE(prepared.date.IsEmpty());
}

class InvoiceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Import(finish::testing::FamilyJson(12, "+", {}, {{1, "UNO"}, {2, "DOS"}}));
    ASSERT_TRUE(OpenDataTables(areas, f.dir()).ok());
    areas.Select(kSlotRenta).SetOrder(kOrderPatri);
  }
  void TearDown() override { areas.CloseAll(); }
  finish::testing::FinishFixture f;
  store::WorkAreas areas;
};

TEST_F(InvoiceStoreTest, AStoredInvoiceLoadsBackAndEmptiedLinesAreDeleted) {
  // 7 and 30-04-18 are passed as the last number and date. Nothing is stored yet, so exists is
  // false.
  Invoice fresh = F_LOCAFACT(areas, 12, '1', 7, Date{2018, 4, 30});
  EXPECT_FALSE(fresh.exists);
  EXPECT_EQ(fresh.number, 8);  // last + 1 on the last date
  EXPECT_EQ(fresh.date, (Date{2018, 4, 30}));
  fresh.lines[0] = Line("RENTA", true, true, 10000);
  fresh.lines[1] = Line("PATRIMONIO", true, false, 5000);
  fresh.bank = "CAJA";
  ASSERT_TRUE(F_TRASPFAC(areas, 12, '1', fresh).ok());

  Invoice stored = F_LOCAFACT(areas, 12, '1', 8, Date{2018, 4, 30});
  EXPECT_TRUE(stored.exists);
  EXPECT_EQ(stored.number, 8);
  EXPECT_EQ(stored.lines[1].concept_text.substr(0, 10), "PATRIMONIO");
  // The amount reads back as 50.00 from the 5000 cents stored.
  EXPECT_EQ(stored.lines[1].amount, Decimal::FromInt(50));
  EXPECT_TRUE(stored.lines[2].Empty());
  EXPECT_EQ(stored.bank.substr(0, 5), "CAJA ");
  // The other declarant has none of it.
  EXPECT_EQ(F_LOCAFACT(areas, 12, '2', 8, Date{}).lines[0].recno, 0u);

  // Blanking a stored line's concept makes F_TRASPFAC delete that record, and an empty bank leaves
  // no FB element.
  stored.lines[0].concept_text = std::string(30, ' ');
  stored.bank = "";
  ASSERT_TRUE(F_TRASPFAC(areas, 12, '1', stored).ok());
  areas.CloseAll();
  const auto lines = finish::testing::FinishFixture::Elements(f.dir(), 12, "FA");
  // Of the two lines stored, only PATRIMONIO's remains.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].GetText("TEXTO").substr(28, 10), "PATRIMONIO");
  EXPECT_TRUE(finish::testing::FinishFixture::Elements(f.dir(), 12, "FB").empty());
}

}  // namespace
}  // namespace tribolex::shell
