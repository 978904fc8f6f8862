#include "app/batch_commands.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/family_json.h"
#include "app/installation.h"
#include "app/json_value.h"
#include "calc/accumulation.h"
#include "calc/calcuded.h"
#include "calc/family_data.h"
#include "calc/family_loader.h"
#include "calc/finishing.h"
#include "calc/liquidate.h"
#include "calc/liquidation.h"
#include "platform/file.h"
#include "shell/data_tables.h"
#include "shell/family_change.h"
#include "shell/family_counter.h"
#include "shell/family_lock.h"
#include "shell/finish_store.h"
#include "shipped/sample_families.h"
#include "shipped/shipped_files.h"
#include "store/work_areas.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;
using store::Area;
using store::Record;

constexpr int kMaxFamily = 998;

std::optional<int> FamilyNumber(const std::string& text) {
  auto d = Decimal::Parse(text);
  if (!d || d->Truncate(0) != *d || *d < Decimal::FromInt(1) || *d > Decimal::FromInt(kMaxFamily)) {
    return std::nullopt;
  }
  return static_cast<int>(d->IntegerPart());
}

bool HasTables(const fs::path& dir) {
  std::error_code ec;
  return fs::exists(dir / "LISTA17.DBF", ec) && fs::exists(dir / "RENTA17.DBF", ec);
}

// First installation of a folder, as the program's start does it.
Status Install(const fs::path& dir) {
  Status s = InstallShippedFiles(dir, shipped::ShippedFiles());
  if (!s.ok()) return s;
  s = InstallTemplates(dir);
  if (!s.ok()) return s;
  InstallSettingsTemplate(dir);
  return Status::Ok();
}

// The records of `family` visible in slot 5 (header first, then physical
// order) and its elements in slot 3 in the RENTA17 order; `error` holds a
// damaged record or a failed read (the lists are then incomplete).
struct Stored {
  std::vector<uint32_t> lista_recnos;
  std::vector<Record> lista;
  std::vector<uint32_t> renta_recnos;
  std::vector<Record> renta;
  Status error;
};

Stored ReadFamily(store::WorkAreas& areas, int family) {
  Stored stored;
  Area& lista = areas.Select(kSlotLista);
  for (lista.Seek(Decimal::FromInt(family));
       !lista.Eof() && lista.Get().GetNumber("RENTANUM") == Decimal::FromInt(family);
       lista.Skip()) {
    stored.lista_recnos.push_back(lista.RecNo());
    stored.lista.push_back(lista.Get());
  }
  Area& renta = areas.Select(kSlotRenta);
  renta.SetOrder(kOrderRenta);
  for (renta.Seek(calc::FamilyKey(family));
       !renta.Eof() && renta.Get().GetNumber("RENTANUM") == Decimal::FromInt(family);
       renta.Skip()) {
    stored.renta_recnos.push_back(renta.RecNo());
    stored.renta.push_back(renta.Get());
  }
  stored.error = !lista.error().ok() ? lista.error() : renta.error();
  lista.ClearError();
  renta.ClearError();
  areas.Select(kSlotLista);
  return stored;
}

// The record numbers of `stored`, ascending: new records are written over
// the family's old ones in physical order, so that records of equal key
// keep the order of the file (and an export, imported again, is the same).
std::vector<uint32_t> Ascending(std::vector<uint32_t> recnos) {
  std::sort(recnos.begin(), recnos.end());
  return recnos;
}

Status LockError(Area& area, const std::string& what) {
  return area.error().ok() ? Status::Locked(what) : area.error();
}

// Writes `wanted` over the records `existing` (same table), deleting the
// ones left over and appending the rest; every write under a record lock.
Status WriteOver(Area& area, const std::vector<uint32_t>& existing,
                 const std::vector<Record>& wanted) {
  size_t i = 0;
  for (; i < wanted.size() && i < existing.size(); ++i) {
    area.GoTo(existing[i]);
    if (!area.RECLOCK(0)) return LockError(area, "record " + std::to_string(existing[i]));
    Status s = area.Write(wanted[i]);
    if (!s.ok()) return s;
  }
  for (; i < existing.size(); ++i) {
    area.GoTo(existing[i]);
    if (!area.RECLOCK(0)) return LockError(area, "record " + std::to_string(existing[i]));
    Status s = area.Delete();
    if (!s.ok()) return s;
  }
  for (; i < wanted.size(); ++i) {
    if (!area.AppendRecord(wanted[i], 0)) return LockError(area, "append");
  }
  area.Unlock();
  return Status::Ok();
}

