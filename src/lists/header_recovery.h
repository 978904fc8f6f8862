#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/date.h"
#include "platform/status.h"
#include "store/work_areas.h"

namespace tribolex::lists {

// Starting the year from the previous year's families: every family header
// and declarant of LISTA16 and the carried items of RENTA16 replace this
// year's LISTA17 and RENTA17.

// The previous year's tables.
struct PreviousYear {
  std::filesystem::path lista;  // LISTA16.DBF
  std::filesystem::path renta;  // RENTA16.DBF
};

// Why the previous year's tables cannot be brought over, in code page 850
// for the message line ("FALTA EL CAMPO CLAVE EN \RENTA16\RENTA16.DBF"):
// a table that does not open, or lacks a field the recovery reads. Empty
// when both are usable. `shown_folder` is the folder as the user typed it.
std::string PreviousYearFault(const PreviousYear& source, std::string_view shown_folder);

// Where this year's tables are set aside: <folder>/COPIA-yyyymmdd, or with
// "-2", "-3" ... after it when that one is taken.
std::filesystem::path CopyFolder(const std::filesystem::path& folder, Date today);

// The tax period that every carried family gets (PERIODO, DIAS).
struct TaxPeriod {
  Date day_before;  // MRENPERINI
  Date last_day;    // MRENPERFIN
};

// The steps of RecoverHeaders, in order.
enum class RecoveryStep { kSetAside, kFamilies, kItems, kReplace };

// The recovery, with the table locks of slots 2-5 held by the caller (they
// are released when the tables are closed). Every table is closed; LISTA17
// and RENTA17 are opened exclusively (Locked while another workstation has
// one open), copied into `copies`, and the new tables are built beside
// them and renamed over them only when both are whole, so that a failure
// or an abnormal end before that leaves this year's tables as they were
// (an end between the two renames is completed by the next open,
// shell/table_replacement.h).
//
// Families: every record of LISTA16 not marked deleted, fields matched by
// name, with the tax period of `period`, ELEDECLAR "0", RENIMPRES two
// blanks, PATIMPRES "0 ", REVISADO and CARACTER blank and every result
// field 0. Items: the records of RENTA16 not marked deleted that have a
// VALOR and a CLAVE other than two blanks, "FA" and "FB" (invoices stay
// behind), the bank-account records ("BA") and the real-estate items
// (APARTADO "B "); every APARTADO but "B " becomes two blanks, VALOR moves
// to VALORANT, and every detail value becomes 0 except VALOR2-VALOR7,
// VALOR20 and VALOR21 of the real-estate items.
//
// Then the data tables are opened again in their slots with new index
// files, the family counter is set to the highest family number brought
// over (returned) and RENPUENT.NEG becomes RENPUENT.POS. `on_step` is told
// as each step begins. Slot 5 is left current.
Result<int> RecoverHeaders(store::WorkAreas& areas, const std::filesystem::path& folder,
                           const PreviousYear& source, const std::filesystem::path& copies,
                           const TaxPeriod& period,
                           const std::function<void(RecoveryStep)>& on_step = {});

}  // namespace tribolex::lists
