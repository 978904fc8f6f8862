// Pages 4, 7 and 8: business income in direct estimation, entities under
// attribution, imputed income and gains not from transfers (06000, 09000,
// 10000).
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "print/ren_pages.h"
#include "shell/tax_parameters.h"

namespace tribolex::print::pages {
namespace {

// Scales a value by 100 before it is written with r.Number; for example, an index of 0.75 becomes
// 75.
const Decimal kHundred = Decimal::FromInt(100);

// Returns the first character of the owner text of buffer position p, or an empty string when that
// text is empty.
std::string Owner(const shell::ElementBuffers& b, int p) { return b.A_DECLA[p].substr(0, 1); }

// The epigraph of an activity: "659.1", or three digits and two blanks.
std::string Epigraph(const shell::ElementBuffers& b, int p) {
  // The trimmed five characters at 28 are longer than 4 only when both the first and fifth are
  // non-blank. The result then joins characters 28 to 30, a dot and character 32, and skips
  // character 31.
  if (Trim(b.Text(p, 28, 5)).size() > 4) return b.Text(p, 28, 3) + "." + b.Text(p, 32, 1);
  // Pads the three digits with two blanks so the code always fills its five places.
  return b.Text(p, 28, 3) + "  ";
}

// Writes one direct-estimation activity from buffer position k. It writes the income lines and
// their total, then the expenses and their total, then the extra expense of a "D1" or "D2"
// section, then the net and two trailing amounts. The totals are built from the same rounded
// values that are written, so they always match the lines on the form.
void DirectActivity(ExchangeRecord& r, const shell::ElementBuffers& b, int k) {
  const std::string type = b.Text(k, 60, 1);
  const std::string section = b.A_REGIM[k];
  const bool d1 = section == "D1", d2 = section == "D2";
  // Rounds each field to cents before it is summed, so that a and bsum equal the sums of the
  // amounts actually written.
  auto E = [&](int f) { return Round2(b.E(k, f)); };
  r.Code(Owner(b, k), 1);
  r.Text(type, 1);
  // Only types 1, 4 and 5 carry an epigraph. Every other type gets an empty code of width 5.
  const bool epigraph = type == "1" || type == "4" || type == "5";
  r.Code(epigraph ? Epigraph(b, k) : "", 5);
  // Section mark: "1" for D1, "2" for D2 and "0" for any other section.
  r.Code(d1 ? "1" : d2 ? "2" : "0", 1);
  // The cash mark applies only to types 2 to 5, and only when character 59 is "+".
  const bool cash =
      (type == "2" || type == "3" || type == "4" || type == "5") && b.Text(k, 59, 1) == "+";
  r.Code(cash ? "1" : "0", 1);
  const Decimal a = E(1) + E(2) + E(3) + E(31);
  for (int f : {1, 2, 3, 31}) r.Amount(E(f));
  r.Amount(a);
  Decimal bsum;
  for (int f = 5; f <= 16; ++f) {
    r.Amount(E(f));
    bsum += E(f);
  }
  // The last three expenses: fields 18 to 20 of a "D1" activity, else 17 to 19.
  for (int f = d1 ? 18 : 17, last = f + 2; f <= last; ++f) {
    r.Amount(E(f));
    bsum += E(f);
  }
  r.Amount(bsum);
  // The next five amounts are zero unless the section matches, so every activity writes the same
  // number of fields.
  r.Amount(d1 ? E(17) : Decimal());
  r.Amount(d1 ? bsum + E(17) : Decimal());
  r.Amount(d2 ? a - bsum : Decimal());
  r.Amount(d2 ? E(21) : Decimal());
  r.Amount(d2 ? bsum + E(21) : Decimal());
  // Total expenses by section. For a D1 activity with bsum 1000 and E(17) 50, q is 1050; with
  // income a of 3000 the net is 1950.
  const Decimal q = d1 ? bsum + E(17) : d2 ? bsum + E(21) : bsum;
  r.Amount(a - q);
  r.Amount(E(26));
  r.Amount(E(30) + E(24) + E(23) + E(29));
}

// The epigraph of an objective-estimation activity: "659.1" when it has
// four significant digits, else its three digits ("453" for every 453).
std::string ModuleEpigraph(const shell::ElementBuffers& b, int p) {
  // Reads six characters here, one more than Epigraph does, so that a code such as "659.1" is read
  // whole.
  const std::string epigraph = Trim(b.Text(p, 28, 6));
  // Every epigraph that begins with 453 collapses to "453", whatever follows it.
  if (epigraph.starts_with("453")) return "453";
  // substr(4, 1) skips the separator at index 3. For "659.1" the result is "659" + "." + "1".
  if (epigraph.size() > 4) return epigraph.substr(0, 3) + "." + epigraph.substr(4, 1);
  // An epigraph shorter than three characters is returned as it is.
  return epigraph.substr(0, 3);
}

// An index of the agricultural activity read from its text; 0 when it is
// 1 or one of `neutral` (an index that changes nothing is not declared).
Decimal Index(const shell::ElementBuffers& b, int p, int at,
              std::initializer_list<Decimal> neutral) {
  // Text that is blank or does not parse counts as zero, and zero is written as zero.
  const Decimal v = Decimal::Parse(Trim(b.Text(p, at, 4))).value_or(Decimal());
  if (v == Decimal::FromInt(1)) return Decimal();
  for (Decimal n : neutral) {
    if (v == n) return Decimal();
  }
  // Writes the index in hundredths: 0.75 becomes 75.
  return v * kHundred;
}

// Returns an empty static list when the context has no parameters, so callers always get a valid
// reference.
const std::vector<store::Record>& TaxParameters(const Context& c) {
  static const std::vector<store::Record> kNone;
  return c.d.tax_parameters != nullptr ? *c.d.tax_parameters : kNone;
}

}  // namespace

// Writes one 07000 record per sheet of "D4" items, two activities to a sheet. The first sheet has
// a blank mark and carries the page totals; later sheets are marked 'C' and carry zeros in those
// places.
void ObjectiveBusiness(const Context& c, std::string& out) {
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  const auto sum = SumOf(c, "D4", "D4");
  // Takes at least one sheet, so the record is still written when the count is zero.
  const int sheets = std::max(1, lists.F_CONTAELE(c.who, "D4", 2, "D4"));
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    ExchangeRecord r("07000", first ? ' ' : 'C', c.paper);
    r.Zeros(1);
    // Brings this sheet's items into the buffers before positions 1 and 2 are read below; b refers
    // to those same buffers.
    lists.F_IMPRLIN(c.who, "D4", 2, "D4", sheet);
    for (int k = 1; k <= 2; ++k) {
      auto E = [&](int f) { return b.E(k, f); };
      r.Code(Owner(b, k), 1);
      r.Code(ModuleEpigraph(b, k), 5);
      r.Code(b.Text(k, 60, 1) == "+" ? "1" : "0", 1);
      std::string names = shell::ModuleNames(TaxParameters(c), b.Text(k, 28, 6));
      // Pads or cuts the names to seven 15-character slots. This lets the substr calls below
      // always stay in range, even when fewer names come back.
      names.resize(15 * 7, ' ');
      Decimal y;
      // Module m takes name slot m, its units E(m) and its yield E(m + 10). y sums the seven
      // yields.
      for (int m = 1; m <= 7; ++m) {
        // The whole stored name: cut at 14 it would lose its last letter.
        r.Text(names.substr(static_cast<size_t>(15 * m - 15), 15), 24);
        r.Number(E(m) * kHundred, 9);
        r.Number(E(m + 10) * kHundred, 11);
        y += E(m + 10);
      }
      r.Amount(y);
      r.Amount(E(19));
      r.Amount(E(20));
      r.Amount(y - E(19) - E(20));
      r.Number(E(18) * kHundred, 4);
      r.Number(E(8) * kHundred, 4);
      r.Number(E(9) * kHundred, 4);
      // Applies the three multipliers to the net yield, rounds to cents, then applies E(10) and
      // rounds again. For example, a net of 1000 with factors 1, 0.9 and 1 gives 900; with E(10) =
      // 1 and E(22) = 1000, z is 900 and the code becomes "0130".
      const Decimal z = Round2(Round2((y - E(19) - E(20)) * E(18) * E(8) * E(9)) * E(10));
      r.Code(!z.IsZero() && z < E(22) ? "0130" : "0000", 4);
      r.Number(E(10) * kHundred, 4);
      for (int f : {22, 21, 31, 23, 27}) r.Amount(E(f));
      r.Amount(E(22) - E(21) - E(31) - E(23) + E(27));
      r.Amount(E(26));
      r.Amount(E(30) + E(24));
    }
    // The three totals go to rows 54, 55 and 56 at column 64, because row++ advances after each
    // place is taken.
    int row = 54;
    for (Decimal v : {c.L[20] + sum[24], sum[24], c.L[20]})
      r.Amount(first ? v : Decimal(), {row++, 64});
    r.Blanks(600);
    out += r.Close();
  }
}