// Raises the family-number counter (RENTEXTO record 1, positions 61-63)
// to `family` when it is behind, under the record's lock.
Status RaiseCounter(store::WorkAreas& areas, int family) {
  Area& texto = areas.Select(kSlotTexto);
  texto.GoTo(1);
  if (texto.Eof()) return Status::Ok();
  if (!texto.RECLOCK(0)) return LockError(texto, "RENTEXTO record 1");
  const std::string text = texto.Get().GetText("TEXTO");
  Status s;
  if (family > FamilyCounterOf(text)) s = texto.Replace("TEXTO", WithFamilyCounter(text, family));
  texto.Unlock();
  return s;
}

// Creates or replaces the family of `doc` as one change under the family's
// exclusion; a reservation left by a workstation that no longer runs is
// taken over (a line in *notices).
Status ImportFamily(store::WorkAreas& areas, const FamilyDocument& doc,
                    std::vector<std::string>* notices) {
  FamilyLockScope exclusion(areas, doc.family);
  bool stale = false;
  if (Status s = exclusion.Lock(FamilyWait::kBatch, &stale, notices); !s.ok()) return s;
  if (stale) notices->push_back(StaleReservationNotice(doc.family));
  const Stored stored = ReadFamily(areas, doc.family);
  if (!stored.error.ok()) return stored.error;
  std::vector<Record> records = doc.records;
  if (!records.empty()) {
    std::string mark = stored.lista.empty() ? "  " : stored.lista.front().GetText("CARACTER");
    if (mark.starts_with("R")) mark[0] = ' ';
    if (Status s = records.front().SetText("CARACTER", mark); !s.ok()) return s;
  }
  FamilyChange change(areas, doc.family);
  Status s = change.Begin();
  // Elements first: a family header without its elements is never left
  // behind a header that claims them.
  if (s.ok()) s = WriteOver(areas.Select(kSlotRenta), Ascending(stored.renta_recnos), doc.elements);
  if (s.ok()) s = WriteOver(areas.Select(kSlotLista), Ascending(stored.lista_recnos), records);
  if (s.ok()) s = RaiseCounter(areas, doc.family);
  areas.UnlockAll();
  if (s.ok()) s = change.Commit();
  return s;
}

// Opens the tables of an installed folder and rolls back the changes that
// processes killed in the middle left; indexes rebuilt and changes undone
// are added to *notices.
Status OpenInstalled(store::WorkAreas& areas, const fs::path& dir,
                     std::vector<std::string>* notices) {
  if (!HasTables(dir)) return Status::NotFound(dir.string() + ": no tables in this folder");
  Status s = OpenDataTables(areas, dir);
  if (s.ok()) s = RecoverFamilies(areas, notices);
  for (std::string& notice : areas.TakeNotices()) notices->push_back(std::move(notice));
  return s;
}

Result<Stored> ReadExistingFamily(store::WorkAreas& areas, int family) {
  Stored stored = ReadFamily(areas, family);
  if (!stored.error.ok()) return stored.error;
  if (stored.lista.empty() || !stored.lista.front().GetNumber("DECLANUM").IsZero()) {
    return Status::NotFound("family " + std::to_string(family) + " does not exist");
  }
  return stored;
}

// Both finishing passes on `data`, the changed families-table records
// written back as one change, then `choice` (none when empty) stored in
// ELEDECLAR when the family can take it. The caller holds the exclusion.
Status FinishAndStore(store::WorkAreas& areas, const Stored& stored, calc::FamilyData& data,
                      std::string_view choice) {
  calc::Liquidation scratch;
  auto finished = calc::FinishIncomeReturns(data, scratch);
  if (!finished.ok()) return finished.status();
  const std::string_view offered = calc::FinishChoices(*finished);
  if (!choice.empty() && offered.find(choice) == std::string_view::npos) {
    return Status::InvalidArgument("family " + std::to_string(data.RENTANUM()) +
                                   " cannot take the choice " + std::string(choice) + ": " +
                                   (finished->joint
                                        ? "it files separately (S) or jointly (C)"
                                        : "it has no joint return, only individual (I)"));
  }
  FamilyChange change(areas, data.RENTANUM());
  Status s = change.Begin();
  Area& lista = areas.Select(kSlotLista);
  if (s.ok()) s = StoreFinishedRecords(lista, stored.lista, data.lista(), stored.lista_recnos);
  if (s.ok() && !choice.empty()) s = StoreFinishChoice(lista, stored.lista_recnos.front(), choice);
  areas.UnlockAll();
  if (s.ok()) s = change.Commit();
  return s;
}

