#include "entry/income_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/income_fixture.h"
#include "platform/cp850.h"
#include "store/table.h"

namespace tribolex::entry::testing {
namespace {

using namespace tribolex::decimal_literals;
using Screens = std::vector<std::vector<std::string>>;

// `len` characters of a dumped row from column `col`.
std::string At(const std::vector<std::string>& screen, int row, int col, int len) {
  std::string cp850 = platform::Utf8ToCp850(RowOf(screen, row));
  cp850.resize(static_cast<size_t>(std::max(col + len, 80)), ' ');
  return platform::Cp850ToUtf8(cp850.substr(static_cast<size_t>(col), static_cast<size_t>(len)));
}
std::string Amount(const std::vector<std::string>& screen, int row, int col) {
  return At(screen, row, col, 11);
}
bool Contains(const std::vector<std::string>& screen, int row, const std::string& text) {
  return RowOf(screen, row).find(text) != std::string::npos;
}
bool BlankRows(const std::vector<std::string>& screen, int from, int to) {
  for (int r = from; r <= to; ++r) {
    if (At(screen, r, 1, 78).find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

// A payer with only a description: every group ended with PgDn, confirmed.
std::string Payer(const std::string& name) { return "+" + name + "<PgDn><PgDn><PgDn><PgDn> "; }
// Blanks the description of element `n` and confirms the deletion.
std::string Blank(int n) { return std::to_string(n) + "<Enter>+<C-Y><Enter> "; }
// Payer with expense entry 12 (third expense line).
std::string PayerWithDues(const std::string& name, const std::string& dues) {
  return "+" + name + "<PgDn><PgDn><PgDn><Enter><Enter>" + dues + "<Enter><Enter> ";
}

TEST(IncomeEntry, EmploymentElementIsStoredFieldByFieldAndFollowedByTheTotals) {
  IncomeFixture f;
  // A family whose returns were finished: saving sends them back to pending.
  store::Area& lista = f.areas().Select(shell::kSlotLista);
  lista.GoTo(f.run().MREGISLIS);
  ASSERT_TRUE(lista.RECLOCK(0));
  ASSERT_TRUE(lista.Replace("ELEDECLAR", "I").ok());
  ASSERT_TRUE(lista.Replace("PATIMPRES", "- ").ok());
  lista.Unlock();

  Screens s = f.Run(
      "A<Enter>1+"
      // group 1: payer, mobility "1", kind "2", withholding, gross
      "Acme sa<Enter>12150.<Enter>20000.<Enter>"
      // group 2: reference, entries 1, 3, 14 (entry 5 follows), entry 5 kept
      "ref-01<Enter>300.<Enter>50.<Enter>20.<Enter><Enter>"
      // group 3: entries 6, 18, 17, 7 and 8 (entry 9 follows), entry 9 kept
      "10.<Enter>11.<Enter>12.<Enter>100.<Enter>30<Enter>"
      // group 4: expenses (5,00 typed the Spanish way); 500.01 on entry 12
      // is refused with its reason, 500.00 accepted
      "1000.<Enter>5,<Enter>500,01<Enter><Dump>500.<Enter>300.<Enter> <Dump>"
      // show element 1, then review it and raise the gross income
      "1<Enter><Dump>+<Enter><Enter><Enter><Enter>25000.<Enter><PgDn><PgDn><PgDn> <Dump>"
      "--.<Dump>-");
  ASSERT_EQ(s.size(), 6u);

  // Entry 12 refused: the cursor stays there with the value typed.
  EXPECT_EQ(Amount(s[0], 18, 55), "     500.01");
  EXPECT_TRUE(Contains(s[0], 23, "Máximo 500,00"));
  EXPECT_EQ(Amount(s[0], 20, 67), "   1,005.00");  // 1000 + 5 + the refused line not counted
  // Totals after the first save.
  EXPECT_TRUE(Contains(s[1], 5, "RESUMEN DE TODOS"));
  EXPECT_EQ(Amount(s[1], 8, 51), "     150.00");
  EXPECT_EQ(Amount(s[1], 10, 67), "     330.00");  // 300 + 50 - 20
  EXPECT_EQ(Amount(s[1], 14, 67), "      30.00");  // 100.00 at 30 %
  EXPECT_EQ(Amount(s[1], 15, 67), "  20,333.00");  // 20000 + 330 + 10 + 11 + 12 - 30
  EXPECT_EQ(Amount(s[1], 20, 67), "   1,805.00");
  EXPECT_EQ(Amount(s[1], 21, 67), "  18,528.00");
  // Shown for review.
  EXPECT_EQ(At(s[2], 5, 12, 3), "  1");
  EXPECT_EQ(At(s[2], 8, 3, 30), "ACME SA                       ");
  EXPECT_TRUE(Contains(s[2], 23, "¿ CORRECTO ?"));
  // Totals follow the change without a new pass.
  EXPECT_EQ(Amount(s[3], 8, 67), "  25,000.00");
  EXPECT_EQ(Amount(s[3], 15, 67), "  25,333.00");
  // "." at the menu marks the employment line.
  EXPECT_EQ(At(s[4], 8, 1, 2), "->");
  EXPECT_EQ(At(s[4], 9, 1, 2), "  ");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  const store::Record& r = e[0];
  EXPECT_EQ(r.GetNumber("RENTANUM"), 7_d);
  EXPECT_EQ(r.GetNumber("DECLANUM"), 1_d);
  EXPECT_EQ(r.GetText("APARTADO"), "A ");
  EXPECT_EQ(r.GetText("CLAVE"), "  ");
  EXPECT_EQ(r.GetNumber("ELEMENTO"), 1_d);
  EXPECT_EQ(r.GetText("TEXTO"),
            "ACME SA                       2REF-01               1" + std::string(17, ' '));
  const Decimal expected[18] = {300_d,  150_d, 50_d,  25000_d, 330_d, 10_d, 100_d, 30_d, 30_d,
                                1000_d, 5_d,   500_d, 300_d,   20_d,  1_d,  0_d,   12_d, 11_d};
  for (int k = 1; k <= 18; ++k) {
    EXPECT_EQ(r.GetNumber("VALOR" + std::to_string(k)), expected[k - 1]) << "VALOR" << k;
  }
  EXPECT_EQ(f.Header().GetText("ELEDECLAR"), " ");
  EXPECT_EQ(f.Header().GetText("PATIMPRES"), "  ");
}

TEST(IncomeEntry, NumbersFollowTheHighestElementAndDeletionKeepsTheScopeListed) {
  IncomeFixture f;
  Screens s = f.Run("A<Enter>1" + Payer("UNO") + Payer("DOS") + Payer("TRES") + Blank(2) +
                    Payer("CUATRO") +            // a middle number is not reused: 4
                    Blank(4) + Payer("CINCO") +  // the last number is: 4 again
                    "+<Enter> " +                // a blank new element is not written
                    Payer("SEIS") +              // so this one is 5
                    Blank(1) +                   // the scope's first record goes
                    ".<Dump>---");
  ASSERT_EQ(s.size(), 2u);
  std::vector<std::pair<int, std::string>> stored;
  for (const store::Record& r : f.Elements()) {
    stored.emplace_back(static_cast<int>(r.GetNumber("ELEMENTO").IntegerPart()),
                        r.GetTrimmed("TEXTO"));
  }
  EXPECT_EQ(stored,
            (std::vector<std::pair<int, std::string>>{{3, "TRES"}, {4, "CINCO"}, {5, "SEIS"}}));
  // The list still starts from the new first element.
  EXPECT_TRUE(Contains(s[0], 12, "LOCALIZACION DE ELEMENTOS"));
  EXPECT_EQ(At(s[0], 15, 15, 8), "  3 TRES");
  EXPECT_EQ(At(s[0], 16, 15, 9), "  4 CINCO");
  EXPECT_EQ(At(s[0], 17, 15, 8), "  5 SEIS");
  EXPECT_TRUE(At(s[0], 18, 15, 60).find_first_not_of(' ') == std::string::npos);
  // Entering the menu activated the income data.
  EXPECT_EQ(f.Header().GetText("ELEDECLAR"), " ");
}

TEST(IncomeEntry, ListsInPagesOfFiveAndFindsByNumber) {
  IncomeFixture f;
  std::string keys = "A<Enter>1";
  for (int i = 1; i <= 7; ++i) keys += Payer("PAGADOR " + std::to_string(i));
  keys += ".<Dump> <Dump>6<Enter><Dump> 9<Enter><Dump>---";
  Screens s = f.Run(keys);
  ASSERT_EQ(s.size(), 5u);
  // First page: five lines and the question.
  EXPECT_EQ(At(s[0], 15, 15, 13), "  1 PAGADOR 1");
  EXPECT_EQ(At(s[0], 19, 15, 13), "  5 PAGADOR 5");
  EXPECT_TRUE(Contains(s[0], 21, "¿ CONTINUAR ? [ ]  [-] Salir"));
  // Second page from row 15 again, the rest of the page cleared.
  EXPECT_EQ(At(s[1], 15, 15, 13), "  6 PAGADOR 6");
  EXPECT_EQ(At(s[1], 16, 15, 13), "  7 PAGADOR 7");
  EXPECT_TRUE(At(s[1], 17, 15, 64).find_first_not_of(' ') == std::string::npos);
  EXPECT_FALSE(Contains(s[1], 21, "CONTINUAR"));
  // Element 6 found and shown; the list window is gone.
  EXPECT_EQ(At(s[2], 8, 3, 9), "PAGADOR 6");
  EXPECT_FALSE(Contains(s[2], 12, "LOCALIZACION"));
  // An unknown number.
  EXPECT_TRUE(Contains(s[3], 23, "¿ ELEMENTO ?"));
  EXPECT_TRUE(Contains(s[3], 23, "¡ NO EXISTE !"));
}

TEST(IncomeEntry, EscLeavesTheStoredElementAndTheTotalsUnchanged) {
  IncomeFixture f;
  Screens s = f.Run(
      "A<Enter>1+UNO<Enter><Enter><Enter><Enter>1000.<Enter><PgDn><PgDn><PgDn> "
      // review element 1, raise the gross income, then Esc in group 2
      "1<Enter>+<Enter><Enter><Enter><Enter>5000.<Enter><Esc><Dump>"
      // a new element left with Esc is not written; its number stays free
      "+DOS<Esc>" +
      Payer("TRES") + "---");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(Amount(s[0], 8, 67), "   1,000.00");
  EXPECT_EQ(Amount(s[0], 15, 67), "   1,000.00");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].GetNumber("VALOR4"), 1000_d);
  EXPECT_EQ(e[1].GetTrimmed("TEXTO"), "TRES");
  EXPECT_EQ(e[1].GetNumber("ELEMENTO"), 2_d);
}

TEST(IncomeEntry, ExpenseCapAppliesToTheDeclarantsTotal) {
  IncomeFixture f;
  Screens s = f.Run("A<Enter>1" + PayerWithDues("UNO", "400.") + PayerWithDues("DOS", "400.") +
                    "<Dump>---");
  EXPECT_EQ(Amount(s[0], 18, 55), "     500.00");
  EXPECT_EQ(Amount(s[0], 20, 67), "     500.00");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 2u);
  for (const store::Record& r : e) EXPECT_EQ(r.GetNumber("VALOR12"), 400_d);
}

TEST(IncomeEntry, EmploymentOffersOnlyTheIndividualDeclarants) {
  IncomeFixture f;
  // "0" is refused for "A "; section "E6" (attributed income) takes it and
  // shows the couple's empty totals.
  Screens s = f.Run("A<Enter>0<Dump>-E6<Enter>0<Dump>---");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(Contains(s[0], 23, "¿DECLARANTE?"));
  EXPECT_TRUE(Contains(s[0], 23, "/ [1/2] Declarantes"));
  EXPECT_EQ(At(s[0], 23, 19, 1), "0");  // still in the field, refused
  EXPECT_TRUE(Contains(s[1], 5, "NINGUNO"));
  EXPECT_TRUE(Contains(s[1], 1, "0.- MATRIM."));
  EXPECT_TRUE(f.Elements().empty());
}

TEST(IncomeEntry, RegionalDeductionsShowTheDeclarantsCommunity) {
  struct Case {
    int community;
    std::string heading;  // row 6, empty: none written
    int first_blank, last_blank;
  } cases[] = {
      {12, "DEDUCCIONES DE MADRID", 19, 21},  // 11 lines and their sum on row 18
      {18, "", 7, 17},                        // outside the table: rows 7..17 cleared
  };
  for (const Case& c : cases) {
    IncomeFixture f(true, c.community);
    Screens s = f.Run("DA<Enter>1<Dump>---");
    ASSERT_EQ(s.size(), 2u);
    if (!c.heading.empty()) {
      EXPECT_TRUE(Contains(s[0], 6, c.heading)) << c.community;
    } else {
      EXPECT_FALSE(Contains(s[0], 6, "DEDUCCIONES DE")) << c.community;
      EXPECT_TRUE(Contains(s[0], 19, "Las líneas de deducción")) << c.community;
    }
    EXPECT_TRUE(BlankRows(s[0], c.first_blank, c.last_blank)) << c.community;
    EXPECT_TRUE(Contains(s[0], 3, "DA.- DEDUCCIONES AUTONOMICAS"));
  }
}

// An import table with two records for number 12 (the first one wins) and
// one whose amount is not a number.
void WriteImportTable(const std::filesystem::path& path) {
  using store::FieldType;
  auto schema = store::Schema::Make({{"NUMERO", FieldType::kCharacter, 4},
                                     {"TEXTO", FieldType::kCharacter, 60},
                                     {"VALOR1", FieldType::kCharacter, 130},
                                     {"VALOR2", FieldType::kCharacter, 130},
                                     {"VALOR3", FieldType::kCharacter, 143}})
                    .value();
  ASSERT_TRUE(store::Table::Create(path, *schema).ok());
  auto t = store::Table::Open(path, store::OpenMode::kExclusive);
  ASSERT_TRUE(t.ok());
  auto add = [&](const char* numero, const std::string& texto, const char* amount1) {
    store::Record r(schema);
    ASSERT_TRUE(r.SetText("NUMERO", numero).ok());
    ASSERT_TRUE(r.SetText("TEXTO", texto).ok());
    std::string amounts = std::string(13 - std::string(amount1).size(), ' ') + amount1;
    ASSERT_TRUE(r.SetText("VALOR1", amounts + std::string(117, ' ')).ok());
    ASSERT_TRUE(r.SetText("VALOR3", std::string(130, ' ') + "        99.50").ok());
    ASSERT_TRUE((*t)->Append(r).ok());
  };
  add("   5", "TALLER", "12x");
  add("  12", std::string(27, 'A') + "  1234ABCDEFG", "1500.25");
  add("  12", "SEGUNDO", "1.00");
}

TEST(IncomeEntry, ImportTakesTheFirstRecordOfTheNumberAndRefusesBadOnes) {
  IncomeFixture f;
  WriteImportTable(f.dir() / "EMPDN17.DBF");
  bool imported = false;
  Screens s = f.Drive("77<Enter><Dump>5<Enter><Dump>12<Enter>", [&](IncomeEntry& e) {
    e.MAPARTADO = "D1";
    e.MNUEVOELE = 3;
    imported = e.F_IMPORTAR();
    EXPECT_EQ(e.MELEMENTO, 4);
    EXPECT_EQ(e.MTEXTO, std::string(27, 'A') + "123.4 DEFG" + std::string(33, ' '));
    ASSERT_EQ(e.A_ELEMENTO.size(), 31u);
    EXPECT_EQ(e.A_ELEMENTO[0], 1500.25_d);
    EXPECT_EQ(e.A_ELEMENTO[30], 99.5_d);
  });
  EXPECT_TRUE(imported);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(Contains(s[0], 6, "IMPORTAR DATOS"));
  EXPECT_TRUE(Contains(s[0], 13, "¡ NO EXISTE !"));
  EXPECT_TRUE(Contains(s[1], 13, "¡ DATOS ERRONEOS !"));
  EXPECT_FALSE(Contains(s[2], 6, "IMPORTAR"));  // window closed

  // No table for the section: the notice, then false.
  Screens missing = f.Drive("<Dump> ", [&](IncomeEntry& e) {
    e.MAPARTADO = "D2";
    EXPECT_FALSE(e.F_IMPORTAR());
  });
  EXPECT_TRUE(Contains(missing[0], 9, "NO EXISTE EL FICHERO"));
  EXPECT_TRUE(Contains(missing[0], 10, "DE IMPORTACION."));
}

}  // namespace
}  // namespace tribolex::entry::testing
