#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace tribolex::shell {

// Headless commands on a working folder; they take the locks the screens
// take, so they may run beside workstations on a shared folder. Each returns
// the exit status (0 done, 1 failure with a message on `err`, 2 usage).
//
//   import DIR FILE.json   creates or replaces one family (family_json.h);
//                          a folder without tables is installed first
//   export DIR FAMILY      prints the family as JSON
//   calc DIR FAMILY [--declarants 12] [--joint] [--mode SI|NO]
//        [--finish [--choice I|S|C]]
//                          prints the liquidation as JSON; --finish first
//                          finishes the returns under the family's
//                          reservation, --choice stores the filing choice
//                          (refused when the family cannot take it)
//   wealth DIR FAMILY [--declarant D] [--finish]
//                          prints one declarant's wealth liquidation as JSON;
//                          --finish first finishes and stores the income
//                          returns (unless not activated) and the wealth ones
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunWealth(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The steps of those commands for other callers. `dir` must hold the tables.
// ImportFamilyJson creates or replaces the family of a family JSON document
// (family_json.h), as `import` does; FinishFamily computes and stores every
// income-tax return of `family` (both finishing passes), as `calc --finish`
// does, under the family's reservation (refused while a workstation has the
// family open).
Status ImportFamilyJson(const std::filesystem::path& dir, std::string_view json);
Status FinishFamily(const std::filesystem::path& dir, int family);

// Imports and finishes each shipped sample family (shipped/sample_families.h)
// into the installed folder `dir`; stops at the first failure.
Status InstallSampleFamilies(const std::filesystem::path& dir);

}  // namespace tribolex::shell
