#include "shell/element_lists.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace tribolex::shell {
namespace {

using namespace tribolex::decimal_literals;

const std::string kSummaryText = "RESUMEN DE RESTANTES" + std::string(40, ' ');

// Where a table's schema keeps the fields the lists read: APARTADO, TEXTO
// and VALOR1..VALOR35 at 1..35 (-1 when the table lacks the field). Looked
// up once per schema rather than by name on every element.
struct FieldPositions {
  const store::Schema* schema = nullptr;
  int apartado = -1;
  int texto = -1;
  std::array<int, 36> valor{};

  void Resolve(const store::Schema& s) {
    if (schema == &s) return;
    schema = &s;
    apartado = s.IndexOf("APARTADO");
    texto = s.IndexOf("TEXTO");
    for (int f = 1; f <= 35; ++f)
      valor[static_cast<size_t>(f)] = s.IndexOf("VALOR" + std::to_string(f));
  }
  std::string Text(const store::Record& r, int index) const {
    return index < 0 ? std::string() : r.GetText(index);
  }
  // The element's value fields, decoded once: VALORf at f; 0 when missing.
  std::array<Decimal, 36> Values(const store::Record& r) const {
    std::array<Decimal, 36> v{};
    for (size_t f = 1; f <= 35; ++f) {
      if (valor[f] >= 0 && !Zero(r, valor[f])) v[f] = r.GetNumber(valor[f]);
    }
    return v;
  }
  // A field without a digit other than 0 (blank, "0.00") reads as zero
  // whatever else it holds; most value fields are so and need no decoding.
  static bool Zero(const store::Record& r, int index) {
    const store::FieldDef& field = r.schema().field(index);
    const std::string_view text = std::string_view(r.bytes()).substr(
        static_cast<size_t>(field.offset), static_cast<size_t>(field.length));
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
  }
};

template <typename ItemT>
Decimal V(const ItemT& r, int f) {
  return r.v[static_cast<size_t>(f)];
}

// Character n (1-based) of the element's TEXTO; blank past the end.
template <typename ItemT>
char C(const ItemT& r, int n) {
  return n >= 1 && static_cast<size_t>(n) <= r.texto.size() ? r.texto[static_cast<size_t>(n - 1)]
                                                            : ' ';
}

template <typename ItemT>
bool Any(const ItemT& r, std::initializer_list<int> fields) {
  for (int f : fields) {
    if (!V(r, f).IsZero()) return true;
  }
  return false;
}

bool In(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Section codes compared at their two characters ("A" is "A ").
std::string Code(std::string_view section) {
  std::string code(section.substr(0, 2));
  code.resize(2, ' ');
  return code;
}

bool OneOf(std::string_view section, std::initializer_list<const char*> codes) {
  const std::string code = Code(section);
  for (const char* c : codes) {
    if (code == c) return true;
  }
  return false;
}

// The item's APARTADO is one of the codes of `filter` (empty: any).
template <typename ItemT>
bool BySectionCodes(const ItemT& r, std::string_view filter) {
  if (filter.find_first_not_of(' ') == std::string_view::npos) return true;
  return filter.find(r.apartado) != std::string_view::npos;
}

// Value fields that hold counts, percentages or codes and are never halved;
// `code` is the section's two-character code.
bool KeptWhole(std::string_view code, bool visulin, int size, int f) {
  auto between = [f](int a, int b) { return f >= a && f <= b; };
  if (code == "D4") return f == 8 || f == 9 || f == 10 || f == 18;
  if (code == "D6") return !visulin && f == 1;
  if (code == "B ") {
    return !visulin && size > 1 && (f == 3 || between(5, 7) || f == 20 || f == 21);
  }
  if (code == "E2") return between(10, 13);
  if (code == "E3") return f == 10;
  if (code == "F4") return f == 9;
  if (code == "F3") return visulin ? between(17, 19) : between(17, 20);
  if (code == "J4") return !visulin && between(5, 18);
  if (code == "OD") return visulin && f == 24;
  return false;
}

}  // namespace

std::string ElementBuffers::Text(int p, int from, int len) const {
  std::string text = A_TEXTO[p];
  const size_t start = static_cast<size_t>(std::max(from, 1) - 1);
  text.resize(std::max(text.size(), start + static_cast<size_t>(len)), ' ');
  return text.substr(start, static_cast<size_t>(len));
}

ElementLists::ElementLists(const calc::FamilyData& family, std::string menudecla, bool digits)
    : menudecla_(std::move(menudecla)), digits_(digits) {
  // Second-index order (section code, declarant digit, record order),
  // settled on the records before decoding them so that sorting moves
  // pointers rather than decoded elements.
  struct Source {
    int declarant;
    std::string apartado;
    const store::Record* record;
  };
  std::vector<Source> order;
  FieldPositions at;
  for (int d = 0; d <= 9; ++d) {
    for (const store::Record& r : family.Elements(d)) {
      at.Resolve(r.schema());
      order.push_back({d, at.Text(r, at.apartado), &r});
    }
  }
  std::stable_sort(order.begin(), order.end(), [](const Source& a, const Source& b) {
    return a.apartado != b.apartado ? a.apartado < b.apartado : a.declarant < b.declarant;
  });
  items_.reserve(order.size());
  for (Source& s : order) {
    const store::Record& r = *s.record;
    at.Resolve(r.schema());
    items_.push_back({s.declarant, std::move(s.apartado), at.Text(r, at.texto), at.Values(r)});
  }
  Clear(9);
}

std::string ElementLists::ItemDigits(std::string_view declarants) const {
  std::string digits(declarants);
  const bool common = !menudecla_.empty() && menudecla_[0] == '0';
  if (common && (digits == "1" || digits == "2")) digits = "0" + digits;
  return digits;
}

std::vector<const ElementLists::Item*> ElementLists::Items(std::string_view digits,
                                                           std::string_view section) const {
  std::vector<const Item*> items;
  // The items are in section order: those of `section` follow one another.
  auto it =
      std::lower_bound(items_.begin(), items_.end(), section,
                       [](const Item& item, std::string_view s) { return item.apartado < s; });
  for (; it != items_.end() && it->apartado.starts_with(section); ++it) {
    const Item& item = *it;
    if (digits.find(static_cast<char>('0' + item.declarant)) == std::string_view::npos) continue;
    items.push_back(&item);
  }
  return items;
}

std::vector<const ElementLists::Item*> ElementLists::Selected(Routine routine,
                                                              std::string_view declarants,
                                                              std::string_view section, int size,
                                                              std::string_view filter,
                                                              std::string_view extra) const {
  const bool visulin = routine == Routine::kVisulin;
  const bool lists = routine != Routine::kPerDeclarant;
  const std::string code_text = Code(section);
  const std::string_view code = code_text;
  const std::string_view f = filter;
  auto passes = [&](const Item& r) {
    const char c31 = C(r, 31);
    if (code == "B " && visulin) {
      if (size <= 1) return BySectionCodes(r, filter);
      if (extra == "0") return V(r, 2) <= 0_d;
      if (extra == "1") return V(r, 2) >= 1_d;
      return true;
    }
    if (code == "B " && lists) {
      const Decimal v5 = V(r, 5);
      if (f == "1") return v5 != 0_d && v5 != 6_d && v5 != 7_d;
      if (f == "2") return !V(r, 6).IsZero();
      if (f == "3") return v5 == 4_d || v5 == 5_d || v5 == 6_d;
      if (f == "4") return v5 == 7_d;
      return true;
    }
    if (code == "D6" && visulin) return extra.size() == 1 && extra[0] == C(r, 37);
    if (code == "F1") {
      if (f == "1") return Any(r, {2, 3});
      if (f == "2") return Any(r, {4, 5});
      return true;
    }
    if (code == "F3" && !lists) return (f != "6" || c31 == '9') && !V(r, 15).IsZero();
    if (code == "F3") {
      const bool many = V(r, 19) >= 2_d;
      if (f == "1") return c31 == '0' && V(r, 19) <= 1_d;
      if (f == "2") return c31 != '0' && V(r, 19) <= 1_d;
      if (f == "3") return c31 == '0' && (!visulin || many);
      if (f == "4") return visulin ? !In(c31, "08") && many : !In(c31, "089");
      if (f == "5") return c31 == '8' && (!visulin || many);
      if (visulin) return true;
      if (f == "6") return c31 == '9';
      if (f == "7") return !V(r, 30).IsZero();
      if (f == "8") return c31 == 'D';
      return true;
    }
    if (code == "F4") {
      if (f == "1") return !V(r, 5).IsZero();
      if (f == "2") return !V(r, 6).IsZero();
      if (f == "3") return !V(r, 2).IsZero();
      if (f == "4") return Any(r, {3, 4});
      if (f == "5") return !V(r, 7).IsZero();
      return true;
    }
    if (code == "J4" && !visulin) {
      const bool amounts = Any(r, {1, 2});
      if (f == "1") return c31 == '4' && amounts;
      if (f == "2") return c31 == '5' && amounts;
      if (f == "3") return In(c31, "23") && amounts;
      if (f == "4") return c31 == '4' && !V(r, 3).IsZero();
      if (f == "5") return c31 == '5' && !V(r, 3).IsZero();
      return true;
    }
    if (code == "DC" && !visulin) {
      if (f == "1") return c31 != ' ';
      if (f == "2") return C(r, 32) != ' ';
      return true;
    }
    if (code == "C1" && !lists) return f != "1" || Any(r, {16, 17});
    if (code == "F2" && !lists) {
      if (f == "1") return Any(r, {12, 15, 16});
      if (f == "2") return Any(r, {19, 23});
      if (f == "3") return Any(r, {6, 25, 7, 17, 8, 9});
      return true;
    }
    return BySectionCodes(r, filter);
  };
  std::vector<const Item*> selected;
  for (const Item* item : Items(ItemDigits(declarants), section)) {
    if (passes(*item)) selected.push_back(item);
  }
  return selected;
}

std::string ElementLists::Owner(int declarant, bool single) const {
  if (declarant == 0) return digits_ ? "1" : "COMUN ";
  if (single || declarant == 1) return digits_ ? "2" : "DECLAR";
  if (declarant == 2) return digits_ ? "3" : "CONYUG";
  return digits_ ? std::to_string(declarant + 1) : "HIJO " + std::to_string(declarant - 2);
}

void ElementLists::Clear(int last_value_buffer) {
  for (int p = 1; p <= 9; ++p) {
    buf_.A_REGIM[p] = "  ";
    buf_.A_DECLA[p] = digits_ ? "0" : "      ";
    buf_.A_TEXTO[p].assign(60, ' ');  // keeps the text's storage
    if (p <= last_value_buffer) buf_.A_ELEM[p].Clear();
  }
}

void ElementLists::Place(int p, std::string owner, const Item& item) {
  buf_.A_REGIM[p] = item.apartado;
  buf_.A_DECLA[p] = std::move(owner);
  buf_.A_TEXTO[p] = item.texto;
}

void ElementLists::PlaceSummary(int p, std::string_view section) {
  buf_.A_REGIM[p] = "00";
  buf_.A_DECLA[p] = digits_ ? "0" : "RESUM.";
  buf_.A_TEXTO[p] = Code(section) == "A "
                        ? kSummaryText.substr(0, 31) + "RESUMEN DE RESTO" + std::string(13, ' ')
                        : kSummaryText;
}

namespace {

// Adds an item's value fields 1..last times the owner factor into a value
// buffer, each rounded to cents; the kept-whole fields are not halved. Which
// fields those are is settled once per list rather than for every item.
class ValueAdder {
 public:
  ValueAdder(std::string_view section, bool visulin, int size, int last) : last_(last) {
    const std::string code = Code(section);
    for (int f = 1; f <= last; ++f)
      whole_[static_cast<size_t>(f)] = KeptWhole(code, visulin, size, f);
  }

