/*
 * Tests the IBAN check against known accounts, and tests PREPABAN entering a bank account for
 * family 12. A valid account becomes a BA element in RENTA17, a wrong check digit stores nothing,
 * and an existing account is shown and can be blanked away.
 */
#include "finish/prepaban.h"

#include <gtest/gtest.h>

#include <string>

#include "finish/finish_fixture.h"
#include "finish/iban.h"

namespace tribolex::finish::testing {
namespace {

TEST(Iban, CheckDigitsFollowTheRestOfTheAccount) {
  struct Row {
    const char* check;
    const char* account;
    bool valid;
  } rows[] = {
      {"91", "21000418450200051332", true},  {"60", "00491500051234567892", true},
      {"92", "21000418450200051332", false},  // wrong check digit
      {"91", "21000418450200051323", false},  // two digits swapped
      {"91", "2100041845020005133", false},   // one digit short
      {"9 ", "21000418450200051332", false},  // a blank
      {"91", "2100 418450200051332", false},
  };
  // Each row pairs two check characters with a twenty-character account; a blank, a short account
  // or a mismatch must be rejected.
  for (const Row& r : rows) {
    EXPECT_EQ(ValidSpanishIban(r.check, r.account), r.valid) << r.check << " " << r.account;
  }
}

class PrepabanTest : public ::testing::Test {
 protected:
  // Declarant 1 has wages and declarant 2 has none, so the account test relies on a declarant with
  // no elements of its own.
  void SetUp() override { f.Import(FamilyJson(12, "+", {}, {{1, "UNO", 30000, 0}, {2, "DOS"}})); }
  std::vector<store::Record> Accounts() { return FinishFixture::Elements(f.dir(), 12, "BA"); }
  FinishFixture f;
};

TEST_F(PrepabanTest, AValidAccountIsStoredAsTheTwentyTwoDigits) {
  // Answers "2" for the declarant, then types the check digits and sixteen digits into one field
  // and the last four into the next.
  f.Run(12,
        "2"
        "912100041845020005"
        "1332"
        " "
        "-",
        [](shell::Program& p) { PREPABAN(p); });
  const auto accounts = Accounts();
  ASSERT_EQ(accounts.size(), 1u);
  // TEXTO begins with the two check digits and the twenty-digit account, followed by a blank.
  EXPECT_EQ(accounts[0].GetText("TEXTO").substr(0, 23), "9121000418450200051332 ");
  EXPECT_EQ(accounts[0].GetNumber("DECLANUM"), Decimal::FromInt(2));
  EXPECT_EQ(accounts[0].GetText("APARTADO"), "  ");
}

TEST_F(PrepabanTest, AWrongCheckDigitIsRefusedInTheFieldAndNothingIsStored) {
  // The wrong account stays in its last field; Esc starts the edit again,
  // and an account left all blank stores nothing.
  const auto screens =
      f.Run(12,
            "0"
            "922100041845020005"
            "1332<Dump>"
            "<Esc><C-Y><Enter><C-Y><Enter><C-Y><Enter><C-Y><Enter><C-Y><Enter><C-Y><Enter> -",
            [](shell::Program& p) { PREPABAN(p); });
  // Row 23 of the dumped screen is where the refusal message is looked for.
  EXPECT_NE(screens[0][23].find("¡ IBAN ERRONEO: NO CUADRAN LOS DIGITOS DE CONTROL !"),
            std::string::npos)
      << screens[0][23];
  EXPECT_TRUE(Accounts().empty());
}

TEST_F(PrepabanTest, AnExistingAccountIsShownFirstAndBlankingItDeletesIt) {
  f.Run(12,
        "1"
        "912100041845020005"
        "1332 -",
        [](shell::Program& p) { PREPABAN(p); });
  ASSERT_EQ(Accounts().size(), 1u);
  // The second run finds the account stored by the first one and dumps the screen before
  // answering.
  const auto screens = f.Run(
      12, "1<Dump>+<C-Y><Enter><C-Y><Enter><C-Y><Enter><C-Y><Enter><C-Y><Enter><C-Y><Enter> -",
      [](shell::Program& p) { PREPABAN(p); });
  // The stored digits are shown with an ES prefix and grouped in fours.
  EXPECT_EQ(screens[0][10].substr(10, 51), "IBAN Cuenta Bancaria: ES91 2100 0418 4502 0005 1332")
      << screens[0][10];
  EXPECT_NE(screens[0][23].find("¿ CORRECTO ?"), std::string::npos) << screens[0][23];
  EXPECT_TRUE(Accounts().empty());
}

}  // namespace
}  // namespace tribolex::finish::testing
