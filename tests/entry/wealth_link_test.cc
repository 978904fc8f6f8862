#include "entry/wealth_link.h"

#include <gtest/gtest.h>

#include <string>

#include "entry/income_entry.h"
#include "entry/income_fixture.h"
#include "shell/data_tables.h"

namespace tribolex::entry {
namespace {

using namespace tribolex::decimal_literals;
using testing::IncomeFixture;
using testing::RowOf;

struct Link {
  std::string MCLAVE;
  std::string MTEXTO;
  Decimal MVALOR;
  std::string MPASA = " ";
};

struct Case {
  const char* why;
  Link before;
  const char* keys;
  Link after;
};

std::string Text(const std::string& head, int pos = 0, const std::string& tail = "") {
  std::string text = head;
  if (pos > 0) {
    text.resize(static_cast<size_t>(pos - 1), ' ');
    text += tail;
  }
  text.resize(70, ' ');
  return text;
}

TEST(WealthLinkTest, TheElementTakesTheKeyTextAndValueConfirmed) {
  const Case cases[] = {
      {"an account of movable capital becomes a deposit (screen E, stored D)",
       {"  ", Text("CUENTA NOMINA"), 0_d},
       "E <Enter>ES99<Enter>1500<Enter><Enter>",
       {"D ", Text("CUENTA NOMINA", 39, "ES99"), 1500_d}},
      {"a rented flat is an urban property; a use outside the list is refused",
       {"  ", Text("PISO"), 0_d},
       "A PXV1234567890ABCDEFGHIJCALLE MAYOR<Enter>90000<Enter><Enter>",
       {"A ", Text("PV1234567890ABCDEFGHIJCALLE MAYOR"), 90000_d}},
      {"a blank key unlinks, the description stays",
       {"D ", Text("BANCO"), 700_d},
       "<C-Y><Enter>",
       {"  ", Text("BANCO"), 700_d}},
      {"blanking the first field empties the link",
       {"D ", Text("BANCO"), 700_d},
       "<Enter><C-Y><Enter><Enter>",
       {"  ", Text("BANCO"), 0_d}},
      {"\"-\" at the confirmation keeps what the element had",
       {"  ", Text("PISO"), 0_d},
       "E <Enter><Enter>99<Enter>-",
       {"  ", Text("PISO"), 0_d}},
      {"a revision with \"+\" keeps the values just typed",
       {"  ", Text("CUENTA"), 0_d},
       "E <Enter><Enter>50<Enter>+<Enter><Enter><Enter><Enter><Enter>",
       {"D ", Text("CUENTA"), 50_d}},
      {"Esc leaves the element",
       {"D ", Text("BANCO"), 700_d},
       "<Esc>",
       {"D ", Text("BANCO"), 700_d, "+"}},
  };
  for (const Case& c : cases) {
    IncomeFixture f;
    Link got;
    f.Drive(c.keys, [&](IncomeEntry& e) {
      e.MCLAVE = c.before.MCLAVE;
      e.MTEXTO = c.before.MTEXTO;
      e.MVALOR = c.before.MVALOR;
      e.run().MPASA = c.before.MPASA;
      WealthLinkForm(e);
      got = {e.MCLAVE, e.MTEXTO, e.MVALOR, e.run().MPASA};
    });
    EXPECT_EQ(got.MCLAVE, c.after.MCLAVE) << c.why;
    EXPECT_EQ(got.MTEXTO, c.after.MTEXTO) << c.why;
    EXPECT_EQ(got.MVALOR, c.after.MVALOR) << c.why;
    EXPECT_EQ(got.MPASA, c.after.MPASA) << c.why;
  }
}

TEST(WealthLinkTest, AShownElementShowsItsScreenKeyAndDescription) {
  IncomeFixture f;
  auto screens = f.Drive("", [](IncomeEntry& e) {
    e.MCLAVE = "D ";
    e.MTEXTO = Text("BANCO UNO");
    e.run().MPASA = "+";
    WealthLinkForm(e);
  });
  EXPECT_EQ(RowOf(screens.back(), 5).substr(15, 12), "E  BANCO UNO");
}

// A rented flat entered in section C takes a free urban property of the
// declarant ("+" at the wealth key prompt), then loses the link again.
TEST(WealthLinkTest, AFlatOfSectionCTakesAFreeItemAndIsUnlinked) {
  IncomeFixture f;
  store::Area& renta = f.areas().Select(shell::kSlotRenta);
  ASSERT_TRUE(renta.ADDREC(0));
  const uint32_t item = renta.RecNo();
  const std::string text = Text("PV1234567890ABCDEFGHIJCALLE MAYOR");
  ASSERT_TRUE(renta.Replace("RENTANUM", 7_d).ok());
  ASSERT_TRUE(renta.Replace("DECLANUM", 0_d).ok());
  ASSERT_TRUE(renta.Replace("APARTADO", "  ").ok());
  ASSERT_TRUE(renta.Replace("CLAVE", "A ").ok());
  ASSERT_TRUE(renta.Replace("TEXTO", text).ok());
  ASSERT_TRUE(renta.Replace("VALOR", 90000_d).ok());
  renta.Unlock();

  // The key fields, the imputation window on the item's value (key 1, 182
  // days: 90,000.00 x 2 % x 182 / 365 = 897.53), a rent of 500.00, the rest
  // left as it is.
  std::string amounts = "<Enter><Enter>1110<Ins><Enter><Enter>1821<Enter><Enter>500.<Enter>";
  for (int i = 0; i < 16; ++i) amounts += "<Enter>";
  const std::string assign = "+" + std::to_string(item) + "<Enter>";
  const std::string item_form = "<Enter><Enter><Enter><Enter><Enter><Enter> ";
  auto s = f.Run("C<Enter>0+" + assign + item_form + amounts + "<Dump> ---");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(RowOf(s[0], 5).substr(15, 36), "A  1234567890ABCDEFGHIJ  CALLE MAYOR");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u) << "the free item became the element";
  EXPECT_EQ(e[0].GetText("APARTADO"), "B ");
  EXPECT_EQ(e[0].GetNumber("ELEMENTO"), 1_d);
  EXPECT_EQ(e[0].GetText("CLAVE"), "A ");
  EXPECT_EQ(e[0].GetText("TEXTO"), text);
  EXPECT_EQ(e[0].GetNumber("VALOR"), 90000_d);
  EXPECT_EQ(e[0].GetNumber("VALOR1"), 897.53_d);

  // Unlinked: a blank key at the prompt; the reference and description stay
  // as the element's own, the value too.
  f.Run("C<Enter>01<Enter>+<C-Y><Enter><Enter><Enter>" + amounts + "  ---");
  e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("CLAVE"), "  ");
  EXPECT_EQ(e[0].GetText("TEXTO").substr(0, 33), "P 1234567890ABCDEFGHIJCALLE MAYOR");
  EXPECT_EQ(e[0].GetNumber("VALOR"), 90000_d);
}
}  // namespace
}  // namespace tribolex::entry
