#include "entry/cover_windows.h"

#include <array>

#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/field_routines.h"
#include "shell/windows.h"

namespace tribolex::entry {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Screen;

constexpr std::array<const char*, 17> kCommunities = {"1 ANDALUCIA",
                                                      "2 ARAGON",
                                                      "3 ASTURIAS",
                                                      "4 ILLES BALEARS",
                                                      "5 CANARIAS",
                                                      "6 CANTABRIA",
                                                      "7 CASTILLA-LA MANCHA",
                                                      "8 CASTILLA-LEON",
                                                      "9 CATALUÑA",
                                                      "10 EXTREMADURA",
                                                      "11 GALICIA",
                                                      "12 MADRID",
                                                      "13 REGION DE MURCIA",
                                                      "16 LA RIOJA",
                                                      "17 COMUNIDAD VALENCIANA",
                                                      "18 CIUDAD DE CEUTA",
                                                      "19 CIUDAD DE MELILLA"};

bool YearIn(Date d, int from, int to) { return d.year >= from && d.year <= to; }

}  // namespace

bool ValidCommunity(int code) { return (code >= 1 && code <= 13) || (code >= 16 && code <= 21); }

bool F_COMUNI(Screen& s, int x) {
  shell::F_ABRECUAD(s, 2, x, 24, x + 28, "TABLA DE COMUNIDADES");
  for (int i = 0; i < 9; ++i) s.Say(5 + i, x + 3, platform::Utf8ToCp850(kCommunities[i]));
  for (int i = 9; i < 17; ++i) s.Say(5 + i, x + 2, platform::Utf8ToCp850(kCommunities[i]));
  s.Blank(22, x + 1, 22, x + 27);
  s.Say(22, x + 2, "20 NO RESIDENTE(OBL.PERS)");
  s.Say(23, x + 2, "21 TRASLADO REDIDENCIA");
  if (x == 0) s.Say(23, 29, " Código Comunidad Autónoma : 1 a 13 y 16 a 20"_cp850);
  return true;
}

bool F_FAMILIAR(Screen& s, int kind) {
  shell::F_ABRECUAD(s, 7, 54, 22, 78, "RELACION FAMILIAR");
  const bool children = kind == 1;
  s.Say(11, 55, std::string("0 Hijo ") + (children ? "Menor" : " "));
  s.Say(12, 55, children ? " " : "1 Otros Descendientes");
  s.Say(13, 55, "2 Hijo Incapacitado");
  s.Say(14, 55, "  Judicialmente");
  s.Say(15, 55, "3 Hijo Conviviviendo");
  s.Say(16, 55, "  con padres no casados");
  s.Say(17, 55, "4 Hijo situación 2 y 3"_cp850);
  s.Say(18, 55, children ? " " : "5 Ascendiente");
  s.Say(19, 55, "6 Hijo Custo.comparti.");
  s.Blank(20, 55, 20, 77);
  s.Say(20, 55, "7 Hijo situación 2 y 6"_cp850);
  return true;
}

bool F_WEADIC(Screen& s, std::string_view text) {
  s.Blank(23, 37, 23, 77);
  s.Say(23, 39, text);
  return true;
}

bool F_ADICIO(Screen& s, MemberArrays& a, int member, std::string_view name,
              std::string_view relation) {
  if (s.LastKey() == platform::key::kEsc) return true;
  shell::F_ABRECUAD(s, 7, 36, 24, 78, " DATOS COMPLEMENTARIOS ");
  s.Say(10, 38, name, shell::Tone::kTitle);
  const bool person = member <= 8;  // declarant, spouse or child
  const bool dependant = member > 2;
  const bool adoption = dependant && relation != "5";
  const int i = member - 1;
  const int k = member - 3;  // adoption/death entry of a dependant
  const bool four = s.four_digit_years();
  s.set_four_digit_years(true);

  auto when = [&s](std::string_view utf8) {
    return [&s, text = platform::Utf8ToCp850(utf8)] { return F_WEADIC(s, text); };
  };
  // A validation that names what it accepts when it refuses.
  auto check = [&s](bool ok, std::string_view reason) {
    if (!ok) s.Refuse(reason);
    return ok;
  };
  if (person) {
    s.Say(12, 38, "Sexo . . . . . . . . . . . .");
    shell::F_GET(s, 12, 67, a.A_SEXO[i], "9", when("[1] Hombre /[2] Mujer"), [&a, i, check] {
      return check(a.A_SEXO[i] == "1" || a.A_SEXO[i] == "2", "Admitido: 1, 2");
    });
  }
  s.Say(13, 38, "Fecha de nacimiento  . . . .");
  shell::F_GET(s, 13, 67, a.A_NACI[i], "", when("De 1884 a 2017"), [&a, i, check] {
    return check(YearIn(a.A_NACI[i], 1884, 2017), "Año de 1884 a 2017");
  });
  int row = 14;
  if (dependant) {
    if (adoption) {
      s.Say(14, 38, "Fecha de adopción  . . . . ."_cp850);
      shell::F_GET(s, 14, 67, a.A_ADOP[k], "", when("De 1884 a 2017 o vacio"), [&a, k, check] {
        return check(a.A_ADOP[k].IsEmpty() || YearIn(a.A_ADOP[k], 1884, 2017),
                     "Año de 1884 a 2017 o vacío");
      });
    }
    s.Say(15, 38, "Fecha de fallecimiento . . .");
    shell::F_GET(s, 15, 67, a.A_FALL[k], "", when("De 01-01-2017 a 30-12-2017 o vacio"),
                 [&a, k, check] {
                   const Date d = a.A_FALL[k];
                   return check(d.IsEmpty() || (d >= Date{2017, 1, 1} && d <= Date{2017, 12, 30}),
                                "Fecha de 01-01-2017 a 30-12-2017 o vacía");
                 });
    row = 16;
  }
  if (person) {
    s.Say(row, 38, "Código País de residencia. ."_cp850);
    shell::F_GET(s, row, 67, a.A_PAIS[i], "!!!", when("Blanco o Código s/Manual IRPF"));
    s.Say(row + 1, 38, "Cambio de domicilio  . . . .");
    shell::F_GET(s, row + 1, 67, a.A_CAMB[i], "#", when("[+] Si"), [&a, i, check] {
      return check(a.A_CAMB[i] == " " || a.A_CAMB[i] == "+", "Admitido: en blanco, +");
    });
  }
  s.Read();
  s.set_four_digit_years(four);
  shell::F_CIERCUAD(s);
  return true;
}

}  // namespace tribolex::entry
