/*
 * Shared helpers for the page routines: trimming text, padding identity numbers, halving amounts
 * and reading digits, plus the Context queries that combine the declaration with family and spouse
 * data. Complementary writes record 03000 only when ComplementaryMark finds a mark, setting one
 * flag per reason character.
 */
#include "print/ren_pages.h"

#include "calc/liquidate.h"

namespace tribolex::print::pages {

// Only the space character is stripped, trailing first and then leading; tabs and other whitespace
// stay.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

std::string PaddedNif(const std::string& text) {
  std::string t = Trim(text);
  // "NO" and "NO TIENE" count as no number; otherwise "1234" becomes "000001234", and texts longer
  // than nine keep their first nine characters.
  if (t.empty() || t == "NO" || t == "NO TIENE") return std::string(9, ' ');
  if (t.size() < 9) t.insert(0, 9 - t.size(), '0');
  return t.substr(0, 9);
}

Decimal Half(Decimal x) { return (x * Decimal::FromCents(50)).RoundHalfAwayFromZero(2); }

int64_t WholeNumber(const std::string& text) {
  int64_t n = 0;
  bool any = false;
  // Only the first run of digits is read: "AB12C34" gives 12.
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      n = n * 10 + (ch - '0');
      any = true;
    } else if (any) {
      break;
    }
  }
  return n;
}

bool Context::has_bank() const { return !Trim(d.bank_account).empty(); }

Decimal Context::R() const {
  const Decimal own = L[220];
  // The spouse's stored quota is added only when that keeps this result's sign: own 100 with
  // spouse -150 gives a sum of -50, so the result is 0.
  if (!suspended() || d.other_spouse == nullptr) return own;
  const Decimal sum = own + d.other_spouse->GetNumber("CUOTA");
  if (own > Decimal() && sum < Decimal()) return Decimal();
  if (own <= Decimal() && sum > Decimal()) return Decimal();
  return sum;
}

char Context::ComplementaryMark() const {
  if (d.data == nullptr) return ' ';
  auto mark_of = [&](int declarant) {
    for (const store::Record& e : d.data->Elements(declarant)) {
      if (e.GetText("APARTADO") != "DC") continue;
      const std::string text = e.GetText("TEXTO");
      // Character 33 is index 32, so shorter texts are skipped.
      if (text.size() >= 33 && text[32] != ' ') return text[32];
    }
    return ' ';
  };
  const char own = mark_of(d.digit - '0');
  if (own != ' ') return own;
  // Every digit 0 to 9 is searched in order, so the first declarant with a mark wins.
  for (int k = 0; k <= 9; ++k) {
    const char any = mark_of(k);
    if (any != ' ') return any;
  }
  return ' ';
}

std::string Context::Relationship(int pos) const {
  if (pos < 1) return "0";
  if (!joint()) return "2";
  const std::string own = d.data != nullptr ? calc::OwnDeclarants(*d.data) : "";
  if (pos > static_cast<int>(own.size())) return "0";
  // A declarant digit '1' at that position yields "2".
  return std::to_string(own[static_cast<size_t>(pos - 1)] - '0' + 1);
}

calc::OneBased<Decimal, 35> SumOf(const Context& c, std::string_view section,
                                  std::string_view filter) {
  c.lists->F_VISULIN(c.who, section, 1, filter);
  // Row 3 is read only after F_VISULIN has filled the buffers, so this call order must stay.
  return c.lists->buffers().A_ELEM[3];
}

Date DayOfYear(Decimal day) {
  const Date start{2016, 12, 31};
  // Day 0 is the day after the start date.
  return Date::FromDayNumber(start.DayNumber() + 1 + day.IntegerPart());
}

Decimal PersonValue(const calc::PerDeclarant<Decimal>& a, int pos) {
  return pos >= 1 && pos <= a.size() ? a[pos] : Decimal();
}

void Complementary(const Context& c, std::string& out) {
  const char mark = c.ComplementaryMark();
  if (mark == ' ') return;
  const Decimal quota = c.self.GetNumber("CUOTA");
  ExchangeRecord r("03000", ' ', c.paper);
  // A reason 'F' is flagged only when the quota is not negative.
  r.Code(mark != '0' && quota < Decimal() ? "1" : "0", 1);
  for (char reason : std::string_view("123456789ABCDE")) r.Code(mark == reason ? "1" : "0", 1);
  r.Code(mark == 'F' && quota >= Decimal() ? "1" : "0", 1);
  r.Code(mark == '0' ? "1" : "0", 1);
  r.Blanks(600);
  out += r.Close();
}

}  // namespace tribolex::print::pages
