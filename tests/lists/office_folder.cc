/*
 * Builds a test office folder of made-up families. OfficeFamilyJson turns a family number into a
 * JSON document with a header record, one record per person and one wage element per person, with
 * states chosen by number % 10. BuildOffice installs the shipped files and the templates into a
 * directory, then imports families 1..n through that JSON. The same number always yields the same
 * document.
 */
#include "lists/office_folder.h"

#include <stdexcept>
#include <vector>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "shipped/shipped_files.h"

namespace tribolex::lists::testing {
namespace {

const char* const kSurnames[] = {
    "ABAD",     "BLANCO",  "CANO",      "DURAN",  "ESTEBAN", "FUENTES", "GALLEGO", "HERRERO",
    "IGLESIAS", "JIMENEZ", "LOZANO",    "MARIN",  "NIETO",   "ORTEGA",  "PASCUAL", "QUINTANA",
    "RAMOS",    "SANZ",    "TORRES",    "UBEDA",  "VALERO",  "ZAMORA",  "ARIAS",   "BRAVO",
    "CRESPO",   "DIEZ",    "ESCRIBANO", "FERRER", "GIL",     "HIDALGO", "MUÑOZ",   "PEÑA"};
const char* const kNames[] = {"ANA",  "JOSE",  "LUCIA", "PEDRO",  "MARTA",
                              "JUAN", "ELENA", "LUIS",  "CARMEN", "RAUL"};

// Picks two surnames with different multipliers so that consecutive numbers do not sort together;
// for number 1 and who 1, (7+3)%32=10 gives LOZANO, (11+1)%32=12 gives NIETO and (1+1)%10 gives
// LUCIA, so the result is "LOZANO NIETO, LUCIA".
std::string Name(int number, int who) {
  const int n = static_cast<int>(std::size(kSurnames));
  return std::string(kSurnames[(number * 7 + who * 3) % n]) + " " +
         kSurnames[(number * 11 + who) % n] + ", " + kNames[(number + who) % 10];
}

// Gives eight digits for small non-negative inputs, preceded by a space and followed by the letter
// that digits % 23 selects; for number 1 and who 1, 10001106 % 23 = 16 picks Q, giving "
// 10001106Q".
std::string Nif(int number, int who) {
  const long digits = 10000000L + number * 1009L + who * 97L;
  return " " + std::to_string(digits) + "TRWAGMYFPDXBNJZSQVHLCKE"[digits % 23];
}

// One person record; the defaults are the values used unless the family's kind overrides them.
struct Person {
  int declanum;
  std::string renimpres = "- ";
  std::string tipdeclar = "O";
};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string OfficeFamilyJson(int number) {
  const int kind = number % 10;
  std::string eledeclar = " ", renimpres = "- ", tipdeclar = "O", patimpres = "0 ";
  // Declarant 1 is always present; the couple and the child are appended after the switch, so
  // people[0] stays declarant 1.
  std::vector<Person> people = {{1}};
  bool couple = false, child = false;
  switch (kind) {
    case 0:
      eledeclar = "0";
      break;
    case 1:
      patimpres = "  ";
      break;
    case 2:
      couple = true;
      break;
    case 3:
      eledeclar = "I";
      patimpres = "- ";
      break;
    case 4:
      eledeclar = "I";
      people[0].renimpres = "+O";
      renimpres = "+O";
      break;
    case 5:
      eledeclar = "S";
      couple = true;
      // Only numbers 5, 25, 45 and so on add a child; 15, 35 and so on stay without one.
      child = number % 20 == 5;
      people[0].renimpres = "+O";
      break;
    case 6:
      eledeclar = "C";
      couple = true;
      break;
    case 7:
      eledeclar = "C";
      couple = true;
      renimpres = "+O";
      break;
    case 8:
      eledeclar = "I";
      tipdeclar = "S";
      people[0].tipdeclar = "S";
      break;
    case 9:
      renimpres = " 3";
      break;
  }
  if (couple) people.push_back({2});
  if (child) people.push_back({3});
  // Kinds 3, 4 and 8 copy the family's TIPDECLAR onto declarant 1; of these, only kind 8 changes
  // it from "O".
  if (kind == 4 || kind == 3 || kind == 8) people[0].tipdeclar = tipdeclar;

  // Person 2 gets sex "2" and person 3 is born in 1999; everyone else gets sex "1" and 1970.
  auto self = [&](int who) {
    return "\"DECLANOM\": " + Quote(Name(number, who)) +
           ", \"DECLADNI\": " + Quote(Nif(number, who)) +
           ", \"DECLACLA\": \"+\", \"DECLASEX\": \"" + (who == 2 ? "2" : "1") +
           "\", \"DECLANAC\": \"" + (who == 3 ? "1999" : "1970") + "-03-15\", \"COMUNIDAD\": 12";
  };
  std::string json = "{\"family\": " + std::to_string(number) + ", \"records\": [\n";
  // Record DECLANUM 0 is the family header carrying the family's states; the person records follow
  // it.
  json +=
      "{\"DECLANUM\": 0, \"ELEDECLAR\": " + Quote(eledeclar) +
      ", \"RENIMPRES\": " + Quote(renimpres) + ", \"TIPDECLAR\": " + Quote(tipdeclar) +
      ", \"PATIMPRES\": " + Quote(patimpres) +
      ", \"PERIODO\": \"2017-12-31\", \"DIAS\": 365, \"CONYUCLA\": " + Quote(couple ? "+" : "-") +
      ", " + self(1);
  if (child) {
    json += ", \"HIJO1CLA\": \"+\", \"HIJO1NOM\": " + Quote(Name(number, 3)) +
            ", \"HIJO1PAR\": \"HIJO\", \"HIJO1SEX\": \"1\", \"HIJO1FAM\": \"0\", "
            "\"HIJO1CON\": \"0\", \"HIJO1NAC\": \"1999-03-15\"";
  }
  json += "}";
  for (const Person& p : people) {
    json += ",\n{\"DECLANUM\": " + std::to_string(p.declanum) +
            ", \"RENIMPRES\": " + Quote(p.renimpres) + ", \"TIPDECLAR\": " + Quote(p.tipdeclar) +
            ", " + self(p.declanum) + "}";
  }
  json += "],\n\"elements\": [";
  // The first element has no leading comma; for number 4, VALOR4 of declarant 1 is
  // 12000+1000+1000=14000.
  for (size_t i = 0; i < people.size(); ++i) {
    const int d = people[i].declanum;
    json += std::string(i ? "," : "") + "\n{\"DECLANUM\": " + std::to_string(d) +
            ", \"APARTADO\": \"A \", \"ELEMENTO\": 1, \"TEXTO\": \"EMPRESA " +
            std::to_string(number) +
            " SL\", \"VALOR4\": " + std::to_string(12000 + number * 250 + d * 1000) +
            ", \"VALOR2\": " + std::to_string(1500 + number * 10) + "}";
  }
  // Amounts carried from earlier years or lost this year.
  auto gains = [&](int d, const std::string& values) {
    json += ",\n{\"DECLANUM\": " + std::to_string(d) +
            ", \"APARTADO\": \"F4\", \"ELEMENTO\": 1, \"TEXTO\": \"PENDIENTES\", " + values + "}";
  };
  // Only kinds 3, 5 and 6 get a pending-amounts element, and kind 5 attaches it to declarant 2.
  if (kind == 3) gains(1, "\"VALOR11\": 1500.00, \"VALOR23\": 50000.00");
  if (kind == 5) gains(2, "\"VALOR3\": 2000.00");
  if (kind == 6) gains(1, "\"VALOR27\": 60000.00");
  return json + "]}\n";
}

void BuildOffice(const std::filesystem::path& dir, int families) {
  std::filesystem::create_directories(dir);
  // Short-circuits, so the templates are installed only after the shipped files succeed.
  if (!shell::InstallShippedFiles(dir, shipped::ShippedFiles()).ok() ||
      !shell::InstallTemplates(dir).ok()) {
    throw std::runtime_error("cannot install " + dir.string());
  }
  for (int n = 1; n <= families; ++n) {
    Status s = shell::ImportFamilyJson(dir, OfficeFamilyJson(n));
    // Rebuilds the failing document so that the error shows exactly what was imported.
    if (!s.ok()) throw std::runtime_error(s.ToString() + "\n" + OfficeFamilyJson(n));
  }
}

}  // namespace tribolex::lists::testing
