/*
 * Adds the elements of a family's declarants into a Liquidation, section by section, and then runs
 * the base and obligation steps. F_REDCALRE resets the liquidation and walks the declarant digits.
 * For each declarant it reads the elements in runs of equal APARTADO and hands each run to the
 * routine that kSections lists for its code. Every routine reads amounts through Values, which
 * caches VALORn per record and scales them by the share. The routines add into A_LIQUI slots and
 * into per-declarant arrays at position M_POS, and raise A_APARTADO flags.
 */
#include "calc/accumulation.h"

#include <array>
#include <initializer_list>
#include <string>

#include "calc/bases.h"
#include "calc/family_loader.h"

namespace tribolex::calc {
namespace {

// VALOR1 to VALOR70. The arrays hold kValues + 1 entries so that index n is VALORn; entry 0 is
// unused.
constexpr int kValues = 70;

// Field positions of the element layout, looked up once per schema.
struct ElementFields {
  const store::Schema* schema = nullptr;
  std::array<int, kValues + 1> valor{};
  int texto = -1;
  int apartado = -1;

  // Rebinding is skipped when the schema is the same object, so the seventy name lookups run once
  // per schema. A negative index marks an absent field.
  void Bind(const store::Schema& s) {
    if (schema == &s) return;
    schema = &s;
    for (int n = 1; n <= kValues; ++n) valor[n] = s.IndexOf("VALOR" + std::to_string(n));
    texto = s.IndexOf("TEXTO");
    apartado = s.IndexOf("APARTADO");
  }
  std::string Section(const store::Record& r) const {
    // Without an APARTADO field every record reads as the blank section "  ", which ReadDeclarant
    // skips while it leads.
    return apartado < 0 ? std::string("  ") : r.GetText(apartado);
  }
};

// One element of a group read at the group's share: V(n) is VALORn as
// stored, R(x) is x times the share rounded to cents.
class Values {
 public:
  // whole_ lets R skip the multiplication when the share is exactly 1.
  Values(const ElementFields& fields, Decimal share)
      : fields_(fields), share_(share), whole_(share == Decimal::FromInt(1)) {}
  // Each new record invalidates the cache. V reads through record_, so Select must come before the
  // first V.
  void Select(const store::Record& record) {
    record_ = &record;
    cached_.fill(false);
  }
  Decimal V(int n) {
    if (!cached_[n]) {
      const int index = fields_.valor[n];
      // A missing VALORn column reads as zero.
      value_[n] = index < 0 ? Decimal() : record_->GetNumber(index);
      cached_[n] = true;
    }
    return value_[n];
  }
  // V(from) + ... + V(to).
  Decimal Sum(int from, int to) {
    Decimal s;
    for (int n = from; n <= to; ++n) s += V(n);
    return s;
  }
  Decimal R(Decimal x) const { return Round2(whole_ ? x : x * share_); }
  Decimal RV(int n) { return R(V(n)); }
  // RSum rounds the sum once, while adding RV values rounds each value, so at a share below 1 the
  // two can differ by cents.
  Decimal RSum(int from, int to) { return R(Sum(from, to)); }
  // Character at `pos` (1-based) of TEXTO, blank when beyond it.
  char TextAt(size_t pos) const {
    if (fields_.texto < 0) return ' ';
    const std::string text = record_->GetText(fields_.texto);
    // Positions past the end of TEXTO read as a blank.
    return pos <= text.size() ? text[pos - 1] : ' ';
  }
  // The record type of sections A and F3.
  char Type() const { return TextAt(31); }

 private:
  const ElementFields& fields_;
  Decimal share_;
  bool whole_;
  const store::Record* record_ = nullptr;
  std::array<Decimal, kValues + 1> value_{};
  std::array<bool, kValues + 1> cached_{};
};

// Only the codes "1", "2" and "3" count as disabled; any other value, blank included, does not.
bool IsDisabled(const std::string& decladis) {
  return decladis == "1" || decladis == "2" || decladis == "3";
}

// No person record gives birth year 0.
int BirthYear(const store::Record* person) {
  return person == nullptr ? 0 : person->GetDate("DECLANAC").year;
}

std::string Decladis(const store::Record* person) {
  return person == nullptr ? std::string() : person->GetTrimmed("DECLADIS");
}

// Section context shared by the section routines.
struct Group {
  // `records` points to `count` adjacent elements of one section. `v` is created per group at the
  // current share.
  const store::Record* records;
  int count;
  const store::Record* person;
  Liquidation& liq;
  Values& v;
  int pos;  // declarant position

