#pragma once

#include <string>
#include <string_view>

namespace tribolex::calc {

// The wealth keys. Items are stored with the older codes (CLAVE); the
// screens show the letters of the 2017 form. A_LIQUIPAT slot n belongs to
// the stored key at characters 2n-1..2n of kWealthKeys.
inline constexpr std::string_view kWealthKeys = "A B C1C2C3D E1E2F1F2F3F4F5G H I J K L M N O DEF6";
inline constexpr int kWealthSlots = 24;

// The screen codes the wealth menu and the link form accept, in menu order.
inline constexpr std::string_view kWealthScreenKeys =
    "A B C1C2D E F1F2G1G2G3G4H1H2I J K L M N O P Q DE";

// A_LIQUIPAT slot (1..24) of a stored key ("A ", "C1", ...), 0 when the key
// is not a wealth key (blank, "BA", "FA", "FB", ...).
int WealthSlot(std::string_view stored);

// Screen code to stored code (F_ADAPPA) and back (F_DEVUPA); a code not
// in the table is returned unchanged. Both take and give two characters
// ("D " <-> "C3", "E " <-> "D ").
std::string F_ADAPPA(std::string_view screen);
std::string F_DEVUPA(std::string_view stored);

// Key titles by stored key (F_TITULPAT): line 1 the title ("A.- BIENES
// INMUEBLES DE NATURALEZA URBANA"), 2 the column heading of the list
// ("DESCRIPCION", or blank), 3 the form box ("01", "A "). Blank for a key
// not in the table or another line number.
std::string F_TITULPAT(std::string_view stored, int line);

// The key of the key's screen texts in RENTEXTO ("a ", "c1", "e ", ...),
// blank for a key not in the table.
std::string WealthTextKey(std::string_view stored);

}  // namespace tribolex::calc
