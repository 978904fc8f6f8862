#include "entry/wealth_layout.h"

#include <map>

#include "store/record.h"

namespace tribolex::entry {
namespace {

using F = WealthFieldSpec;

const std::map<std::string, std::vector<F>, std::less<>>& Layouts() {
  static const std::map<std::string, std::vector<F>, std::less<>> layouts = {
      {"A ",
       {{1, 1, 2, false, "PNM", "[P] P.Dominio /[N] Nuda P. /[M] Multipropiedad /"},
        {2, 1, 4, false, "HVLO", "[H] Viv.Habitual /[V] Vivienda / [L] Local / [O] Otro "},
        {3, 20, 6},
        {23, 37, 27}}},
      {"B ",
       {{1, 1, 2, false, "PNM", "[P] P.Dominio /[N] Nuda P. /[M] Multipropiedad /"},
        {2, 20, 4},
        {22, 11, 25},
        {33, 11, 37},
        {44, 6, 49},
        {50, 6, 57}}},
      {"C1", {{28, 6, 2}, {34, 20, 10}, {1, 27, 37}}},
      {"C2",
       {{28, 6, 2},
        {34, 1, 10, false, "UR", "[U] Urbano / [R] Rústico "},
        {35, 20, 12},
        {1, 27, 37}}},
      {"C3",
       {{28, 6, 2},
        {34, 1, 10, false, "UR", "[U] Urbano / [R] Rústico "},
        {35, 20, 12},
        {1, 27, 37}}},
      {"D ", {{1, 38, 2}, {39, 20, 44}}},
      {"H ",
       {{1, 40, 2}, {41, 1, 49, false, "TV", "[T] Temporal / [V] Vitalicia "}, {42, 10, 51, true}}},
      {"K ",
       {{1, 1, 2, false, "UDO", "[U] Usufructo /[D] Der.aprovecha. /[O] Otros /"},
        {2, 20, 4},
        {22, 25, 25},
        {47, 10, 51, true}}},
  };
  return layouts;
}

std::string Pad2(std::string_view clave) {
  std::string code(clave.substr(0, 2));
  code.resize(2, ' ');
  return code;
}

bool AllBlank(std::string_view text) { return text.find_first_not_of(' ') == text.npos; }

}  // namespace

const std::vector<WealthFieldSpec>& WealthLayout(std::string_view clave) {
  static const std::vector<F> kDescription = {{1, 60, 2}};
  auto it = Layouts().find(Pad2(clave));
  return it == Layouts().end() ? kDescription : it->second;
}

bool WealthItem::Blank() const {
  return fields.empty() || (AllBlank(fields[0]) && amounts[0].IsZero());
}

WealthItem SplitWealthText(std::string_view clave, std::string_view texto) {
  WealthItem item;
  item.text = std::string(texto.substr(0, 70));
  item.text.resize(70, ' ');
  for (const F& f : WealthLayout(clave)) {
    const std::string piece =
        item.text.substr(static_cast<size_t>(f.pos - 1), static_cast<size_t>(f.length));
    if (f.amount) {
      item.fields.emplace_back();
      item.amounts.push_back(Decimal::Parse(piece).value_or(Decimal()));
    } else {
      item.fields.push_back(piece);
      item.amounts.emplace_back();
    }
  }
  return item;
}

std::string JoinWealthText(std::string_view clave, const WealthItem& item) {
  if (item.Blank()) return "";
  std::string text = item.text;
  text.resize(70, ' ');
  const std::vector<F>& layout = WealthLayout(clave);
  for (size_t i = 0; i < layout.size() && i < item.fields.size(); ++i) {
    const F& f = layout[i];
    std::string piece;
    if (f.amount) {
      piece = item.amounts[i].IsZero()
                  ? std::string(10, ' ')
                  : store::FormatNumeric(item.amounts[i], 10, 2).value_or(std::string(10, ' '));
    } else {
      piece = item.fields[i];
    }
    piece.resize(static_cast<size_t>(f.length), ' ');
    text.replace(static_cast<size_t>(f.pos - 1), static_cast<size_t>(f.length), piece);
  }
  if (Pad2(clave) == "A ") text[59] = ' ';
  return AllBlank(text) ? "" : text;
}

}  // namespace tribolex::entry
