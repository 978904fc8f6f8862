#include "shell/table_replacement.h"

#include <string>

#include "platform/file.h"
#include "store/table.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

// The renames after the marker; the marker goes last.
Status CompleteRenames(const fs::path& folder) {
  std::error_code ec;
  for (const char* index : {"RENTA17.NDX", "IMPRE17.NDX", "PATRI17.NDX", "LISTA17.NDX"}) {
    fs::remove(folder / index, ec);
  }
  for (const char* table : {"RENTA17", "LISTA17"}) {
    const fs::path built = folder / (std::string(table) + ".$$$");
    if (!fs::exists(built, ec)) continue;
    fs::rename(built, folder / (std::string(table) + ".DBF"), ec);
    if (ec) return Status::IOError(built.string() + ": " + ec.message());
  }
  // Undo journals of interrupted family changes belong to the old tables.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 10 && name.rfind("FAM", 0) == 0 && name.substr(6) == ".JNL") {
      std::error_code ignored;  // a journal left behind is never replayed on these tables
      fs::remove(entry.path(), ignored);
    }
  }
  fs::remove(folder / kReplacementMarker, ec);
  if (ec) return Status::IOError((folder / kReplacementMarker).string() + ": " + ec.message());
  return Status::Ok();
}

}  // namespace

Status ReplaceDataTables(const fs::path& folder) {
  auto marker =
      platform::File::Open(folder / kReplacementMarker, platform::File::Mode::kCreateTruncate);
  if (!marker.ok()) return marker.status();
  if (Status s = marker->Sync(); !s.ok()) return s;
  return CompleteRenames(folder);
}

Status FinishPendingReplacement(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder / kReplacementMarker, ec)) return Status::Ok();
  auto lista = store::Table::Open(folder / "LISTA17.DBF", store::OpenMode::kExclusive);
  if (!lista.ok()) return lista.status().IsLocked() ? Status::Ok() : lista.status();
  return CompleteRenames(folder);
}

}  // namespace tribolex::shell