// Takes the family's exclusion for a batch change, as a workstation holds it
// while the family is open: refused at once when a workstation has the
// family open, a change by another batch command waited for. *stale tells a
// reservation left by a workstation that no longer runs, taken over.
Status LockForBatch(FamilyLockScope& exclusion, int family, bool* stale,
                    std::vector<std::string>* notices) {
  Status s = exclusion.Lock(FamilyWait::kBatch, stale, notices);
  if (s.ok() && *stale) notices->push_back(StaleReservationNotice(family));
  return s;
}

// The family data read under the exclusion; a reservation taken over has its
// mark cleared in the data, so that the finishing writes clear it on disk.
Status ClearStaleMark(calc::FamilyData& data) {
  store::Record* header = data.MutableHeader();
  std::string mark = header->GetText("CARACTER");
  mark[0] = ' ';
  return header->SetText("CARACTER", mark);
}

// What finishing computes for the wealth tax, "¿ ACABAR ?" answered "+": the
// income passes first (the limit reads their results) unless the income tax
// is not activated, then both wealth passes; the changed records are written
// back as one change. The caller holds the exclusion.
Status FinishWealthAndStore(store::WorkAreas& areas, const Stored& stored, calc::FamilyData& data) {
  if (data.Header()->GetText("ELEDECLAR") != "0") {
    calc::Liquidation scratch;
    auto finished = calc::FinishIncomeReturns(data, scratch);
    if (!finished.ok()) return finished.status();
  }
  calc::WealthLiquidation wl;
  auto finished = calc::FinishWealthReturns(data, wl);
  if (!finished.ok()) return finished.status();
  if (Status s = calc::ConfirmWealthReturns(data); !s.ok()) return s;
  FamilyChange change(areas, data.RENTANUM());
  Status s = change.Begin();
  Area& lista = areas.Select(kSlotLista);
  if (s.ok()) s = StoreFinishedRecords(lista, stored.lista, data.lista(), stored.lista_recnos);
  areas.UnlockAll();
  if (s.ok()) s = change.Commit();
  return s;
}

// Takes the family's exclusion, reads it afresh and finishes it.
Status FinishFamily(store::WorkAreas& areas, int family, std::vector<std::string>* notices) {
  FamilyLockScope exclusion(areas, family);
  bool stale = false;
  if (Status s = LockForBatch(exclusion, family, &stale, notices); !s.ok()) return s;
  auto stored = ReadExistingFamily(areas, family);
  if (!stored.ok()) return stored.status();
  calc::FamilyData data(stored->lista, stored->renta);
  if (stale) {
    if (Status s = ClearStaleMark(data); !s.ok()) return s;
  }
  return FinishAndStore(areas, *stored, data, {});
}

Result<FamilyDocument> ParseDocument(store::WorkAreas& areas, std::string_view text) {
  return ParseFamilyDocument(text, areas.Select(kSlotLista).table().schema_ptr(),
                             areas.Select(kSlotRenta).table().schema_ptr());
}

int Fail(std::ostream& err, const std::string& message, int status = 1) {
  err << "tribolex: " << message << "\n";
  return status;
}

std::string NumberList(const auto& values) {
  std::string out = "[";
  bool first = true;
  for (const auto& v : values) {
    out += first ? "" : ", ";
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Decimal>) {
      out += v.ToString();
    } else {
      out += std::to_string(v);
    }
    first = false;
  }
  return out + "]";
}

std::string LiquidationJson(int family, const std::string& declarants, const std::string& mode,
                            const calc::Liquidation& liq) {
  std::string out = "{\n  \"family\": " + std::to_string(family) +
                    ",\n  \"declarants\": " + JsonQuote(declarants) +
                    ",\n  \"mode\": " + JsonQuote(mode) + ",\n  \"A_LIQUI\": {";
  for (int slot = 1; slot <= liq.A_LIQUI.size(); ++slot) {
    out += (slot == 1 ? "" : ", ") + JsonQuote(std::to_string(slot)) + ": " +
           liq.A_LIQUI[slot].ToString();
  }
  out += "},\n  \"A_PAGINA\": " + NumberList(liq.A_PAGINA);
  out += ",\n  \"A_APARTADO\": " + NumberList(liq.A_APARTADO);
  out += ",\n  \"A_DC\": " + NumberList(liq.A_DC);
  out += ",\n  \"A_OD_BASE\": " + NumberList(liq.A_OD_BASE);
  out += ",\n  \"A_DED_SDO\": " + NumberList(liq.A_DED_SDO);
  out += ",\n  \"A_DED_APL\": " + NumberList(liq.A_DED_APL);
  out += ",\n  \"MTIPMEDA\": " + liq.MTIPMEDA.ToString();
  out += ",\n  \"MTIPMEDB\": " + liq.MTIPMEDB.ToString();
  out += ",\n  \"MTIPMEDC\": " + liq.MTIPMEDC.ToString();
  out += ",\n  \"MOBLDEC\": " + JsonQuote(liq.MOBLDEC) + "\n}\n";
  return out;
}

