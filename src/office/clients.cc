/*
 * Looks up LISTA17 records by family and declarant, builds a family header's two address lines and
 * asks a range of families on screen. DeclarantRecord is the shared lookup: ShowClient uses it to
 * name each family typed, and it leaves the list slot selected. AskClientRange asks the start
 * until ShowClient accepts it, or only once when a missing start may stand. It then asks the end
 * until it is not below the start.
 */
#include "office/clients.h"

#include <string_view>

#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "shell/field_routines.h"
#include "shell/screen.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;

// Strips blanks only; an empty or all-blank text gives an empty string.
std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string Line35(std::string text) {
  text.resize(35, ' ');
  return text;
}

// Shows the name of `family` at (row, 35); false when there is no such
// family (then `missing` is shown).
bool ShowClient(shell::Program& p, int row, int family, int open_end, const char* open_text,
                const char* missing) {
  shell::Screen& s = p.screen;
  s.Say(row, 35, std::string(44, ' '));
  // The range's open end (0 for the start, 999 for the end) is shown as text without a lookup and
  // counts as found.
  if (family == open_end) {
    s.Say(row, 35, open_text);
    return true;
  }
  const auto header = DeclarantRecord(p.areas, family, '0');
  p.areas.Select(shell::kSlotLista);
  if (!header) {
    s.Say(row, 35, missing);
    return false;
  }
  s.Say(row, 35, header->GetText("DECLANOM"));
  return true;
}

}  // namespace

std::optional<store::Record> DeclarantRecord(store::WorkAreas& areas, int family, char declarant) {
  store::Area& lista = areas.Select(shell::kSlotLista);
  std::optional<store::Record> found;
  // The walk stops at the first record of another family, so it relies on the list's current order
  // keeping a family's records together after the seek.
  if (lista.Seek(Decimal::FromInt(family))) {
    for (; !lista.Eof() && lista.Get().GetNumber("RENTANUM") == Decimal::FromInt(family);
         lista.Skip()) {
      // The declarant digit becomes its number, e.g. '3' gives 3.
      if (lista.Get().GetNumber("DECLANUM") == Decimal::FromInt(declarant - '0')) {
        found = lista.Get();
        break;
      }
    }
  }
  lista.ClearError();
  return found;
}

std::array<std::string, 2> FamilyAddress(const store::Record& header) {
  // NOMBRVIA keeps the change-of-address flag in its last character.
  const std::string street = header.GetText("NOMBRVIA").substr(0, 29);
  const std::string line1 = Trim(header.GetText("CODIGVIA")) + " " + Trim(street) + " " +
                            Trim(header.GetText("NUMERVIA")) + " " +
                            Trim(header.GetText("PUERTVIA"));
  const std::string line2 = Trim(header.GetText("CODIGPOS")) + " " + Trim(header.GetText("MUNIC")) +
                            " " + Trim(header.GetText("PROVI"));
  // Each line is cut to 35 and then padded, so both are exactly 35 characters; a blank piece still
  // leaves its separating blanks.
  return {Line35(line1.substr(0, 35)), Line35(line2.substr(0, 35))};
}

void AskClientRange(shell::Program& p, int row, ClientRange& range, bool start_must_exist) {
  shell::Screen& s = p.screen;
  s.Say(row, 10, "Desde el Cliente : ");
  s.Say(row + 1, 10, "Hasta \"     \"    : ");
  for (;;) {
    shell::F_GET(s, row, 30, range.first, "999");
    s.Read();
    if (ShowClient(p, row, range.first, 0, "DESDE EL CLIENTE INICIAL", "LIMITE INFERIOR")) break;
    s.Beep();
    // A missing start is then accepted after the beep and shown as "LIMITE INFERIOR".
    if (!start_must_exist) break;
  }
  for (;;) {
    shell::F_GET(s, row + 1, 30, range.last, "999");
    s.Read();
    if (range.first <= range.last) break;
    s.Beep();
    s.Say(row + 2, 10, "¡ LIMITES NO VALIDOS !"_cp850);
  }
  s.Say(row + 2, 10, std::string(22, ' '));
  // The end is never checked against the families; one that is no family just shows "LIMITE
  // SUPERIOR".
  ShowClient(p, row + 1, range.last, 999, "HASTA EL CLIENTE FINAL", "LIMITE SUPERIOR");
}

}  // namespace tribolex::office
