#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "shell/import_record.h"

namespace tribolex::shell {

// What loading one import text file did.
struct ImportLoad {
  int imported = 0;
  // One message per faulty line, in code page 850, naming the file and the
  // line: "EMPEM17.TXT línea 3: línea corta (80 caracteres de 467)". When
  // there is any, nothing was imported and the table is as it was.
  std::vector<std::string> refused;
};

// Whether an imported record names an activity its section knows.
using KnownActivity = std::function<bool(const ImportRecord&)>;

// Refills the import table of section `stored_code` ("D1" EMPDN17, "D2"
// EMPDS17, "D4" EMPEM17, "D5" AGREM17) in `dir` from its text file
// (<name>.TXT, one record per line, layout in import_record.h). Every line
// is checked first: one of another length (blanks after the record aside),
// with a field that is not a number, or naming an activity that `known`
// refuses (no check when empty) is reported, and then the table keeps its
// previous contents. Otherwise the new table is written under a temporary
// name and renamed over <name>.DBF (created when missing), so that a reader
// never sees half a table, while the old one is held open exclusively.
// NotFound when the text file is missing; Locked while another workstation
// has the table open; IOError when it cannot be written (the old table then
// stays).
Result<ImportLoad> LoadImportFile(const std::filesystem::path& dir, std::string_view stored_code,
                                  const KnownActivity& known = {});

}  // namespace tribolex::shell
