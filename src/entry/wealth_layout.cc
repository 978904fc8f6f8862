/*
 * Maps each stored wealth key to the fixed-width fields of its 70-character description, and
 * converts between that description and the list editor's per-field values. A table built once,
 * keyed by the two-character key padded with blanks, gives text fields, one-character code fields
 * and 10-character amount fields; a key missing from the table gets one 60-character text field.
 * SplitWealthText cuts the description into parallel `fields` and `amounts` vectors, one slot per
 * layout field. JoinWealthText writes them back over a copy of the item's text, so positions
 * outside every field survive.
 */
#include "entry/wealth_layout.h"

#include <map>

#include "store/record.h"

namespace tribolex::entry {
namespace {

using F = WealthFieldSpec;

// A text field, a one-character code and a 10-character amount.
F Text(int pos, int length, int col) { return {pos, length, col, false, "", ""}; }
// `valid` lists the characters accepted for the code, and `help` is shown on the message line
// while the field is edited.
F Code(int pos, int col, std::string_view valid, std::string_view help) {
  return {pos, 1, col, false, valid, help};
}
F Amount(int pos, int col) { return {pos, 10, col, true, "", ""}; }

constexpr std::string_view kOwnership = "[P] P.Dominio /[N] Nuda P. /[M] Multipropiedad /";
constexpr std::string_view kKind = "[U] Urbano / [R] Rústico ";

// A function-local static, so the table is built on the first call and then shared by every
// lookup.
const std::map<std::string, std::vector<F>, std::less<>>& Layouts() {
  static const std::map<std::string, std::vector<F>, std::less<>> layouts = {
      {"A ",
       {Code(1, 2, "PNM", kOwnership),
        Code(2, 4, "HVLO", "[H] Viv.Habitual /[V] Vivienda / [L] Local / [O] Otro "),
        Text(3, 20, 6), Text(23, 37, 27)}},
      {"B ",
       {Code(1, 2, "PNM", kOwnership), Text(2, 20, 4), Text(22, 11, 25), Text(33, 11, 37),
        Text(44, 6, 49), Text(50, 6, 57)}},
      {"C1", {Text(28, 6, 2), Text(34, 20, 10), Text(1, 27, 37)}},
      {"C2", {Text(28, 6, 2), Code(34, 10, "UR", kKind), Text(35, 20, 12), Text(1, 27, 37)}},
      {"C3", {Text(28, 6, 2), Code(34, 10, "UR", kKind), Text(35, 20, 12), Text(1, 27, 37)}},
      {"D ", {Text(1, 38, 2), Text(39, 20, 44)}},
      {"H ", {Text(1, 40, 2), Code(41, 49, "TV", "[T] Temporal / [V] Vitalicia "), Amount(42, 51)}},
      {"K ",
       {Code(1, 2, "UDO", "[U] Usufructo /[D] Der.aprovecha. /[O] Otros /"), Text(2, 20, 4),
        Text(22, 25, 25), Amount(47, 51)}},
  };
  return layouts;
}

// Normalises any key to exactly two characters: "A" becomes "A " and "C12" becomes "C1". Lookups
// therefore do not depend on the width the caller passes.
std::string Pad2(std::string_view clave) {
  std::string code(clave.substr(0, 2));
  code.resize(2, ' ');
  return code;
}

bool AllBlank(std::string_view text) { return text.find_first_not_of(' ') == text.npos; }

}  // namespace

const std::vector<WealthFieldSpec>& WealthLayout(std::string_view clave) {
  // Layout for keys absent from the table: the whole description as one field at column 2.
  static const std::vector<F> kDescription = {Text(1, 60, 2)};
  auto it = Layouts().find(Pad2(clave));
  return it == Layouts().end() ? kDescription : it->second;
}

bool WealthItem::Blank() const {
  // An item with no fields counts as blank. For layouts that start with a text field, `amounts[0]`
  // is always zero, so only the blanks of `fields[0]` decide.
  return fields.empty() || (AllBlank(fields[0]) && amounts[0].IsZero());
}

WealthItem SplitWealthText(std::string_view clave, std::string_view texto) {
  WealthItem item;
  // The text is forced to exactly 70 characters, so the `substr` at each layout position stays in
  // range.
  item.text = std::string(texto.substr(0, 70));
  item.text.resize(70, ' ');
  for (const F& f : WealthLayout(clave)) {
    const std::string piece =
        item.text.substr(static_cast<size_t>(f.pos - 1), static_cast<size_t>(f.length));
    if (f.amount) {
      item.fields.emplace_back();
      // An amount that does not parse becomes zero, which `JoinWealthText` later writes as blanks.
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
      // Zero is written as 10 blanks, and a formatting failure also gives blanks.
      piece = item.amounts[i].IsZero()
                  ? std::string(10, ' ')
                  : store::FormatNumeric(item.amounts[i], 10, 2).value_or(std::string(10, ' '));
    } else {
      piece = item.fields[i];
    }
    // Padding or cutting each piece to its field length keeps the text at 70 characters after
    // `replace`.
    piece.resize(static_cast<size_t>(f.length), ' ');
    text.replace(static_cast<size_t>(f.pos - 1), static_cast<size_t>(f.length), piece);
  }
  // For key "A ", position 60 (between its last field, which ends at 59, and the kept 61..70) is
  // always cleared.
  if (Pad2(clave) == "A ") text[59] = ' ';
  return AllBlank(text) ? "" : text;
}

}  // namespace tribolex::entry
