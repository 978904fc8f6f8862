/*
 * Prepares the working folder: it finds the default location, writes missing shipped files, and
 * upgrades tables by renaming files. Every rename goes through DosRename, which never overwrites.
 * The order of deletions and renames in RestructureFamilies and InstallTemplates therefore decides
 * which files end up where.
 */
#include "app/installation.h"

#include <cstdlib>
#include <fstream>

#include "shell/settings_file.h"
#include "store/table.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
  std::error_code ec;
  // Errors are swallowed, so a path that cannot be checked counts as absent.
  return fs::exists(path, ec);
}

Status Remove(const fs::path& path) {
  std::error_code ec;
  // A missing file is not an error here; only a real deletion failure sets ec.
  fs::remove(path, ec);
  if (ec) return Status::IOError(path.string() + ": cannot delete: " + ec.message());
  return Status::Ok();
}

// The table a shipped template stands for; empty for other files.
std::string TableOf(std::string_view name) {
  if (name == "LISTA17.RES") return "LISTA17.DBF";
  if (name == "RENTA17.RES") return "RENTA17.DBF";
  if (name == kSettingsTemplate) return kSettingsFile;
  return "";
}

// Writes to `path` plus ".new` and renames it into place, so `path` never holds a partial file. If
// the rename fails, the temporary file is removed. Success is still reported when `path` exists by
// then.
Status WriteNew(const fs::path& path, std::span<const unsigned char> bytes) {
  fs::path temp = path;
  temp += ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return Status::IOError(path.string() + ": cannot write");
  }
  if (!DosRename(temp, path)) {
    (void)Remove(temp);
    if (!Exists(path)) return Status::IOError(path.string() + ": cannot write");
  }
  return Status::Ok();
}

}  // namespace

fs::path DefaultWorkingFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  // An empty XDG_DATA_HOME counts as unset. Without HOME, the base becomes ./.local/share.
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / "tribolex" / "RENTA17";
}

Status InstallShippedFiles(const fs::path& folder, std::span<const shipped::ShippedFile> files,
                           int* installed) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Status::IOError(folder.string() + ": cannot create the folder: " + ec.message());
  int count = 0;
  for (const shipped::ShippedFile& file : files) {
    const fs::path target = folder / std::string(file.name);
    const std::string table = TableOf(file.name);
    // A template is skipped when its table exists, so LISTA17.RES is never written into a folder
    // that holds LISTA17.DBF.
    if (Exists(target) || (!table.empty() && Exists(folder / table))) continue;
    Status written = WriteNew(target, file.bytes);
    if (!written.ok()) return written;
    ++count;
  }
  // The count is stored only on success; an error return leaves *installed untouched.
  if (installed) *installed = count;
  return Status::Ok();
}

bool DosRename(const fs::path& from, const fs::path& to) {
  // The check on `to` matters because std::filesystem::rename replaces an existing target on
  // POSIX.
  if (!Exists(from) || Exists(to)) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

Status RestructureFamilies(const fs::path& folder) {
  auto f = [&](const char* name) { return folder / name; };
  if (!Exists(f("LISTA17.PAI")) || !Exists(f("LISTA17.RES")) || !Exists(f("LISTA17.DBF"))) {
    return Status::Ok();
  }
  // The rotation runs oldest first. DB3 is deleted, then DB2 becomes DB3 and DB1 becomes DB2, so
  // each rename finds its target free.
  if (Exists(f("LISTA17.DB1"))) {
    if (Exists(f("LISTA17.DB2"))) {
      if (Status s = Remove(f("LISTA17.DB3")); !s.ok()) return s;
      DosRename(f("LISTA17.DB2"), f("LISTA17.DB3"));
    }
    DosRename(f("LISTA17.DB1"), f("LISTA17.DB2"));
  }
  // DBF must move to DB1 before RES can become DBF, since DosRename will not overwrite.
  if (!DosRename(f("LISTA17.DBF"), f("LISTA17.DB1")) ||
      !DosRename(f("LISTA17.RES"), f("LISTA17.DBF"))) {
    return Status::IOError("LISTA17.DBF: the backup copy LISTA17.DB1 could not be made");
  }
  {
    // Both tables are opened exclusively and closed at the end of this block, before any file is
    // deleted.
    Result<std::unique_ptr<store::Table>> target =
        store::Table::Open(f("LISTA17.DBF"), store::OpenMode::kExclusive);
    if (!target.ok()) return target.status();
    Result<std::unique_ptr<store::Table>> source =
        store::Table::Open(f("LISTA17.DB1"), store::OpenMode::kExclusive);
    if (!source.ok()) return source.status();
    if (Status s = (*target)->AppendFrom(**source); !s.ok()) return s;
  }
  if (Status s = Remove(f("LISTA17.NDX")); !s.ok()) return s;
  return Remove(f("LISTA17.PAI"));
}

Status InstallTemplates(const fs::path& folder, bool* set_aside) {
  auto f = [&](const char* name) { return folder / name; };
  if (set_aside) *set_aside = false;
  if (!Exists(f("LISTA17.DBF"))) {
    DosRename(f("LISTA17.RES"), f("LISTA17.DBF"));
    DosRename(f("RENTA17.RES"), f("RENTA17.DBF"));
    return Status::Ok();
  }
  if (!Exists(f("LISTA17.RES"))) return Status::Ok();
  // A table of 256 fields or more counts as current, and its templates are simply deleted.
  int fields = 0;
  {
    Result<std::unique_ptr<store::Table>> table =
        store::Table::Open(f("LISTA17.DBF"), store::OpenMode::kExclusive);
    if (!table.ok()) return table.status();
    fields = (*table)->field_count();
  }
  if (fields >= 256) {
    if (Status s = Remove(f("LISTA17.RES")); !s.ok()) return s;
    return Remove(f("RENTA17.RES"));
  }
  // Earlier set-aside copies are deleted first so that the renames to .PDF are not refused.
  for (const char* old : {"LISTA17.PDF", "RENTA17.PDF"}) {
    if (Status s = Remove(f(old)); !s.ok()) return s;
  }
  // Each table moves aside before its template takes the name, because DosRename refuses an
  // existing target.
  DosRename(f("LISTA17.DBF"), f("LISTA17.PDF"));
  DosRename(f("LISTA17.RES"), f("LISTA17.DBF"));
  DosRename(f("RENTA17.DBF"), f("RENTA17.PDF"));
  DosRename(f("RENTA17.RES"), f("RENTA17.DBF"));
  // The old indexes describe the tables set aside.
  for (const char* index : {"LISTA17.NDX", "RENTA17.NDX", "IMPRE17.NDX", "PATRI17.NDX"}) {
    if (Status s = Remove(f(index)); !s.ok()) return s;
  }
  if (set_aside) *set_aside = true;
  return Status::Ok();
}

void InstallSettingsTemplate(const fs::path& folder) {
  DosRename(folder / kSettingsTemplate, folder / kSettingsFile);
}

}  // namespace tribolex::shell
