#include "app/batch_commands.h"

#include <filesystem>
#include <functional>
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
#include "shell/family_select.h"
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
// order) and its elements in slot 3 in the RENTA17 order.
struct Stored {
  std::vector<uint32_t> lista_recnos;
  std::vector<Record> lista;
  std::vector<uint32_t> renta_recnos;
  std::vector<Record> renta;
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
  return stored;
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
    if (!area.ADDREC(0)) return LockError(area, "append");
    Status s = area.Write(wanted[i]);
    if (!s.ok()) return s;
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

// Creates or replaces the family of `doc`, holding the header's lock.
Status ImportFamily(store::WorkAreas& areas, const FamilyDocument& doc) {
  Stored stored = ReadFamily(areas, doc.family);
  Area& lista = areas.Select(kSlotLista);
  if (!stored.lista_recnos.empty()) {
    lista.GoTo(stored.lista_recnos.front());
    if (!lista.RECLOCK(0)) return LockError(lista, "family header");
    if (lista.Get().GetText("CARACTER").substr(0, 1) == "R") {
      lista.Unlock();
      return Status::Locked("family " + std::to_string(doc.family) +
                            " is open at a workstation (reserved)");
    }
  }
  // Elements first: a family header without its elements is never left
  // behind a header that claims them.
  Status s = WriteOver(areas.Select(kSlotRenta), stored.renta_recnos, doc.elements);
  if (s.ok()) s = WriteOver(lista, stored.lista_recnos, doc.records);
  if (s.ok()) s = RaiseCounter(areas, doc.family);
  areas.UnlockAll();
  if (s.ok()) s = areas.FlushAll();
  return s;
}

// Opens the tables of an installed folder for export and calc.
Status OpenInstalled(store::WorkAreas& areas, const fs::path& dir) {
  if (!HasTables(dir)) return Status::NotFound(dir.string() + ": no tables in this folder");
  return OpenDataTables(areas, dir);
}

Result<Stored> ReadExistingFamily(store::WorkAreas& areas, int family) {
  Stored stored = ReadFamily(areas, family);
  if (stored.lista.empty() || !stored.lista.front().GetNumber("DECLANUM").IsZero()) {
    return Status::NotFound("family " + std::to_string(family) + " does not exist");
  }
  return stored;
}

// Both finishing passes on `data`, the changed families-table records
// written back under their locks, then `choice` (none when empty) stored in
// ELEDECLAR when the family can take it.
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
  Area& lista = areas.Select(kSlotLista);
  Status s = StoreFinishedRecords(lista, stored.lista, data.lista(), stored.lista_recnos);
  if (s.ok() && !choice.empty()) s = StoreFinishChoice(lista, stored.lista_recnos.front(), choice);
  areas.UnlockAll();
  if (s.ok()) s = areas.FlushAll();
  return s;
}

// Runs `work` under the family's reservation, as a workstation holds it
// while the family is open: refused when a workstation has the family open.
Status UnderReservation(store::WorkAreas& areas, const Stored& stored, int family,
                        const std::function<Status()>& work) {
  Area& lista = areas.Select(kSlotLista);
  const uint32_t header = stored.lista_recnos.front();
  lista.GoTo(header);
  if (!ReserveFamily(lista)) {
    return Status::Locked("family " + std::to_string(family) +
                          " is open at a workstation (reserved)");
  }
  Status s = work();
  Status freed = FreeFamily(lista, header);
  return s.ok() ? freed : s;
}

// Finishes the family's income returns under its reservation.
Status FinishReserved(store::WorkAreas& areas, const Stored& stored, calc::FamilyData& data,
                      std::string_view choice = {}) {
  return UnderReservation(areas, stored, data.RENTANUM(),
                          [&] { return FinishAndStore(areas, stored, data, choice); });
}

