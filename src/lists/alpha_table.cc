/*
 * Keeps the temporary work table RENALFAB that listings use to print families-table lines in name
 * order. The table's fields are copied from the families table's field definitions, under new
 * names for the two header statuses. The file is created once per folder through a per-process
 * temporary file and a hard link. Open creates the table when missing, opens it in slot 6, drops
 * any stale index and empties it. Callers then Append items built with ItemOf during their scan
 * and call ForEachByName, which indexes the table by name, visits every record and empties it
 * again. The destructor repeats the cleanup and closes the slot; the caller's selected slot is
 * restored each time.
 */
#include "lists/alpha_table.h"

#include <unistd.h>

#include <system_error>
#include <vector>

#include "shell/family_select.h"
#include "store/index_spec.h"
#include "store/table.h"

namespace tribolex::lists {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTable = "RENALFAB.DBF";
constexpr const char* kIndex = "RENALFAB.NDX";
// Name first, then the declarant digit, so two declarants with the same name come out in
// declarant-number order.
constexpr const char* kKey = "DECLANOM+str(DECLANUM,1)";

// The work table's fields and the families-table field each copies its
// width from.
struct Column {
  const char* name;
  const char* from;
};
// ELEDECLAR0 and PATIMPRES0 hold the header's statuses and take their widths from the header
// fields ELEDECLAR and PATIMPRES.
constexpr Column kColumns[] = {{"RENTANUM", "RENTANUM"},    {"DECLANUM", "DECLANUM"},
                               {"DECLANOM", "DECLANOM"},    {"ELEDECLAR", "ELEDECLAR"},
                               {"PATIMPRES", "PATIMPRES"},  {"RENIMPRES", "RENIMPRES"},
                               {"TIPDECLAR", "TIPDECLAR"},  {"ELEDECLAR0", "ELEDECLAR"},
                               {"PATIMPRES0", "PATIMPRES"}, {"PATOBLIG", "PATOBLIG"}};

Result<std::shared_ptr<const store::Schema>> WorkSchema(const store::Schema& lista) {
  std::vector<store::FieldDef> fields;
  for (const Column& c : kColumns) {
    const int i = lista.IndexOf(c.from);
    // A families table lacking one of the source fields makes the work table impossible to build,
    // so creation stops here.
    if (i < 0) return Status::Corruption(std::string("LISTA17: no field ") + c.from);
    store::FieldDef def = lista.field(i);
    def.name = c.name;
    // The definition keeps the source's type and width; only the name changes and the offset is
    // reset.
    def.offset = 0;
    fields.push_back(def);
  }
  return store::Schema::Make(std::move(fields));
}

// Creates the table when the folder has none. It is written under a name of
// this process and linked into place, so two workstations starting their
// first listing at once end up sharing one file.
Status CreateIfMissing(const fs::path& folder, const store::Schema& lista) {
  const fs::path final_path = folder / kTable;
  std::error_code ec;
  // Any error while checking is treated as "absent", and creation is attempted.
  if (fs::exists(final_path, ec)) return Status::Ok();
  auto schema = WorkSchema(lista);
  if (!schema.ok()) return schema.status();
  // The process id keeps two workstations from writing the same temporary file.
  const fs::path temp = folder / ("RENALFAB." + std::to_string(::getpid()) + ".tmp");
  if (Status s = store::Table::Create(temp, **schema); !s.ok()) return s;
  // The link fails when the final file already exists, so only one creator's file ends up in
  // place.
  fs::create_hard_link(temp, final_path, ec);  // fails when another one won
  const bool linked = !ec;
  fs::remove(temp, ec);
  // The temporary file is removed in both cases. Failing to link is an error only when no table
  // ended up in place.
  if (!linked && !fs::exists(final_path, ec)) {
    return Status::IOError(final_path.string() + ": cannot be created");
  }
  return Status::Ok();
}

std::string Text(const store::Record& r, const char* name) { return r.GetText(name); }

}  // namespace

// Numbers come through IntField and texts are taken as stored. With a null header, ELEDECLAR0 and
// PATIMPRES0 keep their defaults " " and "  ".
ListingItem ItemOf(const store::Record& r, const store::Record* header) {
  ListingItem item;
  item.RENTANUM = shell::IntField(r, "RENTANUM");
  item.DECLANUM = shell::IntField(r, "DECLANUM");
  item.DECLANOM = Text(r, "DECLANOM");
  item.ELEDECLAR = Text(r, "ELEDECLAR");
  item.PATIMPRES = Text(r, "PATIMPRES");
  item.RENIMPRES = Text(r, "RENIMPRES");
  item.TIPDECLAR = Text(r, "TIPDECLAR");
  item.PATOBLIG = Text(r, "PATOBLIG");
  if (header != nullptr) {
    item.ELEDECLAR0 = Text(*header, "ELEDECLAR");
    item.PATIMPRES0 = Text(*header, "PATIMPRES");
  }
  return item;
}

