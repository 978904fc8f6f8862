#pragma once

#include <array>
#include <optional>
#include <string>

#include "shell/program.h"
#include "store/record.h"
#include "store/work_areas.h"

namespace tribolex::office {

// The LISTA17 record of `family`'s declarant `declarant` ('0' the family
// header); none when the family or the declarant is missing. Leaves slot 5
// on the record found.
std::optional<store::Record> DeclarantRecord(store::WorkAreas& areas, int family, char declarant);

// The two address lines of a family header (35 characters each, blank
// padded): type of street, street, number and door; postal code, town and
// province, each piece trimmed and separated by one blank.
std::array<std::string, 2> FamilyAddress(const store::Record& header);

// A range of client families, 0 (from the first) to 999 (to the last).
struct ClientRange {
  int first = 0;
  int last = 999;
  bool Holds(int family) const { return family >= first && family <= last; }
};

// Asks a range of families: "Desde el Cliente : " at (row, 10) and
// 'Hasta "     "    : ' at (row + 1, 10), the answers at column 30 and the
// family's name (or "DESDE EL CLIENTE INICIAL", "LIMITE INFERIOR",
// "HASTA EL CLIENTE FINAL", "LIMITE SUPERIOR") at column 35. A start that
// is no family beeps; when `start_must_exist` it is asked again. An end
// below the start says "¡ LIMITES NO VALIDOS !" at (row + 2, 10) and is
// asked again.
void AskClientRange(shell::Program& p, int row, ClientRange& range, bool start_must_exist);

}  // namespace tribolex::office
