#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace tribolex::shell {

// `tribolex list DIR N [--from A] [--to B] [--alpha]`: listing N (1, 2, 4,
// 6, 7 or 8 of "Listados Informativos") over the families A to B (default
// 0 to 999, every family), in name order with --alpha (listings 1, 2, 4
// and 6), written to `out` exactly as its text file would hold it
// (Windows-1252). It takes the alphabetical work table as a workstation
// does, so it is refused while a workstation prints a listing. Returns 0
// when done (also when nothing qualifies: `out` then stays empty and `err`
// says why), 1 on a failure, 2 on bad usage. `clock` dates the page head.
int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const platform::Clock& clock);
int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tribolex::shell
