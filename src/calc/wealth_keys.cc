/*
 * Converts wealth keys between the codes the screens show and the codes items are stored with, and
 * gives each stored key's title, list heading, form box and text key, all from one constant table
 * in menu order. Every lookup first pads its argument to two characters, so "A" and "A " match the
 * same row. The two conversions hand back the padded input when no row matches, while the title
 * and text-key lookups return blank. WealthSlot searches kWealthKeys instead, whose order is not
 * the table's: "F6" is its last slot.
 */
#include "calc/wealth_keys.h"

#include <array>

namespace tribolex::calc {
namespace {

// One row per key: the screen code, the stored code, the title, the list's column heading (blank
// for some keys), the form box and the RENTEXTO text key, which several rows share.
struct KeyRow {
  std::string_view screen, stored, title, heading, box, text_key;
};

// Screen order (the order of the wealth menu).
constexpr std::array<KeyRow, 24> kKeys = {{
    {"A ", "A ", "A.- BIENES INMUEBLES DE NATURALEZA URBANA", "", "01", "a "},
    {"B ", "B ", "B.- BIENES INMUEBLES DE NATURALEZA RUSTICA", "", "02", "b "},
    {"C1", "C1", "C1.- BIENES AFECTOS ACTIV. EMPRES. PROFES. NO EXENTOS", "", "A ", "c1"},
    {"C2", "C2", "C2.- INMUEBLES AFECTOS ACTIV. EMPRES. PROFES. NO EXENTOS", "", "B ", "c "},
    {"D ", "C3", "D.- BIENES AFECTOS ACTIV. EMPRES. PROFES. EXENTOS", "", "04", "c "},
    {"E ", "D ", "E.- CUENTAS CORRIENTES, AHORRO Y PLAZO", "", "05", "d "},
    {"F1", "E1", "F1.- DEUDA PUBLICA,OBLIGA.,BONOS Y TITULOS NEGOCIABLES", "DESCRIPCION", "06",
     "e "},
    {"F2", "E2", "F2.- CERTIF.DEPOSITO,PAGARES Y TITULOS NO NEGOCIABLES", "DESCRIPCION", "07",
     "e "},
    {"G1", "F1", "G1.- PARTICIP. EN SOCIEDADES Y FONDOS INVERS. NEGOCIABLES", "DESCRIPCION", "08",
     "e "},
    {"G2", "F2", "G2.- PARTICIPACIONES EN OTRAS ENTIDADES NEGOCIABLES", "DESCRIPCION", "09", "e "},
    {"G3", "F3", "G3.- PARTICIP. SOCIEDADES Y FONDOS INVERS. NO NEGOCIABLES", "DESCRIPCION", "10",
     "e "},
    {"G4", "F4", "G4.- PARTICIPACIONES EN OTRAS ENTIDADES NO NEGOCIABLES", "DESCRIPCION", "11",
     "e "},
    {"H1", "F6", "H1.- PARTICIP. EN OTRAS ENTIDADES NEGOCIABLES EXENTAS", "DESCRIPCION", "12",
     "e "},
    {"H2", "F5", "H2.- PARTICIP. EN OTRAS ENTIDADES NO NEGOCIABLES EXENTAS", "DESCRIPCION", "13",
     "e "},
    {"I ", "G ", "I.- SEGUROS DE VIDA", "ENTIDAD ASEGURADORA", "14", "e "},
    {"J ", "H ", "J.- RENTAS TEMPORALES O VITALICIAS", "ENTIDAD PAGADORA", "15", "h "},
    {"K ", "I ", "K.- JOYAS,PIELES,VEHICULOS,EMBARCACIONES Y AERONAVES", "DESCRIPCION", "16", "e "},
    {"L ", "J ", "L.- OBJETOS DE ARTE Y ANTIGÜEDADES", "DESCRIPCION", "17", "e "},
    {"M ", "K ", "M.- DERECHOS REALES DE USO Y DISFRUTE", "", "18", "k "},
    {"N ", "L ", "N.- CONCESIONES ADMINISTRATIVAS", "DESCRIPCION", "19", "e "},
    {"O ", "M ", "O.- DERECHOS DE PROPIEDAD INTELECTUAL E INDUSTRIAL", "DESCRIPCION", "20", "e "},
    {"P ", "N ", "P.- OPCIONES CONTRACTUALES", "DESCRIPCION", "21", "e "},
    {"Q ", "O ", "Q.- DEMAS BIENES Y DERECHOS", "DESCRIPCION", "22", "e "},
    {"DE", "DE", "DE.- DEUDAS", "DESCRIPCION", "24", "e "},
}};

// Cuts to two characters and pads with spaces: "A" gives "A ", "" gives "  ", "ABC" gives "AB".
std::string Pad2(std::string_view code) {
  std::string out(code.substr(0, 2));
  out.resize(2, ' ');
  return out;
}

// Linear scan of the 24 rows; the stored codes are all distinct, so at most one row matches. Null
// when none does.
const KeyRow* ByStored(std::string_view stored) {
  const std::string code = Pad2(stored);
  for (const KeyRow& row : kKeys) {
    if (row.stored == code) return &row;
  }
  return nullptr;
}

}  // namespace

// Slot n is the pair at offsets 2(n-1)..2n-1: "C3" is the fifth pair, so slot 5. No pair is blank,
// so the blank check only ends the search early.
int WealthSlot(std::string_view stored) {
  const std::string code = Pad2(stored);
  if (code == "  ") return 0;
  for (int slot = 1; slot <= kWealthSlots; ++slot) {
    if (kWealthKeys.substr(2 * (slot - 1), 2) == code) return slot;
  }
  return 0;
}

// For example "D" pads to "D " and gives "C3", and "E " gives "D ".
std::string F_ADAPPA(std::string_view screen) {
  const std::string code = Pad2(screen);
  for (const KeyRow& row : kKeys) {
    if (row.screen == code) return std::string(row.stored);
  }
  return code;
}

// The inverse through the stored column: "C3" gives "D ".
std::string F_DEVUPA(std::string_view stored) {
  const KeyRow* row = ByStored(stored);
  return row ? std::string(row->screen) : Pad2(stored);
}

std::string F_TITULPAT(std::string_view stored, int line) {
  const KeyRow* row = ByStored(stored);
  if (row == nullptr) return "";
  switch (line) {
    case 1:
      return std::string(row->title);
    case 2:
      return std::string(row->heading);
    case 3:
      return std::string(row->box);
    default:
      return "";
  }
}

// Keys that share a text key, such as the "e " rows, share their screen texts.
std::string WealthTextKey(std::string_view stored) {
  const KeyRow* row = ByStored(stored);
  return row ? std::string(row->text_key) : "";
}

}  // namespace tribolex::calc
