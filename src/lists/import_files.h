#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tribolex::lists {

// What "Importar Ficheros" did.
struct ImportReport {
  int tables = 0;   // tables refilled
  int records = 0;  // records written into them
  // One line per fault, in code page 850: a faulty line of a text file
  // (file name and line number; that table was left as it was) or a table
  // that could not be replaced.
  std::vector<std::string> faults;
};

// Refills the import tables of `folder` from their text files, in the order
// EMPDN17, EMPDS17, EMPEM17, AGREM17 (shell::LoadImportFile); a missing text
// file is passed over. Each table is replaced whole or not at all.
ImportReport ImportFiles(const std::filesystem::path& folder);

}  // namespace tribolex::lists
