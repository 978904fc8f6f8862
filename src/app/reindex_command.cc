/*
 * Implements `tribolex reindex DIR`. It opens the folder's tables, takes every table lock,
 * rebuilds the indexes and flushes.
 */
#include "app/reindex_command.h"

#include <ostream>

#include "shell/data_tables.h"
#include "shell/table_maintenance.h"
#include "store/work_areas.h"

namespace tribolex::shell {

int RunReindex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << "tribolex: usage: tribolex reindex DIR\n";
    return 2;
  }
  store::WorkAreas areas;
  if (Status s = OpenDataTables(areas, args[1]); !s.ok()) {
    err << "tribolex: " << s.ToString() << "\n";
    return 1;
  }
  if (!LockDataTables(areas)) {
    err << "tribolex: another workstation is using the tables; nothing was changed\n";
    return 1;
  }
  // The flush runs only after a successful rebuild. Locks are released and tables closed either
  // way, and the first failure is the one reported.
  Status s = RestoreIndexes(areas);
  if (s.ok()) s = areas.FlushAll();
  areas.UnlockAll();
  areas.CloseAll();
  if (!s.ok()) {
    err << "tribolex: " << s.ToString() << "\n";
    return 1;
  }
  out << "indexes rebuilt, reservations freed\n";
  return 0;
}

}  // namespace tribolex::shell
