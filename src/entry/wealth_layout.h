#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/decimal.h"

namespace tribolex::entry {

// How the description TEXTO of a wealth item of one stored key splits into
// the fields of the list editor.
struct WealthFieldSpec {
  int pos = 1;             // first position in TEXTO (1-based)
  int length = 1;          // characters (10 for an amount)
  int col = 2;             // column in the list row
  bool amount = false;     // a 10-character number, blank when 0
  std::string_view valid;  // one-character codes accepted ("" any text)
  std::string_view help;   // help shown while the field is edited
};

// The fields of stored key `clave` in the order they are edited: the first
// one (at column 2) decides whether the item exists. Positions of TEXTO
// outside every field are kept as they are ("A " keeps its NIF at 61..70).
const std::vector<WealthFieldSpec>& WealthLayout(std::string_view clave);

// One item of the list editor.
struct WealthItem {
  uint32_t recno = 0;  // 0: a new row
  std::string text = std::string(70, ' ');
  std::vector<std::string> fields;  // text fields (amount fields empty)
  std::vector<Decimal> amounts;     // amount fields (text fields 0)
  Decimal VALOR;
  Decimal VALORANT;
  int ELEMENTO = 0;
  std::string APARTADO = "  ";

  bool Blank() const;  // the first field is empty
};

// Splits TEXTO into the item's fields (F_BUSCAPAT).
WealthItem SplitWealthText(std::string_view clave, std::string_view texto);

// Rebuilds TEXTO from the fields in layout order (F_TRASPASA): amounts as
// 10-character numbers (10 blanks when 0), the kept positions unchanged.
// Empty when the item is blank or the rebuilt text is all blanks.
std::string JoinWealthText(std::string_view clave, const WealthItem& item);

}  // namespace tribolex::entry
