#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tribolex::shell {

// `tribolex reindex DIR`: the recovery after an abnormal end, for
// unattended jobs. Rebuilds every index file of the folder and frees every
// family left reserved, under the table locks of all data tables. Returns
// 0 when done, 1 with a message on `err` when the folder has no tables or
// another process holds the tables (nothing is changed), 2 on bad usage.
int RunReindex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tribolex::shell