  template <typename F>
  void ForEach(F&& f) {
    // Each record is selected before f runs, so V and TextAt inside f see that record.
    for (int i = 0; i < count; ++i) {
      v.Select(records[i]);
      f();
    }
  }
};

// Section A sums the employment slots over all records, then derives the declarant's reduced net
// work income. M_ACTI and M_ASIS keep the net of the last record that qualifies (V15 above zero,
// or a blank type for a disabled person); they are not summed.
void Employment(Group& g) {
  Liquidation& liq = g.liq;
  auto& s = liq.A_LIQUI;
  Values& v = g.v;
  const std::string dis = Decladis(g.person);
  liq.M_ACTI = Decimal();
  liq.M_ASIS = Decimal();
  Decimal gross, employer, expenses;
  g.ForEach([&] {
    s[79] += v.R(v.V(2) + v.V(3));
    s[1] += v.RV(4);
    s[2] += v.RV(5);
    s[3] += v.RV(6);
    s[166] += v.RV(17);
    s[167] += v.RV(18);
    s[4] += v.RV(9);
    liq.A_PLAN1[g.pos] += v.RV(6);
    liq.A_PLAND1[g.pos] += v.RV(18);
    // Income adds V17 and V18 and subtracts V9. The net also subtracts the expenses V10 to V13 and
    // is rounded once.
    const Decimal income = v.V(4) + v.V(5) + v.V(6) + v.V(18) + v.V(17) - v.V(9);
    const Decimal net = v.R(income - v.Sum(10, 13));
    if (v.RV(15) > Decimal()) liq.M_ACTI = net;
    if (v.Type() == ' ' && IsDisabled(dis)) liq.M_ASIS = net;
    gross += v.R(income);
    employer += v.R(v.V(6) + v.V(18));
    expenses += v.RSum(10, 13);
  });

  s[5] += expenses;
  liq.M_ACTI = Max(liq.M_ACTI, Decimal());
  liq.M_ASIS = Max(liq.M_ASIS, Decimal());
  s[156] += liq.M_ACTI;
  s[47] += liq.M_ASIS;
  // The allowance is 2000 plus up to 2000 of M_ACTI. A disabled person adds up to 3500 (code "1")
  // or 7750 (codes "2", "3") of M_ASIS. M_ACTI 1500 and M_ASIS 5000 with code "2" give 2000 + 1500
  // + 5000 = 8500.
  Decimal allowance = Decimal::FromInt(2000) + Min(liq.M_ACTI, Decimal::FromInt(2000));
  if (liq.M_ASIS > Decimal() && IsDisabled(dis)) {
    const Decimal ceiling = Decimal::FromInt(dis == "1" ? 3500 : 7750);
    allowance += Min(liq.M_ASIS, ceiling);
    liq.M_ASISMAX = Max(liq.M_ASISMAX, ceiling);
  }
  const Decimal net = gross - expenses;
  // The allowance never exceeds the net and is zero for a negative net. A net of 6000 against an
  // allowance of 8500 leaves 6000, so A_TRA_REG gains 0.
  if (net < Decimal()) {
    allowance = Decimal();
  } else if (net < allowance) {
    allowance = net;
  }
  // The employer contributions V17 and V18 are inside the net: the 30 % limit
  // of the scheme reductions counts them once, through it.
  liq.A_TRA_REG[g.pos] += net - allowance;
  if (employer > Decimal()) liq.A_APARTADO[27] = 1;

  Decimal pensions;
  g.ForEach([&] {
    const char type = v.Type();
    // Pensions are types 2, 3 and 4. Any nonzero total sets MPENSION to "+", which Reset puts back
    // to "-".
    if (type == '2' || type == '3' || type == '4') pensions += v.RV(4);
  });
  if (!pensions.IsZero()) liq.MPENSION = "+";
  liq.A_PLA_NAC[g.pos] = BirthYear(g.person);
  g.ForEach([&] {
    // Records of type '%' are neither counted in MTRABAJOS nor considered for MTRABAUNO. MTRABAUNO
    // is the largest single payer amount, and it adds V9 where income subtracts it.
    if (v.Type() == '%') return;
    ++liq.MTRABAJOS;
    const Decimal payer = v.R(v.V(4) + v.V(5) + v.V(6) + v.V(18) + v.V(17) + v.V(9));
    if (payer > liq.MTRABAUNO) liq.MTRABAUNO = payer;
  });
  liq.A_APARTADO[1] = 1;
}

void RealEstate(Group& g) {
  auto& s = g.liq.A_LIQUI;
  Values& v = g.v;
  g.ForEach([&] {
    s[81] += v.RV(8);
    // Flag 2 is raised by any record with V5 above zero; flag 35 by the section itself.
    if (v.V(5) > Decimal()) g.liq.A_APARTADO[2] = 1;
    s[101] += v.RV(1);
    s[102] += v.RV(9);
    s[103] += v.RV(19);
  });
  g.liq.A_APARTADO[35] = 1;
}

void CapitalFirstGroup(Group& g) {
  auto& s = g.liq.A_LIQUI;
  Values& v = g.v;
  Decimal gross, expenses;
  g.ForEach([&] {
    s[80] += v.R(v.Sum(1, 7) + v.V(18) + v.V(20));
    // V11 reaches slot 123 only from records whose V4 is zero.
    if (v.V(4).IsZero()) s[123] += v.RV(11);
    gross += v.R(v.Sum(8, 14) + v.V(19) + v.V(21));
    expenses += v.R(v.V(23) + v.V(15));
  });
  s[10] += gross;
  // Slot 11 is gross less expenses and can fall below zero.
  s[11] += gross - expenses;
  g.liq.A_APARTADO[3] = 1;
}

void CapitalSecondGroup(Group& g) {
  auto& s = g.liq.A_LIQUI;
  Values& v = g.v;
  Decimal gross, expenses;
  g.ForEach([&] {
    s[80] += v.RSum(1, 5);
    gross += v.RSum(8, 12);
    expenses += v.R(v.V(23) + v.V(15));
  });
  s[12] += gross;
  s[13] += gross - expenses;
  g.liq.A_APARTADO[13] = 1;
}

// D1, D2 (direct assessment) and D4 (modules).
void Activity(Group& g, int flag) {
  Liquidation& liq = g.liq;
  auto& s = liq.A_LIQUI;
  Values& v = g.v;
  // Flag 7 selects the modules variant. It takes different columns for slot 82, MPROFESI and the
  // other amounts, and puts the net into slot 20 instead of 15.
  const bool modules = flag == 7;
  Decimal other, net;
  g.ForEach([&] {
    s[83] += v.RV(28);
    if (modules) {
      s[82] += v.RV(29);
      liq.MPROFESI += v.RV(22);
      other += v.R(v.V(26) + v.V(24));
    } else {
      s[82] += v.RV(27);
      liq.MPROFESI += v.RSum(1, 3);
      other += v.R(v.V(26) + v.V(24) + v.V(29) + v.V(23));
    }
    net += v.RV(30);
  });
  s[modules ? 20 : 15] += net;
  // Per declarant, A_EMP gets the net plus the other amounts.
  liq.A_EMP[g.pos] += net + other;
  liq.A_APARTADO[flag] = 1;
  if (modules) liq.MOBLDEC = "+";
}

void Agriculture(Group& g) {
  Liquidation& liq = g.liq;
  auto& s = liq.A_LIQUI;
  Values& v = g.v;
  Decimal revenue, net, other;
  g.ForEach([&] {
    s[82] += v.RV(27);
    s[83] += v.RV(28);
    revenue += v.RSum(1, 16);
    net += v.RV(30);
    other += v.R(v.V(26) + v.V(31));
  });
  // MPROFESI gets the rounded revenue of V1 to V16 summed over all records.
  liq.MPROFESI += revenue;
  s[22] += net;
  s[21] += revenue;
  liq.A_EMP[g.pos] += net + other;
  liq.A_APARTADO[8] = 1;
  liq.MOBLDEC = "+";
}

void AttributedIncome(Group& g) {
  Liquidation& liq = g.liq;
  auto& s = liq.A_LIQUI;
  Values& v = g.v;
  g.ForEach([&] {
    s[160] += v.RV(27);
    s[83] += v.RV(28);
    s[16] += v.RV(5);
    s[161] += v.RV(6);
    s[183] += v.RV(7);
    s[17] += v.RV(11);
    // A_EMP gets V12 less V31, rounded once per record.
    liq.A_EMP[g.pos] += v.R(v.V(12) - v.V(31));
    s[18] += v.RV(15);
    s[182] += v.RV(16);
    s[94] += v.RV(17);
    s[93] += v.RV(29);
    s[95] += v.RV(30);
  });
  liq.A_APARTADO[9] = 1;
  liq.MOBLDEC = "+";
}

void RegionalDeductions(Group& g) {
  g.ForEach([&] {
    // Slot 126 is set to 1, not added to, when any record has '+' at position 23 of TEXTO.
    if (g.v.TextAt(23) == '+') g.liq.A_LIQUI[126] = Decimal::FromInt(1);
  });
  g.liq.A_APARTADO[34] = 1;
}

// E2..E5: the imputations.
void Imputation(Group& g, int flag) {
  auto& s = g.liq.A_LIQUI;
  Values& v = g.v;
  Decimal total;
  g.ForEach([&] {
    switch (flag) {
      case 14:
        s[85] += v.RV(7);
        // The form stores kind 4 for every entity today; its imputed income
        // is taxed like that of the older kinds 2 and 3.
        if (v.V(11) > Decimal::FromInt(1)) total += v.RV(1);
        break;
      case 15:
        s[120] += v.RV(3);
        break;
      case 16:
        s[111] += v.RV(1);
        s[112] += v.RV(2);
        s[113] += v.RV(3);
        break;
      case 17:
        s[114] += v.RV(3);
        break;
    }
  });
  // Only E2 adds to the total, so slot 23 grows only for flag 14.
  s[23] += total;
  g.liq.A_APARTADO[flag] = 1;
  g.liq.MOBLDEC = "+";
}

void GainsNotFromTransfer(Group& g) {
  Liquidation& liq = g.liq;
  auto& s = liq.A_LIQUI;
  Values& v = g.v;
  g.ForEach([&] {
    const Decimal other = v.V(6) + v.V(7) + v.V(8) + v.V(17) + v.V(25);
    s[84] += v.R(v.V(11) + v.V(14));
    s[123] += v.R(v.V(6) + v.V(17) + v.V(25));
    // MGANANCIA gets V24, V19, V23 and the other amounts. The first three go to slot 91 and the
    // rest to slot 182.
    liq.MGANANCIA += v.R(v.V(24) + v.V(19) + v.V(23) + other);
    s[91] += v.R(v.V(24) + v.V(19) + v.V(23));
    s[182] += v.R(other);
    s[94] += v.RV(9);
  });
  liq.A_APARTADO[19] = 1;
}

void Transfers(Group& g) {
  Liquidation& liq = g.liq;
  auto& s = liq.A_LIQUI;
  Values& v = g.v;
  bool seen0 = false, seen8 = false, seenD = false, seen_other = false;
  g.ForEach([&] {
    liq.MGANANCIA += v.RV(6);
    s[84] += v.RV(29);
    s[93] += v.RV(15);
    s[95] += v.RV(5);
    const char type = v.Type();
    // Types 8 and D add V6 to slot 125. Type 0 adds V15 and V5 to slots 163 and 164. Type 9 only
    // raises flag 39.
    if (type == '8' || type == 'D') {
      s[125] += v.RV(6);
    } else if (type == '0') {
      s[163] += v.RV(15);
      s[164] += v.RV(5);
    } else if (type == '9') {
      liq.A_APARTADO[39] = 1;
    }
    if (v.V(30) > Decimal()) liq.A_APARTADO[40] = 1;
    seen0 |= type == '0';
    seen8 |= type == '8';
    seenD |= type == 'D';
    // Any type other than 0, 8 and D, blank included, raises flag 21 once for the group.
    seen_other |= type != '0' && type != '8' && type != 'D';
  });
  if (seen0) liq.A_APARTADO[25] = 1;
  if (seen8) liq.A_APARTADO[36] = 1;
  if (seenD) liq.A_APARTADO[41] = 1;
  if (seen_other) liq.A_APARTADO[21] = 1;
}

void GainsGrid(Group& g) {
  Liquidation& liq = g.liq;
  auto& s = liq.A_LIQUI;
  Values& v = g.v;
  g.ForEach([&] {
    // Flags 23, 24 and 38 follow positive values in their columns. Each slot adds its pair or
    // range, rounded once per record.
    if (v.V(2) + v.V(3) > Decimal()) liq.A_APARTADO[23] = 1;
    if (v.V(7) > Decimal()) liq.A_APARTADO[24] = 1;
    if (v.Sum(11, 17) > Decimal()) liq.A_APARTADO[38] = 1;
    s[147] += v.R(v.V(11) + v.V(12));
    s[185] += v.R(v.V(15) + v.V(16));
    s[146] += v.RV(13);
    s[221] += v.RV(14);
    s[174] += v.R(v.V(17) + v.V(18));
    s[186] += v.R(v.V(21) + v.V(22));
    s[152] += v.RV(19);
    s[222] += v.RV(20);
    s[145] += v.RSum(23, 26);
    s[150] += v.RSum(27, 30);
    s[92] += v.RV(7);
    s[94] += v.RV(6);
    s[93] += v.RV(2);
    s[95] += v.RV(3);
  });
  liq.MOBLDEC = "+";
}

void PensionSchemes(Group& g) {
  Liquidation& liq = g.liq;
  Values& v = g.v;
  const int p = g.pos;
  Decimal all;
  // Puts an amount into this declarant's entry of one plan array and into the running total that
  // decides flag 27.
  auto add = [&](PerDeclarant<Decimal>& array, Decimal amount) {
    array[p] += amount;
    all += amount;
  };
  g.ForEach([&] {
    add(liq.A_PLAN, v.RV(1));
    add(liq.A_PLAN4, v.RSum(2, 6));
    add(liq.A_PLAND, v.RV(7));
    add(liq.A_PLAN7, v.RSum(8, 11));
    add(liq.A_PLAN5, v.RV(12));
    add(liq.A_PLAN2, v.RV(13));
    add(liq.A_PLAN9, v.RSum(14, 18));
    add(liq.A_PLAN3, v.RV(19));
    add(liq.A_PLANP, v.RSum(20, 24));
    add(liq.A_PLAN8, v.RV(25));
    add(liq.A_PLAN0, v.RSum(26, 29));
    add(liq.A_PLAN6, v.RV(30));
    add(liq.A_PLANM, v.RSum(31, 35));
  });
  // The birth year is assigned, not added, as Employment also does for the same position.
  liq.A_PLA_NAC[p] = BirthYear(g.person);
  if (all > Decimal()) liq.A_APARTADO[27] = 1;
  liq.MOBLDEC = "+";
}

// J2 (flag 28, slot 32: V1 and V2) and J3 (flag 29, slot 24: V1).
void Annuities(Group& g, int flag) {
  Values& v = g.v;
  Decimal total;
  g.ForEach([&] {
    total += v.RV(1);
    if (flag == 28) total += v.RV(2);
  });
  g.liq.A_LIQUI[flag == 28 ? 32 : 24] += total;
  g.liq.A_APARTADO[flag] = 1;
}

void FamilyDeductions(Group& g) {
  Decimal total;
  g.ForEach([&] { total += g.v.RSum(1, 3); });
  // This flag and those of the two routines below are raised when the rounded total is nonzero,
  // negative totals included.
  if (!total.IsZero()) g.liq.A_APARTADO[20] = 1;
}

void InvestmentIncentives(Group& g) {
  Values& v = g.v;
  Decimal a, b;
  g.ForEach([&] {
    a += v.R(v.V(50) + v.V(51));
    b += v.RSum(3, 47);
  });
  if (!a.IsZero() || !b.IsZero()) g.liq.A_APARTADO[30] = 1;
}

void StateDeductions(Group& g) {
  Values& v = g.v;
  Decimal total;
  g.ForEach([&] { total += v.R(v.Sum(1, 6) + v.Sum(9, 13)); });
  if (!total.IsZero()) g.liq.A_APARTADO[32] = 1;
}

void ComplementaryReturn(Group& g) {
  Liquidation& liq = g.liq;
  g.ForEach([&] {
    // V1 to V30 add one to one into A_DC. Slots 105, 151 and 171 are then assigned from the
    // running A_DC totals, so a later DC group replaces them with the larger sum.
    for (int n = 1; n <= 30; ++n) liq.A_DC[n] += g.v.RV(n);
  });
  liq.A_LIQUI[105] = liq.A_DC[9];
  liq.A_LIQUI[151] = liq.A_DC[30];
  liq.A_LIQUI[171] = liq.A_DC[19];
  liq.A_APARTADO[33] = 1;
}

void OnlyFlags(Group& g, std::initializer_list<int> flags) {
  for (int f : flags) g.liq.A_APARTADO[f] = 1;
}

// Maps a two-character APARTADO code, blank-padded as in "A ", to its routine.
struct Section {
  const char* code;
  void (*accumulate)(Group&);
};

// Section M6 and any code not listed accumulate nothing.
constexpr Section kSections[] = {
    {"A ", Employment},
    {"B ", RealEstate},
    {"C1", CapitalFirstGroup},
    {"C2", CapitalSecondGroup},
    {"D1", [](Group& g) { Activity(g, 4); }},
    {"D2", [](Group& g) { Activity(g, 5); }},
    {"D4", [](Group& g) { Activity(g, 7); }},
    {"D5", Agriculture},
    {"D6", AttributedIncome},
    {"DA", RegionalDeductions},
    {"E2", [](Group& g) { Imputation(g, 14); }},
    {"E3", [](Group& g) { Imputation(g, 15); }},
    {"E4", [](Group& g) { Imputation(g, 16); }},
    {"E5", [](Group& g) { Imputation(g, 17); }},
    {"F2", GainsNotFromTransfer},
    {"F3", Transfers},
    {"F4", GainsGrid},
    {"F5",
     [](Group& g) {
       // F5 only raises flags 22 and 26.
       OnlyFlags(g, {22, 26});
     }},
    {"J1", PensionSchemes},
    {"J2", [](Group& g) { Annuities(g, 28); }},
    {"J3", [](Group& g) { Annuities(g, 29); }},
    {"J4", FamilyDeductions},
    {"M4", InvestmentIncentives},
    {"M5", [](Group& g) { OnlyFlags(g, {31}); }},
    {"OD", StateDeductions},
    {"DC", ComplementaryReturn},
};

}  // namespace

// Codes compare as full text, so "A" does not match "A ".
bool IsSectionCode(std::string_view code) {
  for (const Section& s : kSections) {
    if (code == s.code) return true;
  }
  return false;
}

namespace {

// The sections that set the return's class (always "O" here).
bool SetsClass(const std::string& code) {
  for (const char* c :
       {"D1", "D2", "D4", "D5", "D6", "E2", "E3", "E4", "E5", "F3", "F4", "M4", "M5", "DC"}) {
    if (code == c) return true;
  }
  return false;
}

// Clears what a liquidation starts from (not MCLADEC nor MOBLDEC).
void Reset(int positions, Liquidation& liq) {
  // Each per-declarant array, A_PLA_NAC included, is reset to `positions` entries.
  liq.A_LIQUI.Clear();
  liq.A_DC.Clear();
  liq.A_APARTADO.Clear();
  liq.A_PAGINA.Clear();
  liq.MTRABAUNO = liq.MPROFESI = liq.MGANANCIA = Decimal();
  liq.MTIPMEDA = liq.MTIPMEDB = liq.MTIPMEDC = liq.MTIPGEN = Decimal();
  liq.M_ASISMAX = liq.M_ACTI = liq.M_ASIS = Decimal();
  liq.MTRABAJOS = 0;
  liq.MPENSION = "-";
  for (PerDeclarant<Decimal>* a :
       {&liq.A_TRA_REG, &liq.A_EMP, &liq.A_PLAN, &liq.A_PLAN4, &liq.A_PLAN7, &liq.A_PLAN1,
        &liq.A_PLAND, &liq.A_PLAND1, &liq.A_PLAN5, &liq.A_PLAN2, &liq.A_PLAN9, &liq.A_PLAN3,
        &liq.A_PLANP, &liq.A_PLAN8, &liq.A_PLAN0, &liq.A_PLAN6, &liq.A_PLANM, &liq.A_DEDU}) {
    a->Reset(positions);
  }
  liq.A_PLA_NAC.Reset(positions);
}

void AccumulateGroup(const store::Record* group, int count, const store::Record* person,
                     const ElementFields& fields, Liquidation& liq) {
  // Only the first record's section is read; the chosen routine is then applied to every record of
  // the group.
  const std::string code = fields.Section(group[0]);
  // A fresh Values per group, at the share ReadDeclarant set in liq.M_MUL.
  Values values(fields, liq.M_MUL);
  Group g{group, count, person, liq, values, liq.M_POS};
  for (const Section& section : kSections) {
    if (code == section.code) {
      section.accumulate(g);
      break;
    }
  }
  if (SetsClass(code)) liq.MCLADEC = "O";
}

// Reads declarant `digit`'s elements at `share` into position liq.M_POS,
// one section group at a time.
void ReadDeclarant(const FamilyData& family, int digit, Decimal share, const store::Record* person,
                   ElementFields& fields, Liquidation& liq) {
  const std::vector<store::Record>& elements = family.Elements(digit);
  // The scope key is the family key followed by the declarant digit; each group then appends its
  // section code, so digit 2 and section "C1" end in "2C1".
  const std::string prefix = FamilyKey(family.RENTANUM()) + static_cast<char>('0' + digit);
  liq.M_MUL = share;
  size_t i = 0;
  // Leading records with a blank section are skipped. Blank records further on form their own
  // group, which no routine matches.
  while (i < elements.size()) {
    fields.Bind(elements[i].schema());
    if (fields.Section(elements[i]) != "  ") break;
    ++i;
  }
  while (i < elements.size()) {
    fields.Bind(elements[i].schema());
    liq.MAPARTADO = fields.Section(elements[i]);
    liq.MAMBITO = prefix + liq.MAPARTADO;
    size_t end = i + 1;
    while (end < elements.size() && fields.Section(elements[end]) == liq.MAPARTADO) ++end;
    AccumulateGroup(&elements[i], static_cast<int>(end - i), person, fields, liq);
    i = end;
  }
}

}  // namespace

bool F_ACUMRENT(const store::Record* group, int count, const store::Record* person,
                Liquidation& liq) {
  // A zero or negative count accumulates nothing and still returns true.
  if (count <= 0) return true;
  ElementFields fields;
  fields.Bind(group[0].schema());
  AccumulateGroup(group, count, person, fields, liq);
  return true;
}

bool F_REDCALRE(std::string_view declarants, const FamilyData& family, Liquidation& liq) {
  const int positions = static_cast<int>(declarants.size());
  Reset(positions, liq);
  // A declarant choice starting with '0' means common elements. Declarants 1 and 2 each read digit
  // 0's records at half share, so together those records count once.
  const bool common = family.MMENUDECLA().starts_with('0');
  const Decimal half = Decimal::FromCents(50);
  const Decimal whole = Decimal::FromInt(1);
  ElementFields fields;
  for (int p = 1; p <= positions; ++p) {
    const char c = declarants[p - 1];
    // Characters outside 1 to 9 leave their position empty. p is the 1-based position and d the
    // declarant digit, which may differ: in "13" declarant 3 takes position 2.
    if (c < '1' || c > '9') continue;
    const int d = c - '0';
    liq.M_POS = p;
    const store::Record* person = family.Declarant(d);
    if (common && (d == 1 || d == 2)) ReadDeclarant(family, 0, half, person, fields, liq);
    ReadDeclarant(family, d, whole, person, fields, liq);
  }
  // These steps run once, after all declarants, in this order.
  ComputeGeneralBase(liq);
  LimitPensionReductions(liq);
  ComputeSavingsBase(liq);
  TotalWithholdings(liq);
  DecideObligation(liq);
  MarkPages(liq);
  return true;
}

}  // namespace tribolex::calc
