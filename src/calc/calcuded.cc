#include "calc/calcuded.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/deductions.h"
#include "calc/liquidable_bases.h"
#include "calc/minimums.h"
#include "calc/scales.h"

namespace tribolex::calc {
namespace {

using namespace decimal_literals;

const Decimal kZero;

// The slots this half of the liquidation computes afresh. The copies 203 to
// 207 and 209 of the pending earlier-year items stay as the bases left them.
void Clear(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  auto clear = [&](int from, int to) {
    for (int k = from; k <= to; ++k) s[k] = kZero;
  };
  for (auto [from, to] : std::initializer_list<std::array<int, 2>>{
           {1, 7},     {166, 167}, {40, 49},   {50, 78},   {32, 32},   {88, 88},
           {105, 105}, {112, 112}, {121, 122}, {124, 124}, {126, 126}, {172, 173},
           {176, 176}, {153, 153}, {115, 117}, {135, 144}, {155, 159}, {168, 170},
           {179, 181}, {198, 202}, {208, 208}, {210, 219}}) {
    clear(from, to);
  }
  liq.A_DED_SDO.Clear();
  liq.A_DED_APL.Clear();
  liq.A_OD_BASE.Clear();
  liq.A_DC.Clear();
}

// The value fields of the declaration records, located once per schema.
class ElementFields {
 public:
  static constexpr int kValues = 70;

  explicit ElementFields(const store::Schema& schema) : schema_(&schema) {
    for (int n = 1; n <= kValues; ++n) index_[n] = schema.IndexOf("VALOR" + std::to_string(n));
    text_ = schema.IndexOf("TEXTO");
    apartado_ = schema.IndexOf("APARTADO");
  }
  const store::Schema* schema() const { return schema_; }
  Decimal V(const store::Record& r, int n) const {
    return index_[n] < 0 ? kZero : r.GetNumber(index_[n]);
  }
  std::string Section(const store::Record& r) const {
    return apartado_ < 0 ? std::string() : r.GetText(apartado_);
  }
  // Character at `pos` (1-based) of TEXTO; blank beyond it.
  char TextAt(const store::Record& r, size_t pos) const {
    if (text_ < 0) return ' ';
    const std::string text = r.GetText(text_);
    return pos <= text.size() ? text[pos - 1] : ' ';
  }

 private:
  const store::Schema* schema_;
  std::array<int, kValues + 1> index_{};
  int text_ = -1;
  int apartado_ = -1;
};

bool IsDisabled(const std::string& dis) { return dis == "1" || dis == "2" || dis == "3"; }

// One pass over a declarant's elements at one share.
class SectionReader {
 public:
  SectionReader(const std::vector<store::Record>& elements, const ElementFields& fields,
                Decimal share, const store::Record* person, Liquidation& liq)
      : elements_(elements), f_(fields), share_(share), person_(person), liq_(liq) {
    sections_.reserve(elements.size());
    for (const store::Record& r : elements) sections_.push_back(f_.Section(r));
  }

  void ReadAll() {
    Employment();
    Each("C1", [&](const store::Record& r) { S(168) += RV(r, 25); });
    Each("E4", [&](const store::Record& r) { S(112) += RV(r, 2); });
    Each("J2", [&](const store::Record& r) { S(32) += R(V(r, 1) + V(r, 2)); });
    Each("J4", [&](const store::Record& r) { FamilyDeduction(r); });
    Each("M4", [&](const store::Record& r) {
      S(158) += R(V(r, 50) + V(r, 51));
      for (int k = 1; k <= 63; ++k) liq_.A_DED_SDO[k] += RV(r, k + 2);
      liq_.A_DED_SDO[64] += RV(r, 1);
      liq_.A_DED_SDO[65] += RV(r, 2);
      for (int k = 66; k <= 70; ++k) liq_.A_DED_SDO[k] += RV(r, k);
    });
    Each("M5", [&](const store::Record& r) {
      int k = 71;
      for (int n : {1, 2, 4, 3, 5, 6, 7}) liq_.A_DED_SDO[k++] += RV(r, n);
    });
    Each("DA", [&](const store::Record& r) {
      // Up to 27 amount lines (Valencia's form has them all).
      for (int k = 1; k <= 27; ++k) liq_.A_OD_BASE[16 + k] += RV(r, k);
    });
    Each("OD", [&](const store::Record& r) {
      for (int k : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13}) liq_.A_OD_BASE[k] += RV(r, k);
      if (V(r, 27) == 40_d) liq_.A_OD_BASE[14] = 40_d;
      if (V(r, 28) == 35_d) liq_.A_OD_BASE[15] = 35_d;
    });
    Each("DC", [&](const store::Record& r) {
      for (int k = 1; k <= 30; ++k) liq_.A_DC[k] += RV(r, k);
    });
  }

 private:
  Decimal& S(int slot) { return liq_.A_LIQUI[slot]; }
  Decimal V(const store::Record& r, int n) const { return f_.V(r, n); }
  Decimal R(Decimal x) const { return x.IsZero() ? kZero : Round2(x * share_); }
  Decimal RV(const store::Record& r, int n) const { return R(V(r, n)); }

  template <typename F>
  void Each(const char* section, F&& f) {
    for (size_t i = 0; i < elements_.size(); ++i) {
      if (sections_[i] == section) f(elements_[i]);
    }
  }