std::string WealthJson(int family, int declarant, const calc::WealthLiquidation& wl) {
  std::string out = "{\n  \"family\": " + std::to_string(family) +
                    ",\n  \"declarant\": " + std::to_string(declarant) + ",\n  \"A_LIQUIPAT\": {";
  for (int slot = 1; slot <= wl.A_LIQUIPAT.size(); ++slot) {
    out += (slot == 1 ? "" : ", ") + JsonQuote(std::to_string(slot)) + ": " +
           wl.A_LIQUIPAT[slot].ToString();
  }
  out += "},\n  \"A_CLAVE\": " + NumberList(wl.A_CLAVE);
  out += ",\n  \"A_PAGINAPA\": " + NumberList(wl.A_PAGINAPA);
  const std::pair<const char*, Decimal> amounts[] = {
      {"MTOTBIE", wl.MTOTBIE}, {"MBASIMP", wl.MBASIMP}, {"MDEDGEN", wl.MDEDGEN},
      {"MBASLIQ", wl.MBASLIQ}, {"MCUOINT", wl.MCUOINT}, {"MSUMVIVEXE", wl.MSUMVIVEXE},
      {"MTIPMED", wl.MTIPMED}, {"MDEDEXT", wl.MDEDEXT}, {"MDEDCEU", wl.MDEDCEU},
      {"MDEDEFE", wl.MDEDEFE}, {"MCUOEFE", wl.MCUOEFE}, {"MCUOBONIF", wl.MCUOBONIF},
      {"MCUOING", wl.MCUOING}};
  for (const auto& [name, value] : amounts) {
    out += ",\n  " + JsonQuote(name) + ": " + value.ToString();
  }
  out += ",\n  \"MOBLDEC\": " + JsonQuote(wl.MOBLDEC) + "\n}\n";
  return out;
}

struct WealthOptions {
  char declarant = 0;  // 0: the family's first declarant
  bool finish = false;
};

std::optional<WealthOptions> ParseWealthOptions(const std::vector<std::string>& args, size_t from) {
  WealthOptions o;
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--finish") {
      o.finish = true;
    } else if (a == "--declarant" && i + 1 < args.size()) {
      const std::string& d = args[++i];
      if (d.size() != 1 || d[0] < '1' || d[0] > '8') return std::nullopt;
      o.declarant = d[0];
    } else {
      return std::nullopt;
    }
  }
  return o;
}

struct CalcOptions {
  std::string declarants;  // empty: the family's own choice
  bool joint = false;
  std::string mode = "NO";
  bool finish = false;
  std::string choice;  // with --finish: "I", "S" or "C"; empty keeps ELEDECLAR
};

std::optional<CalcOptions> ParseCalcOptions(const std::vector<std::string>& args, size_t from) {
  CalcOptions o;
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--joint") {
      o.joint = true;
    } else if (a == "--finish") {
      o.finish = true;
    } else if (a == "--choice" && i + 1 < args.size()) {
      o.choice = args[++i];
      if (o.choice != "I" && o.choice != "S" && o.choice != "C") return std::nullopt;
    } else if (a == "--declarants" && i + 1 < args.size()) {
      o.declarants = args[++i];
      if (o.declarants.empty() || o.declarants.size() > 8 ||
          o.declarants.find_first_not_of("12345678") != std::string::npos) {
        return std::nullopt;
      }
    } else if (a == "--mode" && i + 1 < args.size()) {
      o.mode = args[++i];
      if (o.mode != "SI" && o.mode != "NO") return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!o.choice.empty() && !o.finish) return std::nullopt;
  return o;
}

void Report(std::ostream& err, const std::vector<std::string>& notices) {
  for (const std::string& notice : notices) err << "tribolex: " << notice << "\n";
}

