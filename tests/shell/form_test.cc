#include <gtest/gtest.h>

#include <vector>

#include "platform/key_codes.h"
#include "shell/field_routines.h"
#include "shell/key_actions.h"
#include "shell/scoped_key.h"
#include "shell/screen_harness.h"

namespace tribolex::shell {
namespace {

using platform::cp850_literals::operator""_cp850;
namespace key = platform::key;

TEST(FormTest, EnterDownAndUpMoveBetweenFieldsAndEnterOnTheLastEnds) {
  // Confirm mode on: full fields wait for Enter.
  ScreenHarness h("ab<Enter><Down><Up>x<Enter><Down><Down>z<Enter>", "+");
  std::string a(3, ' '), b(3, ' '), c(3, ' ');
  F_GET(h.screen, 5, 10, a);
  F_GET(h.screen, 6, 10, b);
  F_GET(h.screen, 7, 10, c);
  EXPECT_EQ(h.screen.Read(), ReadEnd::kCompleted);
  EXPECT_EQ(a, "ab ");
  EXPECT_EQ(b, "x  ");
  EXPECT_EQ(c, "z  ");
  EXPECT_EQ(h.Row(6), std::string(10, ' ') + "x");
}

TEST(FormTest, UpOnTheFirstFieldStaysAndPageKeysEndTheForm) {
  ScreenHarness h("<Up>q<Enter><PgDn>");
  std::string a(2, ' '), b(2, ' '), c(2, ' ');
  F_GET(h.screen, 5, 10, a);
  F_GET(h.screen, 6, 10, b);
  F_GET(h.screen, 7, 10, c);
  EXPECT_EQ(h.screen.Read(), ReadEnd::kPage);
  EXPECT_EQ(a, "q ");
  EXPECT_EQ(b, "  ");
}

TEST(FormTest, WithoutConfirmAFullFieldMovesOnByItself) {
  ScreenHarness h("1234");
  int x = 0, y = 0;
  F_GET(h.screen, 5, 10, x, "99");
  F_GET(h.screen, 6, 10, y, "99");
  EXPECT_EQ(h.screen.Read(), ReadEnd::kCompleted);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
}

TEST(FormTest, FalsePreConditionSkipsTheFieldBothWays) {
  ScreenHarness h("a<Enter><Up>b<Enter>c<Enter>", "+");
  std::string a(1, ' '), skipped(1, ' '), c(1, ' ');
  F_GET(h.screen, 5, 10, a);
  F_GET(h.screen, 6, 10, skipped, "", [] { return false; });
  F_GET(h.screen, 7, 10, c);
  EXPECT_EQ(h.screen.Read(), ReadEnd::kCompleted);
  EXPECT_EQ(a, "b");  // Up from the third field went back over the skipped one
  EXPECT_EQ(skipped, " ");
  EXPECT_EQ(c, "c");
}

TEST(FormTest, RefusedValidationBeepsAndKeepsTheCursorInTheField) {
  ScreenHarness h("bad<Enter><Home>goo<Enter>y<Enter>", "+");
  std::string a(3, ' '), b(1, ' ');
  int validations = 0;
  F_GET(h.screen, 5, 10, a, "", {}, [&] {
    ++validations;
    return a != "bad";
  });
  F_GET(h.screen, 6, 10, b);
  EXPECT_EQ(h.screen.Read(), ReadEnd::kCompleted);
  EXPECT_EQ(a, "goo");
  EXPECT_EQ(b, "y");
  EXPECT_EQ(validations, 2);
  EXPECT_EQ(h.console.bells(), 1);
}

TEST(FormTest, CursorKeysEditInsideTheField) {
  struct Case {
    const char* keys;
    const char* expected;
  } cases[] = {
      {"<End>X<Enter>", "abcX  "},               // End goes after the text
      {"<Del><Enter>", "bc    "},                // Del pulls the rest left
      {"<Right><Ins>Z<Enter>", "aZbc  "},        // Ins inserts
      {"<End><Bs><Bs>q<Enter>", "aq    "},       // Bs deletes to the left
      {"<Right><Right><C-Y><Enter>", "ab    "},  // Ctrl-Y clears to the end
      {"<End><Left>W<Enter>", "abW   "},
      {"<Home><Right>k<Enter>", "akc   "},
  };
  for (const Case& c : cases) {
    ScreenHarness h(c.keys, "+");
    std::string text = "abc   ";
    F_GET(h.screen, 5, 10, text);
    h.screen.Read();
    EXPECT_EQ(text, c.expected) << c.keys;
  }
}

TEST(FormTest, PicturesFilterAndConvertTypedCharacters) {
  struct Case {
    const char* picture;
    const char* keys;
    const char* expected;
  } cases[] = {
      {"!!!", "abñ", "ABÑ"},      {"999", "1a2b3", "123"},  // letters refused in digit positions
      {"999", "1 23", "123"},                               // and blanks
      {"###", "+-x.", "+-."},     {"XXX", "a!ç", "a!ç"},
      {"@!", "peña", "PEÑA  "},    // whole field, variable width
      {"99-99", "1234", "12-34"},  // literals are skipped
  };
  for (const Case& c : cases) {
    ScreenHarness h(std::string(c.keys) + "<Enter>", "+");
    std::string text(6, ' ');
    if (std::string_view(c.picture) != "@!") text.resize(std::string_view(c.picture).size());
    F_GET(h.screen, 5, 10, text, c.picture);
    h.screen.Read();
    EXPECT_EQ(platform::Cp850ToUtf8(text), c.expected) << c.picture;
  }
}

TEST(FormTest, NumericFieldsClearOnTheFirstKeyAndShowTheirPicture) {
  struct Case {
    const char* picture;
    const char* keys;
    const char* value;
    const char* shown;
  } cases[] = {
      {"99,999.99", "1234.5<Enter>", "1234.50", " 1,234.50"},
      {"99,999.99", "<Enter>", "77.00", "    77.00"},  // untouched keeps the value
      {"99,999.99", "-12<Enter>", "-12.00", "   -12.00"},
      {"99,999.99", ".25<Enter>", "0.25", "     0.25"},
      {"999", "42<Enter>", "42.00", " 42"},
      {"99,999.99", "<End>5<Enter>", "77.05", "    77.05"},  // editing keeps the digits
      // A comma is the decimal separator, as the Spanish keypad types it.
      {"99,999.99", "1234,56<Enter>", "1234.56", " 1,234.56"},
      {"9,999,999,999.99", "1234,5<Enter>", "1234.50", "        1,234.50"},
      {"999.99", ",5<Enter>", "0.50", "  0.50"},
  };
  for (const Case& c : cases) {
    ScreenHarness h(c.keys, "+");
    Decimal value = Decimal::FromInt(77);
    F_GET(h.screen, 5, 10, value, c.picture);
    h.screen.Read();
    EXPECT_EQ(value.ToString(2), c.value) << c.keys;
    EXPECT_EQ(h.Text(5, 10, static_cast<int>(std::string_view(c.shown).size())), c.shown) << c.keys;
  }
}

TEST(FormTest, ASecondDecimalSeparatorIsRefusedAndSaysWhy) {
  struct Case {
    const char* picture;
    const char* keys;
    const char* reason;
  } cases[] = {
      {"99,999.99", "1,2,3", "Un solo separador decimal"},
      {"99,999.99", "1.2,", "Un solo separador decimal"},
      {"9,999", "12,", "Sin decimales"},  // a whole-number field has no decimals
  };
  for (const Case& c : cases) {
    ScreenHarness h(c.keys, "+");
    Decimal value;
    F_GET(h.screen, 5, 10, value, c.picture);
    EXPECT_THROW(h.screen.Read(), platform::KeysExhausted);
    EXPECT_EQ(h.console.bells(), 1) << c.keys;
    EXPECT_NE(h.Row(23).find(c.reason), std::string::npos) << c.keys;
  }
  ScreenHarness h("1,2,3<Enter>", "+");
  Decimal value;
  F_GET(h.screen, 5, 10, value, "99,999.99");
  h.screen.Read();
  EXPECT_EQ(value.ToString(2), "1.23");  // warned, and the 3 went on after the refused comma
  EXPECT_EQ(h.Row(23), "");              // the reason goes when the field is left
}

TEST(FormTest, DateFieldsUseTheCenturyWindowAndRefuseImpossibleDates) {
  ScreenHarness h("311220<Enter>010119<Enter>300299<Enter><Home>280299<Enter>", "+");
  Date a, b, c;
  F_GET(h.screen, 5, 10, a);
  F_GET(h.screen, 6, 10, b);
  F_GET(h.screen, 7, 10, c);
  h.screen.Read();
  EXPECT_EQ(a, (Date{1920, 12, 31}));
  EXPECT_EQ(b, (Date{2019, 1, 1}));
  EXPECT_EQ(c, (Date{1999, 2, 28}));
  EXPECT_EQ(h.console.bells(), 1);  // 30-02-99
  EXPECT_EQ(h.Row(5), std::string(10, ' ') + "31-12-20");

  ScreenHarness refused("310217<Enter>", "+");  // 31-02-17: the refusal says why
  Date e;
  F_GET(refused.screen, 5, 10, e);
  EXPECT_THROW(refused.screen.Read(), platform::KeysExhausted);
  EXPECT_NE(refused.Row(23).find("Fecha no válida"), std::string::npos);

  ScreenHarness four("01022017<Enter>", "+");
  four.screen.set_four_digit_years(true);
  Date d;
  F_GET(four.screen, 5, 10, d);
  four.screen.Read();
  EXPECT_EQ(d, (Date{2017, 2, 1}));
  EXPECT_EQ(four.Row(5), std::string(10, ' ') + "01-02-2017");
}

TEST(FormTest, FieldsBindArrayElementsAndAccessors) {
  ScreenHarness h("5<Enter>ab<Enter>", "+");
  std::vector<int> counts = {1, 2, 3};
  std::string packed = "0123456789";  // sub-field at 4..5
  F_GET(h.screen, 5, 10, counts[2], "9");
  F_GET(h.screen, 6, 10,
        Binding::Text([&] { return packed.substr(4, 2); },
                      [&](const std::string& v) { packed.replace(4, 2, v); }));
  h.screen.Read();
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(packed, "0123ab6789");
}

TEST(FormTest, KeyActionSeesTheTypedValueAndItsChangeIsShown) {
  ScreenHarness h("12*<Enter>", "+");
  Decimal amount;
  h.screen.SetKey('*', [](Screen&, Field& field, int) {
    field.SetNumber(field.Number() * Decimal::FromInt(2));
  });
  F_GET(h.screen, 5, 10, amount, "9,999");
  h.screen.Read();
  EXPECT_EQ(amount, Decimal::FromInt(24));
  EXPECT_EQ(h.Row(5), std::string(10, ' ') + "   24");
}

TEST(FormTest, FieldColoursFollowTheColourSetting) {
  ScreenHarness h("?<Enter><Enter>", "+");
  h.settings.MMEMCOLOR = "+";
  std::string a(2, ' '), b(2, ' ');
  platform::ColorPair while_editing;
  h.screen.SetKey('?',
                  [&](Screen& s, Field&, int) { while_editing = s.console().At(5, 10).color; });
  F_GET(h.screen, 5, 10, a);
  F_GET(h.screen, 6, 10, b);
  EXPECT_EQ(h.screen.Read(), ReadEnd::kCompleted);
  EXPECT_EQ(while_editing, platform::ParseColorPair("GR+/B+"));
  EXPECT_EQ(h.console.At(5, 10).color, platform::ParseColorPair("W/B"));

  ScreenHarness plain("");
  F_GET(plain.screen, 5, 10, a);
  EXPECT_EQ(plain.console.At(5, 10).color, platform::ColorPair{});
  plain.screen.pending().Clear();
}

TEST(FormTest, NestedReadInsideAKeyActionLeavesTheOuterFormRunning) {
  ScreenHarness h("a?x<Enter><Enter>b<Enter>", "+");
  std::string outer(2, ' '), inner(1, ' '), last(1, ' ');
  h.screen.SetKey('?', [&](Screen& s, Field&, int) {
    s.UnsetKey('?');
    F_GET(s, 10, 10, inner);
    s.Read();
  });
  F_GET(h.screen, 5, 10, outer);
  F_GET(h.screen, 6, 10, last);
  EXPECT_EQ(h.screen.Read(), ReadEnd::kCompleted);
  EXPECT_EQ(outer, "a ");
  EXPECT_EQ(inner, "x");
  EXPECT_EQ(last, "b");
}

// The two scoped bindings differ only in what they leave behind: ScopedKey
// gives the key its earlier binding back, BoundKeys leaves it unbound.
TEST(FormTest, ScopedKeyRestoresAndBoundKeysReleases) {
  ScreenHarness h("");
  int calls = 0;
  const KeyAction earlier = [&calls](Screen&, Field&, int) { ++calls; };
  h.screen.SetKey('+', earlier);
  h.screen.SetKey('-', earlier);
  {
    ScopedKey plus(h.screen, '+', nullptr);
    BoundKeys minus(h.screen, {'-', '.'}, F_SETMENU);
    EXPECT_EQ(h.screen.KeyBinding('+'), nullptr);
    EXPECT_NE(h.screen.KeyBinding('-'), nullptr);
    EXPECT_NE(h.screen.KeyBinding('.'), nullptr);
  }
  ASSERT_NE(h.screen.KeyBinding('+'), nullptr);
  EXPECT_EQ(h.screen.KeyBinding('-'), nullptr);
  EXPECT_EQ(h.screen.KeyBinding('.'), nullptr);
  Field field(1, 1, Binding::Text([] { return std::string(); }, [](const std::string&) {}), "X", {},
              {});
  (*h.screen.KeyBinding('+'))(h.screen, field, '+');
  EXPECT_EQ(calls, 1);  // the earlier action itself, not a copy of another
}

}  // namespace
}  // namespace tribolex::shell
