#include "entry/wealth_link.h"

#include <gtest/gtest.h>

#include <string>

#include "entry/income_entry.h"
#include "entry/income_fixture.h"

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

}  // namespace
}  // namespace tribolex::entry