// Writes one 08000 record per sheet of "D5" items, two farming activities to a sheet, with page
// totals on the first sheet only.
void ObjectiveFarming(const Context& c, std::string& out) {
  using namespace tribolex::decimal_literals;
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  const auto sum = SumOf(c, "D5", "D5");
  const int sheets = std::max(1, lists.F_CONTAELE(c.who, "D5", 2, "D5"));
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    ExchangeRecord r("08000", first ? ' ' : 'C', c.paper);
    r.Zeros(1);
    lists.F_IMPRLIN(c.who, "D5", 2, "D5", sheet);
    for (int k = 1; k <= 2; ++k) {
      auto E = [&](int f) { return b.E(k, f); };
      r.Code(Owner(b, k), 1);
      // Writes the first character at 28 as a one-digit whole number.
      r.Number(WholeNumber(b.Text(k, 28, 1)), 1);
      r.Code(b.Text(k, 60, 1) == "+" ? "1" : "0", 1);
      // The coefficients are read from the activity's text and indexed by group 1 to 16.
      const auto coefficient = shell::ReductionCoefficients(TaxParameters(c), b.A_TEXTO[k]);
      Decimal income;
      // For each group it writes the income, the coefficient to three decimals (blank when the
      // income is zero) and the reduced income rounded to cents. income sums the unreduced values.
      for (int g = 1; g <= 16; ++g) {
        const Decimal index = coefficient[static_cast<size_t>(g)];
        r.Number(E(g) * kHundred, 11);
        r.Code(E(g).IsZero() ? "" : index.ToString(3), 6);
        r.Number(Round2(E(g) * index) * kHundred, 11);
        income += E(g);
      }
      r.Number(income * kHundred, 11);
      r.Number(E(18) * kHundred, 11);
      r.Number(Decimal(), 11);
      r.Number(E(19) * kHundred, 11);
      r.Number((E(18) - E(19)) * kHundred, 11);
      // Four indexes read from the text at 35, 39, 43 and 47.
      for (int i = 0; i < 4; ++i) r.Number(Index(b, k, 35 + 4 * i, {}), 4);
      r.Zeros(4);
      // Reads the same text at 20 twice with different neutral values. A value of 0.80 is written
      // as 0 in the first slot and as 80 in the second; 0.95 is the reverse.
      r.Number(Index(b, k, 20, {0.80_d}), 4);
      r.Number(Index(b, k, 20, {0.95_d}), 4);
      r.Number(Index(b, k, 51, {}), 4);
      r.Number(Index(b, k, 24, {}), 4);
      r.Amount(E(20));
      r.Amount(E(17));
      r.Amount(E(20) - E(17));
      r.Amount(E(29));
      r.Amount(E(22));
      // Net income after the three deductions E(17), E(29) and E(22).
      r.Amount(E(20) - E(17) - E(29) - E(22));
      r.Amount(E(26));
      r.Amount(E(30) + E(31));
    }
    int row = 54;
    for (Decimal v : {c.L[22] + sum[31], sum[31], c.L[22]})
      r.Amount(first ? v : Decimal(), {row++, 64});
    r.Blanks(600);
    out += r.Close();
  }
}