Result<std::unique_ptr<AlphaTable>> AlphaTable::Open(store::WorkAreas& areas,
                                                     const fs::path& folder,
                                                     const store::Schema& lista) {
  // The caller's selected slot is saved and selected again on every return.
  const int current = areas.current_slot();
  if (Status s = CreateIfMissing(folder, lista); !s.ok()) return s;
  const bool opened = areas.NETUSE(kSlotAlfab, folder / kTable, true, 1, "ALFAB");
  // The slot's error is read before reselecting, so the reason for a failed open is not lost.
  Status why = areas.Select(kSlotAlfab).error();
  areas.Select(current);
  if (!opened) {
    areas.Close(kSlotAlfab);
    areas.Select(current);
    // A failed open with no recorded error is reported as Locked; ENTRALIS turns that into its
    // "another user" message.
    return why.ok() ? Status::Locked(std::string(kTable) + ": in use") : why;
  }
  std::unique_ptr<AlphaTable> table(new AlphaTable(areas, folder));
  table->DropIndex();  // one left by a listing that was cut short
  // The table is emptied so no line of an earlier listing can be printed.
  if (Status s = areas.Select(kSlotAlfab).Zap(); !s.ok()) {
    areas.Select(current);
    return s;
  }
  areas.Select(current);
  return table;
}

// Each step runs even when an earlier one found nothing to do. Zap is attempted only while the
// slot is in use, and its status is ignored.
AlphaTable::~AlphaTable() {
  const int current = areas_.current_slot();
  DropIndex();
  if (areas_.Select(kSlotAlfab).used()) (void)areas_.Select(kSlotAlfab).Zap();
  areas_.Close(kSlotAlfab);
  // When slot 6 itself was current, slot 5 is selected instead, because slot 6 has just been
  // closed.
  areas_.Select(current == kSlotAlfab ? 5 : current);
}

// The order is reset to 0 before the indexes are detached, so the area no longer uses an index
// whose file is about to be removed. Removal errors are ignored.
void AlphaTable::DropIndex() {
  store::Area& a = areas_.Select(kSlotAlfab);
  if (!a.used()) return;
  a.SetOrder(0);
  a.table().DetachIndexes();
  std::error_code ec;
  fs::remove(folder_ / kIndex, ec);
}

Status AlphaTable::Append(const ListingItem& item) {
  store::Table& t = areas_.Select(kSlotAlfab).table();
  // A new record on the table's own schema; the fields are set one after another and the first
  // failure stops the rest.
  store::Record r(t.schema_ptr());
  Status s = r.SetNumber("RENTANUM", Decimal::FromInt(item.RENTANUM));
  if (s.ok()) s = r.SetNumber("DECLANUM", Decimal::FromInt(item.DECLANUM));
  const std::pair<const char*, const std::string*> texts[] = {
      {"DECLANOM", &item.DECLANOM},     {"ELEDECLAR", &item.ELEDECLAR},
      {"PATIMPRES", &item.PATIMPRES},   {"RENIMPRES", &item.RENIMPRES},
      {"TIPDECLAR", &item.TIPDECLAR},   {"ELEDECLAR0", &item.ELEDECLAR0},
      {"PATIMPRES0", &item.PATIMPRES0}, {"PATOBLIG", &item.PATOBLIG}};
  for (const auto& [name, value] : texts) {
    if (s.ok()) s = r.SetText(name, *value);
  }
  if (!s.ok()) return s;
  return t.Append(r).status();
}

Status AlphaTable::ForEachByName(const std::function<void(const ListingItem&)>& fn) {
  store::Area& a = areas_.Select(kSlotAlfab);
  auto key = store::IndexSpec::Parse(kKey);
  if (!key.ok()) return key.status();
  // Any leftover index is dropped first, so the index is always built from the rows appended for
  // this listing.
  DropIndex();
  std::string notice;
  if (Status s = a.table().AttachIndex(folder_ / kIndex, *key, &notice); !s.ok()) return s;
  // Order 1 is the index just attached.
  a.SetOrder(1);
  for (a.GoTop(); !a.Eof(); a.Skip()) {
    const store::Record& r = a.Get();
    ListingItem item = ItemOf(r, nullptr);
    // The header statuses come from the work table's own columns, since ItemOf was given no
    // header.
    item.ELEDECLAR0 = r.GetText("ELEDECLAR0");
    item.PATIMPRES0 = r.GetText("PATIMPRES0");
    fn(item);
  }
  // The scan's error is kept and cleared. The index is dropped and the table emptied even after a
  // failed scan, and the scan's error wins over Zap's status.
  Status s = a.error();
  a.ClearError();
  DropIndex();
  Status zapped = a.Zap();
  return s.ok() ? zapped : s;
}

}  // namespace tribolex::lists
