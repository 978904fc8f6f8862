/*
 * Rebuilds this year's LISTA17 and RENTA17 from last year's LISTA16 and RENTA16. RecoverHeaders
 * closes every work area, and Replace opens both current tables exclusively and copies them aside
 * with SetAside. Replace then builds the ".$$$" tables with Build, using CarryFamily for families
 * and Carried with CarryItem for items, and passes them to shell::ReplaceDataTables. Whatever the
 * outcome, the data tables are reopened. SetCounter then writes the highest family number into the
 * RENTEXTO counter, and RENPUENT.NEG becomes RENPUENT.POS. PreviousYearFault and CopyFolder serve
 * the caller before the recovery starts.
 */
#include "lists/header_recovery.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "shell/data_tables.h"
#include "shell/family_counter.h"
#include "shell/prompts.h"
#include "shell/table_replacement.h"
#include "store/table.h"

namespace tribolex::lists {
namespace {

namespace fs = std::filesystem;
using store::OpenMode;
using store::Record;
using store::Table;

// The result fields of LISTA17 written when returns are finished.
constexpr const char* kResultFields[] = {
    "CUOTA",    "BASEREN",   "BASEGEN",  "GANAGEN", "REDULIM",  "REDULIQ",   "GANAESP",  "BASEESP",
    "ANUHIJOS", "RETENCION", "PENSIEXE", "TIPOMED", "CUOTAREN", "CUOTAEFE",  "CUOTALIQ", "CUOTAEXT",
    "BASEEXT",  "BASEPAT",   "BASENO",   "BASECEU", "CUOTAPAT", "NUMERICO",  "PATGENER", "PATDIVIR",
    "PATCUOTR", "BIENCAT",   "BIENVAL",  "IMPOPAT", "BIENEXTR", "BASAHORRO", "CUOAHORRO"};

// The new tables, built beside the old ones (table_replacement.h).
constexpr const char* kNewLista = "LISTA17.$$$";
constexpr const char* kNewRenta = "RENTA17.$$$";

// A field the record lacks is passed over with success, so one field list serves whatever
// structure the new table has.
Status SetText(Record& r, const char* field, std::string_view text) {
  return r.Has(field) ? r.SetText(field, text) : Status::Ok();
}

// Same rule as SetText: a missing result field is no error.
Status SetZero(Record& r, const std::string& field) {
  return r.Has(field) ? r.SetNumber(field, Decimal()) : Status::Ok();
}

bool IsRealEstate(const Record& r) { return r.GetText("APARTADO") == "B "; }

// The items of the previous year that are carried.
bool Carried(const Record& r) {
  // Records marked deleted in RENTA16 are never carried, whatever their CLAVE.
  if (r.deleted()) return false;
  const std::string clave = r.GetText("CLAVE");
  // For example, CLAVE "FA" with VALOR 120 stays behind, CLAVE "BA" with VALOR 0 is carried, and
  // an APARTADO "B " item is carried even with VALOR 0.
  return (!r.GetNumber("VALOR").IsZero() && !shell::IsOneOf(clave, "  FAFB")) || clave == "BA" ||
         IsRealEstate(r);
}

Status CarryFamily(Record& r, const TaxPeriod& period) {
  Status s = r.SetDate("PERIODO", period.last_day);
  if (s.ok()) {
    // DIAS is the difference of the two day numbers: day_before 1000 and last_day 1365 give 365.
    s = r.SetNumber("DIAS",
                    Decimal::FromInt(period.last_day.DayNumber() - period.day_before.DayNumber()));
  }
  for (auto [field, text] :
       {std::pair{"ELEDECLAR", "0"}, std::pair{"RENIMPRES", "  "}, std::pair{"PATIMPRES", "0 "},
        std::pair{"REVISADO", " "}, std::pair{"CARACTER", "  "}}) {
    // Each step runs only while the previous one succeeded, so the first failure is the one
    // returned.
    if (s.ok()) s = SetText(r, field, text);
  }
  for (const char* field : kResultFields) {
    if (s.ok()) s = SetZero(r, field);
  }
  return s;
}

Status CarryItem(Record& r) {
  const bool real_estate = IsRealEstate(r);
  // Real-estate items keep APARTADO "B ", which is what IsRealEstate tests on the carried record.
  Status s = real_estate ? Status::Ok() : r.SetText("APARTADO", "  ");
  // VALOR is copied to VALORANT before it is cleared. The reverse order would carry 0.
  if (s.ok()) s = r.SetNumber("VALORANT", r.GetNumber("VALOR"));
  if (s.ok()) s = r.SetNumber("VALOR", Decimal());
  for (int n = 1; n <= 30 && s.ok(); ++n) {
    // For a real-estate item, VALOR1, VALOR8-VALOR19 and VALOR22-VALOR30 are zeroed, and the
    // others keep their values. For any other item, every VALORn it has is zeroed.
    const bool kept = real_estate && ((n >= 2 && n <= 7) || n == 20 || n == 21);
    if (!kept) s = SetZero(r, "VALOR" + std::to_string(n));
  }
  return s;
}

// Builds the table `target` with the structure of `like` from the records
// of `source` that `keep` takes, each changed by `carry`; written to disk
// before it is closed.
Status Build(const Table& like, const fs::path& source, const fs::path& target,
             const std::function<bool(const Record&)>& keep,
             const std::function<Status(Record&)>& carry) {
  // The target takes the schema of this year's table, while the records come from last year's
  // table, opened shared.
  if (Status s = Table::Create(target, like.schema()); !s.ok()) return s;
  auto from = Table::Open(source);
  if (!from.ok()) return from.status();
  auto to = Table::Open(target, OpenMode::kExclusive);
  if (!to.ok()) return to.status();
  // Only the records `keep` accepts are appended. They are then read back one by one, changed and
  // written in place, and the first failure stops the build.
  if (Status s = (*to)->AppendFrom(**from, keep); !s.ok()) return s;
  Record r((*to)->schema_ptr());
  for (uint32_t recno = 1; recno <= (*to)->record_count(); ++recno) {
    Status s = (*to)->Read(recno, &r);
    if (s.ok()) s = carry(r);
    if (s.ok()) s = (*to)->Write(recno, r);
    if (!s.ok()) return s;
  }
  // Sync puts the new table on disk before anything can be renamed over the old one.
  return (*to)->Sync();
}

// Copies `names` of `folder` into `copies` (a new folder), on disk before
// anything is replaced.
Status SetAside(const fs::path& folder, const fs::path& copies,
                const std::vector<std::string>& names) {
  std::error_code ec;
  // A failed create_directories leaves `ec` set, so the loop reports it against the first name
  // without copying.
  fs::create_directories(copies, ec);
  for (const std::string& name : names) {
    if (!ec) fs::copy_file(folder / name, copies / name, fs::copy_options::overwrite_existing, ec);
    if (ec) return Status::IOError((copies / name).string() + ": " + ec.message());
    // Each copy is reopened only to Sync it, so the copies are on disk before ReplaceDataTables
    // runs.
    auto copy = platform::File::Open(copies / name, platform::File::Mode::kRead);
    if (!copy.ok()) return copy.status();
    if (Status s = copy->Sync(); !s.ok()) return s;
  }
  return Status::Ok();
}

// Everything up to the replaced tables, with every table of the folder
// closed.
Status Replace(const fs::path& folder, const PreviousYear& source, const fs::path& copies,
               const TaxPeriod& period, const std::function<void(RecoveryStep)>& step) {
  // Both exclusive opens must succeed before anything is copied. A table open on another
  // workstation ends the recovery here with nothing changed.
  auto lista = Table::Open(folder / "LISTA17.DBF", OpenMode::kExclusive);
  if (!lista.ok()) return lista.status();
  auto renta = Table::Open(folder / "RENTA17.DBF", OpenMode::kExclusive);
  if (!renta.ok()) return renta.status();
  step(RecoveryStep::kSetAside);
  if (Status s = SetAside(folder, copies, {"LISTA17.DBF", "RENTA17.DBF"}); !s.ok()) return s;
  step(RecoveryStep::kFamilies);
  Status s = Build(
      **lista, source.lista, folder / kNewLista, [](const Record& r) { return !r.deleted(); },
      [&period](Record& r) { return CarryFamily(r, period); });
  if (s.ok()) {
    step(RecoveryStep::kItems);
    s = Build(**renta, source.renta, folder / kNewRenta, Carried, CarryItem);
  }
  // On any build failure both new files are removed, with their errors ignored. LISTA17 and
  // RENTA17 are left untouched.
  if (!s.ok()) {
    std::error_code ec;
    for (const char* name : {kNewLista, kNewRenta}) fs::remove(folder / name, ec);
    return s;
  }
  step(RecoveryStep::kReplace);
  return shell::ReplaceDataTables(folder);
}

// The highest family number in key order, written to the family counter.
Result<int> SetCounter(store::WorkAreas& areas) {
  store::Area& lista = areas.Select(shell::kSlotLista);
  // The last record in the active order gives the highest family number, and an empty table gives
  // 0.
  lista.GoBottom();
  const int highest =
      lista.Eof() ? 0 : static_cast<int>(lista.Get().GetNumber("RENTANUM").IntegerPart());
  if (!lista.error().ok()) return lista.error();
  store::Area& texto = areas.Select(shell::kSlotTexto);
  texto.GoTop();
  // An empty RENTEXTO returns NotFound, unless a read error explains the empty table.
  if (texto.Eof()) return texto.error().ok() ? Status::NotFound("RENTEXTO") : texto.error();
  // The counter record is locked for the write and unlocked whether or not Replace succeeded.
  if (!texto.RECLOCK(0)) return texto.error();
  Status s =
      texto.Replace("TEXTO", shell::WithFamilyCounter(texto.Get().GetText("TEXTO"), highest));
  texto.Unlock();
  if (!s.ok()) return s;
  return highest;
}

}  // namespace

// LISTA16 is checked before RENTA16, and the first fault found is returned. With shown_folder
// "RENTA16" and no CLAVE field, the result is "FALTA EL CAMPO CLAVE EN \RENTA16\RENTA16.DBF".
std::string PreviousYearFault(const PreviousYear& source, std::string_view shown_folder) {
  struct Check {
    const fs::path& path;
    const char* name;
    std::vector<const char*> fields;
  };
  const Check checks[] = {
      {source.lista, "LISTA16.DBF", {"RENTANUM", "DECLANUM"}},
      {source.renta, "RENTA16.DBF", {"RENTANUM", "DECLANUM", "APARTADO", "CLAVE", "VALOR"}},
  };
  for (const Check& check : checks) {
    const std::string shown = "\\" + std::string(shown_folder) + "\\" + check.name;
    auto table = Table::Open(check.path);
    if (!table.ok()) return "NO SE PUEDE LEER " + shown;
    for (const char* field : check.fields) {
      if ((*table)->schema().IndexOf(field) < 0) {
        return "FALTA EL CAMPO " + std::string(field) + " EN " + shown;
      }
    }
  }
  return {};
}

fs::path CopyFolder(const fs::path& folder, Date today) {
  const std::string base = "COPIA-" + today.ToDbf();
  fs::path copies = folder / base;
  std::error_code ec;
  // Suffixes start at 2: with COPIA-x and COPIA-x-2 taken, COPIA-x-3 is returned. An error from
  // exists ends the search at the current name.
  for (int n = 2; fs::exists(copies, ec); ++n) copies = folder / (base + "-" + std::to_string(n));
  return copies;
}

Result<int> RecoverHeaders(store::WorkAreas& areas, const fs::path& folder,
                           const PreviousYear& source, const fs::path& copies,
                           const TaxPeriod& period,
                           const std::function<void(RecoveryStep)>& on_step) {
  // Every area is closed so that the exclusive opens and the renames in Replace can take the
  // files.
  areas.CloseAll();
  // The wrapper makes it safe to pass an empty on_step.
  const Status replaced = Replace(folder, source, copies, period, [&on_step](RecoveryStep step) {
    if (on_step) on_step(step);
  });
  // The tables are reopened even after a failure, so the slots are filled again. An error from
  // Replace is reported ahead of one from the reopen.
  const Status reopened = shell::OpenDataTables(areas, folder);
  if (!replaced.ok()) return replaced;
  if (!reopened.ok()) return reopened;
  Result<int> highest = SetCounter(areas);
  // The LISTA17 slot is made current before any return, whether or not the counter was written.
  areas.Select(shell::kSlotLista);
  if (!highest.ok()) return highest;
  std::error_code ec;
  // The rename happens only when no .POS exists and a .NEG does, and a rename error is ignored.
  if (!fs::exists(folder / "RENPUENT.POS", ec) && fs::exists(folder / "RENPUENT.NEG", ec)) {
    fs::rename(folder / "RENPUENT.NEG", folder / "RENPUENT.POS", ec);
  }
  return highest;
}

}  // namespace tribolex::lists
