// The fields of the filing file: amounts, scaled numbers, texts and dates.

#include "print/exchange_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "print/exchange_text.h"

namespace tribolex::print {
namespace {

Decimal D(const char* text) { return *Decimal::Parse(text); }

// The body of a record holding the one field `write` appends.
std::string Field(const std::function<void(ExchangeRecord&)>& write) {
  ExchangeRecord r("16000");
  write(r);
  const std::string closed = r.Close();
  return closed.substr(12, closed.size() - 12 - 12);
}

struct FieldCase {
  const char* name;
  std::function<void(ExchangeRecord&)> write;
  std::string expected;
};

TEST(ExchangeRecordTest, EachKindOfFieldHasItsWidthAndSignConvention) {
  const FieldCase kCases[] = {
      {"an amount in cents", [](auto& r) { r.Amount(D("1234.56")); }, "0000000123456"},
      {"a negative amount", [](auto& r) { r.Amount(D("-5.00")); }, "N000000000500"},
      {"half a cent rounds away from zero", [](auto& r) { r.Amount(D("0.005")); }, "0000000000001"},
      {"a negative half cent too", [](auto& r) { r.Amount(D("-0.005")); }, "N000000000001"},
      {"a percentage scaled by the caller", [](auto& r) { r.Number(D("5000"), 5); }, "05000"},
      {"a negative whole number", [](auto& r) { r.Number(D("-12"), 4); }, "N012"},
      {"too large for its width", [](auto& r) { r.Number(D("123456"), 4); }, "9999"},
      {"a date",
       [](auto& r) {
         r.DateField(Date{1941, 3, 7});
       },
       "07031941"},
      {"an empty date", [](auto& r) { r.DateField(Date{}); }, "00000000"},
      {"a code cut to its width", [](auto& r) { r.Code("ABCDEF", 3); }, "ABC"},
      {"a code padded", [](auto& r) { r.Code("NUM", 5); }, "NUM  "},
      {"text padded after normalising", [](auto& r) { r.Text(" calle mayor ", 12); },
       "CALLE MAYOR "},
  };
  for (const FieldCase& c : kCases) EXPECT_EQ(Field(c.write), c.expected) << c.name;
}

TEST(ExchangeRecordTest, ARecordIsFramedByItsTagsAndCountsItsColumn) {
  ExchangeRecord r("07000", 'C');
  EXPECT_EQ(r.MCOL(), 13);
  r.Zeros(1);
  EXPECT_EQ(r.MCOL(), 14);
  EXPECT_EQ(r.Close(), "<T10007000>C0</T10007000>");
}

struct TextCase {
  const char* name;
  std::string cp850;
  std::string alfabet;
  std::string alfanum;
};

TEST(ExchangeTextTest, TextsKeepOnlyTheAgencysCharacters) {
  const TextCase kCases[] = {
      {"n-tilde both cases become 209, accented vowels blanks",
       "Mu\xA4oz & Ib\xA0\xA5"
       "ez",
       "MU\xD1OZ   IB \xD1"
       "EZ",
       "MU\xD1OZ & IB \xD1"
       "EZ"},
      {"c-cedilla both cases become 199", "\x87\x80", "\xC7\xC7", "\xC7\xC7"},
      {"the acute accent only for names", "D\xEF", "D\xB4", "D "},
      {"digits and address signs only for F_ALFANUM", "1\xA7 B:c;d.e_f", "   B C D E F",
       "1  B:C;D.E_F"},
      {"trimmed, apostrophe comma and hyphen kept", "  o'neil, ana-maria  ", "O'NEIL, ANA-MARIA",
       "O'NEIL, ANA-MARIA"},
  };
  for (const TextCase& c : kCases) {
    EXPECT_EQ(F_ALFABET(c.cp850), c.alfabet) << c.name;
    EXPECT_EQ(F_ALFANUM(c.cp850), c.alfanum) << c.name;
  }
}

}  // namespace
}  // namespace tribolex::print