// A folder without tables is installed only once the input is known to be
// valid: the document is first parsed against a scratch installation, so a
// bad input leaves the folder as it was. The folder's parent must exist.
Status InstallWhenValid(const fs::path& dir, const std::string& json, const std::string& name) {
  if (HasTables(dir)) return Status::Ok();
  std::error_code ec;
  const fs::path parent = fs::absolute(dir, ec).parent_path();
  if (ec || !fs::is_directory(parent, ec)) {
    return Status::NotFound(parent.string() + ": no such folder");
  }
  const fs::path scratch =
      fs::temp_directory_path(ec) / ("tribolex-install-" + std::to_string(::getpid()));
  fs::remove_all(scratch, ec);
  fs::create_directories(scratch, ec);
  Status s = ec ? Status::IOError(scratch.string() + ": " + ec.message()) : Install(scratch);
  if (s.ok()) {
    store::WorkAreas areas;
    s = OpenDataTables(areas, scratch);
    if (s.ok()) {
      auto doc = ParseDocument(areas, json);
      if (!doc.ok()) s = Status::InvalidArgument(name + ": " + doc.status().message());
    }
  }
  fs::remove_all(scratch, ec);
  if (!s.ok()) return s;
  return Install(dir);
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3) return Fail(err, "usage: tribolex import DIR FILE.json", 2);
  const fs::path dir = args[1];
  auto text = platform::ReadWholeFile(args[2]);
  if (!text.ok()) return Fail(err, text.status().message());
  std::vector<std::string> notices;
  Status s = InstallWhenValid(dir, *text, args[2]);
  store::WorkAreas areas;
  if (s.ok()) s = OpenInstalled(areas, dir, &notices);
  Result<FamilyDocument> doc = s.ok() ? ParseDocument(areas, *text) : Result<FamilyDocument>(s);
  if (s.ok() && !doc.ok()) s = Status::InvalidArgument(args[2] + ": " + doc.status().message());
  if (s.ok()) s = ImportFamily(areas, *doc, &notices);
  Report(err, notices);
  Report(err, areas.TakeNotices());
  if (!s.ok()) return Fail(err, s.IsInvalidArgument() ? s.message() : s.ToString());
  out << "family " << doc->family << ": " << doc->records.size() << " records, "
      << doc->elements.size() << " elements\n";
  return 0;
}

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3) return Fail(err, "usage: tribolex export DIR FAMILY", 2);
  auto family = FamilyNumber(args[2]);
  if (!family) return Fail(err, "family: a number 1 to 998 is required", 2);
  store::WorkAreas areas;
  std::vector<std::string> notices;
  Status s = OpenInstalled(areas, args[1], &notices);
  Report(err, notices);
  if (!s.ok()) return Fail(err, s.ToString());
  auto stored = ReadExistingFamily(areas, *family);
  if (!stored.ok()) return Fail(err, stored.status().message());
  FamilyDocument doc{*family, std::move(stored->lista), std::move(stored->renta)};
  Report(err, areas.TakeNotices());
  out << FamilyDocumentToJson(doc);
  return 0;
}

int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* usage =
      "usage: tribolex calc DIR FAMILY [--declarants 12] [--joint] [--mode SI|NO] [--finish "
      "[--choice I|S|C]]";
  if (args.size() < 3) return Fail(err, usage, 2);
  auto family = FamilyNumber(args[2]);
  auto options = ParseCalcOptions(args, 3);
  if (!family || !options) return Fail(err, usage, 2);
  store::WorkAreas areas;
  std::vector<std::string> notices;
  Status s = OpenInstalled(areas, args[1], &notices);
  // --finish reads and writes the family under its exclusion, held to the end.
  FamilyLockScope exclusion(areas, *family);
  bool stale = false;
  if (s.ok() && options->finish) s = LockForBatch(exclusion, *family, &stale, &notices);
  Report(err, notices);
  if (!s.ok()) return Fail(err, s.IsLocked() ? s.message() : s.ToString());
  auto stored = ReadExistingFamily(areas, *family);
  if (!stored.ok()) return Fail(err, stored.status().message());
  calc::FamilyData data(stored->lista, stored->renta);
  if (stale) {
    s = ClearStaleMark(data);
    if (!s.ok()) return Fail(err, s.ToString());
  }
  const std::string menuval = calc::OwnDeclarants(data);
  calc::ReturnScope scope = calc::ChosenReturn(data);
  if (!options->declarants.empty()) {
    const std::string& declarants = options->declarants;
    scope = options->joint || declarants.size() > 1
                ? calc::ReturnScope::Joint(declarants)
                : calc::ReturnScope::Individual(menuval, declarants[0]);
  }
  for (size_t i = 0; i < scope.declarants.size(); ++i) {
    const char d = scope.declarants[i];
    if (scope.declarants.find(d) != i) {
      return Fail(err, "--declarants: declarant " + std::string(1, d) + " named twice");
    }
  }
  for (char d : scope.declarants) {
    if (data.Declarant(d - '0') == nullptr) {
      return Fail(err, "family " + std::to_string(*family) + " has no declarant " + d);
    }
  }
  if (options->finish) {
    s = FinishAndStore(areas, *stored, data, options->choice);
    if (!s.ok())
      return Fail(err, s.IsLocked() || s.IsInvalidArgument() ? s.message() : s.ToString());
  }

  calc::Liquidation liq;
  calc::Liquidate(scope, data, liq, options->mode);
  Report(err, areas.TakeNotices());
  out << LiquidationJson(*family, scope.declarants, options->mode, liq);
  return 0;
}