  // The employment slots and the net incomes that qualify for the mobility
  // and the disabled-worker increases (the last qualifying record counts).
  void Employment() {
    const std::string dis = person_ == nullptr ? std::string() : person_->GetTrimmed("DECLADIS");
    Decimal mobility, disabled;
    Each("A ", [&](const store::Record& r) {
      S(1) += RV(r, 4);
      S(2) += RV(r, 5);
      S(3) += RV(r, 6);
      S(167) += RV(r, 18);
      S(166) += RV(r, 17);
      S(4) += RV(r, 9);
      S(5) += R(V(r, 10) + V(r, 11) + V(r, 12) + V(r, 13));
      const Decimal net = R(V(r, 4) + V(r, 5) + V(r, 6) + V(r, 18) + V(r, 17) - V(r, 9) - V(r, 10) -
                            V(r, 11) - V(r, 12) - V(r, 13));
      if (RV(r, 15) > kZero) mobility = net;
      if (f_.TextAt(r, 31) == ' ' && IsDisabled(dis)) disabled = net;
    });
    S(156) += Max(mobility, kZero);
    S(47) += Max(disabled, kZero);
    if (disabled > kZero) liq_.M_ASISMAX = Max(liq_.M_ASISMAX, dis == "1" ? 3500_d : 7750_d);
  }

  // J4 by its deduction key: maternity, large family, disabled descendant
  // or ascendant.
  void FamilyDeduction(const store::Record& r) {
    switch (f_.TextAt(r, 31)) {
      case '1':
        S(155) += RV(r, 1);
        S(159) += RV(r, 2);
        break;
      case '2':
      case '3':
        S(214) += RV(r, 1);
        S(215) += RV(r, 2);
        break;
      case '4':
        S(210) += RV(r, 1);
        S(211) += RV(r, 2);
        S(218) += RV(r, 3);
        break;
      case '5':
        S(212) += RV(r, 1);
        S(213) += RV(r, 2);
        S(219) += RV(r, 3);
        break;
      case '6':
        S(216) += RV(r, 1);
        S(217) += RV(r, 2);
        break;
    }
  }

  const std::vector<store::Record>& elements_;
  const ElementFields& f_;
  Decimal share_;
  const store::Record* person_;
  Liquidation& liq_;
  std::vector<std::string> sections_;  // APARTADO of each element
};

// The same declarant loop as the accumulation: the couple's common elements
// at half for declarants 1 and 2, then each declarant's own at 1.
void ReadSections(std::string_view declarants, const FamilyData& family, Liquidation& liq) {
  const bool common = family.MMENUDECLA().starts_with('0');
  std::optional<ElementFields> fields;  // located once per schema
  auto pass = [&](int digit, Decimal share, const store::Record* person) {
    const std::vector<store::Record>& elements = family.Elements(digit);
    if (elements.empty()) return;
    if (!fields || fields->schema() != &elements.front().schema()) {
      fields.emplace(elements.front().schema());
    }
    SectionReader(elements, *fields, share, person, liq).ReadAll();
  };
  for (char c : declarants) {
    if (c < '1' || c > '9') continue;
    const int d = c - '0';
    const store::Record* person = family.Declarant(d);
    if (common && (d == 1 || d == 2)) pass(0, 0.50_d, person);
    pass(d, 1_d, person);
  }
}

// The family's community, or the spouse's for the spouse's own return; a
// spouse record with community 0 has none of its own and takes the family's.
int Community(std::string_view declarants, const FamilyData& family) {
  auto code = [](const store::Record* r) {
    return r == nullptr ? 0 : static_cast<int>(r->GetNumber("COMUNIDAD").IntegerPart());
  };
  const int spouse = declarants == "2" ? code(family.Declarant(2)) : 0;
  return spouse != 0 ? spouse : code(family.Header());
}

// Values stored on the record when the returns were last finished.
void StoredResults(const store::Record* current, Liquidation& liq) {
  auto get = [&](const char* name) {
    return current == nullptr ? kZero : current->GetNumber(name);
  };
  liq.MREDULIM = get("REDULIM");
  liq.MREDULIQ = get("REDULIQ");
  liq.A_LIQUI[37] = get("BASEESP");
  liq.A_LIQUI[87] = get("RETENCION");
  liq.A_LIQUI[24] = Max(get("ANUHIJOS"), kZero);
}

}  // namespace

bool F_CALCUDED(std::string_view declarants, const FamilyData& family, Liquidation& liq,
                std::string_view mode) {
  Clear(liq);
  liq.MCOMUNIDAD = Community(declarants, family);
  const bool joint = liq.MPOS > liq.MMAX;
  ReadSections(declarants, family, liq);

  const int declarant = declarants.empty() ? 0 : declarants.front() - '0';
  const store::Record* current = joint ? family.Header() : family.Declarant(declarant);
  if (current != nullptr) ComputeMinimums(family, *current, joint, declarant, liq);

  StoredResults(current, liq);
  const Decimal stored_bases =
      current == nullptr ? kZero : current->GetNumber("BASEGEN") + current->GetNumber("BASEESP");
  ReduceEmploymentIncome(stored_bases, liq);
  OffsetNegativeGeneralBalances(liq);
  ApplyBaseReductions(mode == "SI", liq);
  AbsorbMinimums(liq);
  HomeRentDeduction(liq);
  liq.A_LIQUI[61] = kZero;  // no section supplies a base for works in the dwelling
  liq.A_LIQUI[105] = liq.A_DC[9];

  F_CUOTAGEN(liq);
  ComputeDeductionsAndResult(liq);
  return true;
}

}  // namespace tribolex::calc
