#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/import_record.h"
#include "platform/status.h"

namespace tribolex::entry {

// What loading one import text file did.
struct ImportLoad {
  int imported = 0;
  // One message per line left out, in code page 850, naming the file and
  // the line: "EMPEM17.TXT línea 3: línea corta (80 caracteres de 467)".
  std::vector<std::string> refused;
};

// Whether an imported record names an activity its section knows.
using KnownActivity = std::function<bool(const ImportRecord&)>;

// Refills the import table of section `stored_code` ("D1" EMPDN17, "D2"
// EMPDS17, "D4" EMPEM17, "D5" AGREM17) in `dir` from its text file
// (<name>.TXT, one record per line, layout in import_record.h). A line that
// is short, holds a field that is not a number, or names an activity that
// `known` refuses is left out whole with a message; the other lines become
// the table's records. The table is written to a temporary name and renamed
// over <name>.DBF, so a reader never sees half a table. NotFound when the
// text file is missing; IOError when the table cannot be written (the old
// table then stays).
Result<ImportLoad> LoadImportFile(const std::filesystem::path& dir, std::string_view stored_code,
                                  const KnownActivity& known);

// The activity checks of the sections: "D1"/"D2" the kind of activity at
// position 60 ("1" to "5"), "D5" the class at position 28 ("1" to "9");
// "D4" asks `module_code_known` about the activity code at 28..33.
KnownActivity KnownActivityOf(std::string_view stored_code,
                              std::function<bool(std::string_view code)> module_code_known);

}  // namespace tribolex::entry