int RunWealth(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* usage = "usage: tribolex wealth DIR FAMILY [--declarant D] [--finish]";
  if (args.size() < 3) return Fail(err, usage, 2);
  auto family = FamilyNumber(args[2]);
  auto options = ParseWealthOptions(args, 3);
  if (!family || !options) return Fail(err, usage, 2);
  store::WorkAreas areas;
  std::vector<std::string> notices;
  Status s = OpenInstalled(areas, args[1], &notices);
  // --finish reads and writes the family under its exclusion, held to the end.
  FamilyLockScope exclusion(areas, *family);
  bool stale = false;
  if (s.ok() && options->finish) s = LockForBatch(exclusion, *family, &stale, &notices);
  Report(err, notices);
  if (!s.ok()) return Fail(err, s.IsLocked() ? s.message() : s.ToString());
  auto stored = ReadExistingFamily(areas, *family);
  if (!stored.ok()) return Fail(err, stored.status().message());

  calc::FamilyData data(stored->lista, stored->renta);
  if (stale) {
    s = ClearStaleMark(data);
    if (!s.ok()) return Fail(err, s.ToString());
  }
  const std::string own = calc::OwnDeclarants(data);
  const char declarant = options->declarant != 0 ? options->declarant : own.front();
  if (data.Declarant(declarant - '0') == nullptr) {
    return Fail(err, "family " + std::to_string(*family) + " has no declarant " + declarant);
  }
  if (options->finish) {
    s = FinishWealthAndStore(areas, *stored, data);
    if (!s.ok()) return Fail(err, s.IsLocked() ? s.message() : s.ToString());
  }
  calc::WealthLiquidation wl;
  calc::LiquidateWealth(declarant, data, wl);
  out << WealthJson(*family, declarant - '0', wl);
  return 0;
}

Status ImportFamilyJson(const fs::path& dir, std::string_view json) {
  store::WorkAreas areas;
  std::vector<std::string> notices;
  Status s = OpenInstalled(areas, dir, &notices);
  if (!s.ok()) return s;
  auto doc = ParseDocument(areas, json);
  if (!doc.ok()) return doc.status();
  return ImportFamily(areas, *doc, &notices);
}

Status FinishFamily(const fs::path& dir, int family) {
  store::WorkAreas areas;
  std::vector<std::string> notices;
  Status s = OpenInstalled(areas, dir, &notices);
  if (!s.ok()) return s;
  return FinishFamily(areas, family, &notices);
}

Status InstallSampleFamilies(const fs::path& dir) {
  for (const shipped::ShippedFile& sample : shipped::SampleFamilies()) {
    const std::string_view json(reinterpret_cast<const char*>(sample.bytes.data()),
                                sample.bytes.size());
    Status s = ImportFamilyJson(dir, json);
    if (s.ok()) {
      auto doc = ParseJson(json);
      const JsonValue* family = doc.ok() ? doc->Find("family") : nullptr;
      auto number = family ? FamilyNumber(family->text) : std::nullopt;
      s = number ? FinishFamily(dir, *number)
                 : Status::InvalidArgument(std::string(sample.name) + ": no family number");
    }
    if (!s.ok()) return Status::IOError(std::string(sample.name) + ": " + s.message());
  }
  return Status::Ok();
}

}  // namespace tribolex::shell