// Writes one 06000 record per sheet of "D1" and "D2" items, three activities to a sheet, each
// written by DirectActivity.
void DirectBusiness(const Context& c, std::string& out) {
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  const auto sum = SumOf(c, "D", "D1D2");
  const int sheets = std::max(1, lists.F_CONTAELE(c.who, "D", 3, "D1D2"));
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    ExchangeRecord r("06000", first ? ' ' : 'C', c.paper);
    r.Zeros(1);
    lists.F_IMPRLIN(c.who, "D", 3, "D1D2", sheet);
    for (int k = 1; k <= 3; ++k) DirectActivity(r, b, k);
    // Writes v on the first sheet and zero on later ones, so continuation sheets do not repeat the
    // totals.
    auto once = [&](Decimal v) { r.Amount(first ? v : Decimal()); };
    once(c.L[15] + sum[24] + sum[29] + sum[23]);
    once(sum[24]);
    once(sum[23]);
    once(sum[29]);
    r.Amount(first ? c.L[15] : Decimal(), {56, 64});
    r.Blanks(600);
    out += r.Close();
  }
}

// Writes one 09000 record per sheet of "D6" entities, two to a sheet, with the page totals on the
// first sheet only.
void Attribution(const Context& c, std::string& out) {
  const auto& L = c.L;
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  const int sheets = std::max(1, lists.F_CONTAELE(c.who, "D6", 2, "D6"));
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    ExchangeRecord r("09000", first ? ' ' : 'C', c.paper);
    // Reserved to the agency: zero, whatever the number of sheets. The
    // paper form counts the further sheets there.
    r.Zeros(1);
    // For example, with three sheets the first one shows "2" on paper.
    if (first && sheets > 1) r.PaperOnly(std::to_string(sheets - 1), {6, 76});
    lists.F_IMPRLIN(c.who, "D6", 2, "D6", sheet);
    for (int k = 1; k <= 2; ++k) {
      auto E = [&](int f) { return b.E(k, f); };
      r.Code(Owner(b, k), 1);
      // When the tax number is blank, the 20-character name goes in its place and the mark becomes
      // "1". The mark is "1" only if that name is itself non-blank.
      const std::string nif = Trim(b.Text(k, 28, 9));
      r.Text(nif.empty() ? b.Text(k, 1, 20) : nif, 20);
      r.Code(nif.empty() && !Trim(b.Text(k, 1, 20)).empty() ? "1" : "0", 1);
      // Writes the share in hundredths: 0.5 becomes 50.
      r.Number(E(1) * kHundred, 4);
      for (int f = 2; f <= 10; ++f) r.Amount(E(f));
      r.Amount(E(14));
      r.Amount(E(11));
      r.Code(b.Text(k, 37, 1) != " " ? "1" : "0", 1);
      for (int f :
           {12, 13, 31, 32, 33, 34, 15, 16, 17, 18, 19, 20, 21, 22, 35, 23, 24, 25, 29, 30, 27}) {
        r.Amount(E(f));
      }
    }
    // Adds field f over buffer positions 1, 2 and 6 as they stand after this sheet's F_IMPRLIN
    // call.
    auto total = [&](int f) { return b.E(1, f) + b.E(2, f) + b.E(6, f); };
    // Ten amounts go to rows 46 to 55 at column 64.
    int row = 46;
    for (Decimal v : {L[16], L[161], L[183], L[17], L[18], total(16), total(17), total(29),
                      total(30), L[160]}) {
      r.Amount(first ? v : Decimal(), {row++, 64});
    }
    r.Blanks(600);
    out += r.Close();
  }
}