  template <typename ItemT>
  void Add(const ItemT& r, Decimal factor, calc::OneBased<Decimal, 35>& into) const {
    const bool halved = factor != 1_d;
    for (int f = 1; f <= last_; ++f) {
      const Decimal v = V(r, f);
      if (v.IsZero()) continue;  // adds nothing, halved or not
      if (whole_[static_cast<size_t>(f)]) {
        into[f] += v;
      } else {
        into[f] += Round2(halved ? v * factor : v);
      }
    }
  }

 private:
  int last_;
  std::array<bool, 36> whole_{};
};

Decimal Factor(int declarant, bool single) { return declarant == 0 && single ? 0.50_d : 1_d; }

}  // namespace

bool ElementLists::F_VISULIN(std::string_view declarants, std::string_view section, int size,
                             std::string_view filter, std::string_view extra) {
  Clear(6);
  size = std::clamp(size, 1, 9);
  const bool single = declarants.size() == 1;
  const std::string code = Code(section);
  const bool b_list = code == "B " && size > 1;
  int summary = 3;
  if (code == "A " || size == 6) summary = 6;
  if (b_list) summary = digits_ ? 6 : 4;
  const ValueAdder adder(section, true, size, 31);
  int n = 0;
  for (const Item* item : Selected(Routine::kVisulin, declarants, section, size, filter, extra)) {
    ++n;
    const Item& r = *item;
    if (n <= size) {
      Place(n, Owner(r.declarant, single), r);
    } else {
      PlaceSummary(size, section);
    }
    const bool own = n < size;
    if (own) buf_.A_ELEM[n].Clear();
    adder.Add(r, Factor(r.declarant, single), buf_.A_ELEM[own ? n : summary]);
  }
  if (b_list && n > size) buf_.A_ELEM[summary][4] = Decimal();
  return true;
}

bool ElementLists::F_IMPRLIN(std::string_view declarants, std::string_view section, int per_sheet,
                             std::string_view filter, int sheet) {
  Clear(9);
  per_sheet = std::clamp(per_sheet, 1, 8);
  const bool single = declarants.size() == 1;
  const bool after_row = OneOf(section, {"B ", "D1", "D2", "D4", "D5", "D6", "E2", "E3", "E5", "F1",
                                         "F3", "F4", "J4", "DC"});
  int summary = 3;
  if (OneOf(section,
            {"A ", "D1", "D2", "D4", "D5", "D6", "E2", "E3", "E5", "F3", "F4", "J4", "DC"})) {
    summary = 6;
  } else if (Code(section) == "F1" || (Code(section) == "B " && per_sheet > 1)) {
    summary = 9;
  }
  const int before = per_sheet * (sheet - 1);
  const ValueAdder adder(section, false, per_sheet, 35);
  int n = 0;
  for (const Item* item : Selected(Routine::kImprlin, declarants, section, per_sheet, filter, "")) {
    ++n;
    if (n <= before) continue;
    const Item& r = *item;
    const Decimal factor = Factor(r.declarant, single);
    if (n <= before + per_sheet) {
      const int p = n - before;
      Place(p, Owner(r.declarant, single), r);
      if (p <= 7) adder.Add(r, factor, buf_.A_ELEM[p]);
    } else {
      PlaceSummary(after_row ? per_sheet + 1 : per_sheet, section);
      adder.Add(r, factor, buf_.A_ELEM[summary]);
    }
  }
  return true;
}

int ElementLists::F_CONTAELE(std::string_view declarants, std::string_view section, int per_sheet,
                             std::string_view filter) const {
  const int count = static_cast<int>(
      Selected(Routine::kImprlin, declarants, section, per_sheet, filter, "").size());
  per_sheet = std::max(per_sheet, 1);
  return (count + per_sheet - 1) / per_sheet;
}

bool ElementLists::F_IMPRDEC(std::string_view declarants, std::string_view section, int per_sheet,
                             std::string_view filter, int sheet) {
  Clear(9);
  per_sheet = std::max(per_sheet, 1);
  const bool single = declarants.size() == 1;
  const int before = per_sheet * (sheet - 1);
  const ValueAdder adder(section, false, per_sheet, 35);
  int k = 0;
  for (size_t i = 0; i < declarants.size(); ++i) {
    const char d = declarants[i];
    if (i == 0 && d == '0') continue;  // the couple's digit
    const std::vector<const Item*> items =
        Selected(Routine::kPerDeclarant, std::string(1, d), section, per_sheet, filter, "");
    if (items.empty()) continue;
    ++k;
    if (k <= before || k > before + per_sheet) continue;
    const int q = k - before;
    buf_.A_REGIM[q] = Code(section);
    buf_.A_DECLA[q] = Owner(d - '0', single);
    buf_.A_TEXTO[q] = items.back()->texto;
    if (q > 7) continue;
    for (const Item* item : items) {
      adder.Add(*item, item->declarant == 0 ? 0.50_d : 1_d, buf_.A_ELEM[q]);
    }
  }
  return true;
}

int ElementLists::F_CONTADEC(std::string_view declarants, std::string_view section, int per_sheet,
                             std::string_view filter) const {
  int count = 0;
  for (size_t i = 0; i < declarants.size(); ++i) {
    if (i == 0 && declarants[i] == '0') continue;
    const std::string d(1, declarants[i]);
    if (!Selected(Routine::kPerDeclarant, d, section, per_sheet, filter, "").empty()) ++count;
  }
  per_sheet = std::max(per_sheet, 1);
  return (count + per_sheet - 1) / per_sheet;
}

Decimal F_BAS_DE(Decimal base, Decimal deduction, Decimal rate) {
  if (Round2(base * rate) == deduction || rate.IsZero()) return base;
  return Round2(deduction / rate);
}

}  // namespace tribolex::shell