// What finishing computes for the wealth tax, "¿ ACABAR ?" answered "+": the
// income passes first (the limit reads their results) unless the income tax
// is not activated, then both wealth passes; the changed records are written
// back under the family's reservation.
Status FinishWealthReserved(store::WorkAreas& areas, const Stored& stored, calc::FamilyData& data) {
  return UnderReservation(areas, stored, data.RENTANUM(), [&]() -> Status {
    if (data.Header()->GetText("ELEDECLAR") != "0") {
      calc::Liquidation scratch;
      auto finished = calc::FinishIncomeReturns(data, scratch);
      if (!finished.ok()) return finished.status();
    }
    calc::WealthLiquidation wl;
    auto finished = calc::FinishWealthReturns(data, wl);
    if (!finished.ok()) return finished.status();
    if (Status s = calc::ConfirmWealthReturns(data); !s.ok()) return s;
    Area& lista = areas.Select(kSlotLista);
    Status s = StoreFinishedRecords(lista, stored.lista, data.lista(), stored.lista_recnos);
    areas.UnlockAll();
    if (s.ok()) s = areas.FlushAll();
    return s;
  });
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

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3) return Fail(err, "usage: tribolex import DIR FILE.json", 2);
  const fs::path dir = args[1];
  auto text = platform::ReadWholeFile(args[2]);
  if (!text.ok()) return Fail(err, text.status().message());
  if (!HasTables(dir)) {
    Status s = Install(dir);
    if (!s.ok()) return Fail(err, s.ToString());
  }
  store::WorkAreas areas;
  Status s = OpenDataTables(areas, dir);
  if (!s.ok()) return Fail(err, s.ToString());
  auto doc = ParseDocument(areas, *text);
  if (!doc.ok()) return Fail(err, args[2] + ": " + doc.status().message());
  s = ImportFamily(areas, *doc);
  if (!s.ok()) return Fail(err, s.ToString());
  out << "family " << doc->family << ": " << doc->records.size() << " records, "
      << doc->elements.size() << " elements\n";
  return 0;
}

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3) return Fail(err, "usage: tribolex export DIR FAMILY", 2);
  auto family = FamilyNumber(args[2]);
  if (!family) return Fail(err, "family: a number 1 to 998 is required", 2);
  store::WorkAreas areas;
  Status s = OpenInstalled(areas, args[1]);
  if (!s.ok()) return Fail(err, s.ToString());
  auto stored = ReadExistingFamily(areas, *family);
  if (!stored.ok()) return Fail(err, stored.status().message());
  FamilyDocument doc{*family, std::move(stored->lista), std::move(stored->renta)};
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
  Status s = OpenInstalled(areas, args[1]);
  if (!s.ok()) return Fail(err, s.ToString());
  auto stored = ReadExistingFamily(areas, *family);
  if (!stored.ok()) return Fail(err, stored.status().message());

  calc::FamilyData data(stored->lista, stored->renta);
  const std::string menuval = calc::OwnDeclarants(data);
  calc::ReturnScope scope = calc::ChosenReturn(data);
  if (!options->declarants.empty()) {
    const std::string& declarants = options->declarants;
    scope = options->joint || declarants.size() > 1
                ? calc::ReturnScope::Joint(declarants)
                : calc::ReturnScope::Individual(menuval, declarants[0]);
  }
  for (char d : scope.declarants) {
    if (data.Declarant(d - '0') == nullptr) {
      return Fail(err, "family " + std::to_string(*family) + " has no declarant " + d);
    }
  }
  if (options->finish) {
    s = FinishReserved(areas, *stored, data, options->choice);
    if (!s.ok())
      return Fail(err, s.IsLocked() || s.IsInvalidArgument() ? s.message() : s.ToString());
  }

  calc::Liquidation liq;
  calc::Liquidate(scope, data, liq, options->mode);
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
  Status s = OpenInstalled(areas, args[1]);
  if (!s.ok()) return Fail(err, s.ToString());
  auto stored = ReadExistingFamily(areas, *family);
  if (!stored.ok()) return Fail(err, stored.status().message());

  calc::FamilyData data(stored->lista, stored->renta);
  const std::string own = calc::OwnDeclarants(data);
  const char declarant = options->declarant != 0 ? options->declarant : own.front();
  if (data.Declarant(declarant - '0') == nullptr) {
    return Fail(err, "family " + std::to_string(*family) + " has no declarant " + declarant);
  }
  if (options->finish) {
    s = FinishWealthReserved(areas, *stored, data);
    if (!s.ok()) return Fail(err, s.IsLocked() ? s.message() : s.ToString());
  }
  calc::WealthLiquidation wl;
  calc::LiquidateWealth(declarant, data, wl);
  out << WealthJson(*family, declarant - '0', wl);
  return 0;
}

Status ImportFamilyJson(const fs::path& dir, std::string_view json) {
  store::WorkAreas areas;
  Status s = OpenInstalled(areas, dir);
  if (!s.ok()) return s;
  auto doc = ParseDocument(areas, json);
  if (!doc.ok()) return doc.status();
  return ImportFamily(areas, *doc);
}

Status FinishFamily(const fs::path& dir, int family) {
  store::WorkAreas areas;
  Status s = OpenInstalled(areas, dir);
  if (!s.ok()) return s;
  auto stored = ReadExistingFamily(areas, family);
  if (!stored.ok()) return stored.status();
  calc::FamilyData data(stored->lista, stored->renta);
  return FinishReserved(areas, *stored, data);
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