// Writes one 10000 record per sheet. The number of sheets is the largest count among the sections
// this page holds. Each section reloads the buffers for the same sheet before its positions are
// read, so sections are read one after another from a single buffer set.
void Imputed(const Context& c, std::string& out) {
  const auto& L = c.L;
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  const auto f2 = SumOf(c, "F2", "");
  const int sheets =
      std::max({1, lists.F_CONTAELE(c.who, "E2", 2, "E2"), lists.F_CONTAELE(c.who, "E3", 2, "E3"),
                lists.F_CONTAELE(c.who, "E5", 2, "E5"), lists.F_CONTADEC(c.who, "E4", 1, ""),
                lists.F_CONTADEC(c.who, "F2", 1, "1"), lists.F_CONTADEC(c.who, "F2", 1, "2"),
                lists.F_CONTADEC(c.who, "F2", 1, "3")});
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    // Returns the value on the first sheet and zero on continuation sheets.
    auto once = [&](Decimal v) { return first ? v : Decimal(); };
    ExchangeRecord r("10000", first ? ' ' : 'C', c.paper);
    r.Zeros(1);
    // Economic-interest groupings and joint ventures.
    lists.F_IMPRLIN(c.who, "E2", 2, "E2", sheet);
    for (int k = 1; k <= 2; ++k) {
      r.Code(Owner(b, k), 1);
      r.Code(PaddedNif(b.Text(k, 46, 10)), 9);
      const Decimal rule = b.E(k, 10);
      // A positive rule writes the last digit of its integer part: 12 becomes "2". Zero or a
      // negative value leaves the code blank.
      r.Code(rule > Decimal() ? std::to_string(rule.IntegerPart() % 10) : "", 1);
      for (int f : {1, 2, 3, 4, 5, 7}) r.Amount(b.E(k, f));
    }
    r.Amount(once(L[23]), {12, 64});
    r.Amount(once(L[85]), {13, 64});
    // International fiscal transparency, then image rights.
    auto entities = [&](std::string_view section, Decimal total, Place at) {
      lists.F_IMPRLIN(c.who, section, 2, section, sheet);
      for (int k = 1; k <= 2; ++k) {
        r.Code(Owner(b, k), 1);
        r.Text(b.Text(k, 1, 10), 12);
        r.Text(b.Text(k, 11, 10), 12);
        r.Amount(b.E(k, 3));
      }
      r.Amount(once(total), at);
    };
    entities("E3", L[120], {24, 64});
    // "E4" holds one item per sheet, read from position 1.
    lists.F_IMPRDEC(c.who, "E4", 1, "", sheet);
    r.Code(Owner(b, 1), 1);
    r.Text(b.Text(1, 1, 15), 25);
    r.Text(b.Text(1, 31, 15), 25);
    r.Amount(b.E(1, 1));
    r.Amount(once(L[111]), {34, 64});
    entities("E5", L[114], {44, 64});
    // Gains and losses not from transfers: prizes, promotional prizes,
    // other gains.
    lists.F_IMPRDEC(c.who, "F2", 1, "1", sheet);
    r.Code(Owner(b, 1), 1);
    for (int f : {12, 13, 14, 10, 15, 16}) r.Amount(b.E(1, f));
    // Prize totals: for example, 500 + 100 with 200 in field 16 gives a net of 400.
    r.Amount(once(f2[12] + f2[15]));
    r.Amount(once(f2[16]));
    r.Amount(once(f2[12] + f2[15] - f2[16]));
    lists.F_IMPRDEC(c.who, "F2", 1, "2", sheet);
    r.Code(Owner(b, 1), 1);
    for (int f = 19; f <= 23; ++f) r.Amount(b.E(1, f));
    r.Amount(once(f2[19] + f2[23]));
    lists.F_IMPRDEC(c.who, "F2", 1, "3", sheet);
    r.Code(Owner(b, 1), 1);
    for (int f : {6, 25, 7, 17, 8, 9}) r.Amount(b.E(1, f));
    // The first five fields are added; field 9 is written on its own.
    r.Amount(once(f2[6] + f2[25] + f2[7] + f2[17] + f2[8]));
    r.Amount(once(f2[9]));
    r.Blanks(600);
    out += r.Close();
  }
}

}  // namespace tribolex::print::pages
