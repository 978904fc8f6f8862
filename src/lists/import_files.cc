/*
 * Runs shell::LoadImportFile for the codes D1, D2, D4 and D5, in that order, and gathers every
 * outcome into one ImportReport, going on to the next code after any fault.
 */
#include "lists/import_files.h"

#include "shell/import_file.h"

namespace tribolex::lists {

ImportReport ImportFiles(const std::filesystem::path& folder) {
  ImportReport report;
  for (const char* code : {"D1", "D2", "D4", "D5"}) {
    const std::string table = std::string(shell::ImportTableName(code)) + ".DBF";
    Result<shell::ImportLoad> load = shell::LoadImportFile(folder, code);
    if (!load.ok()) {
      if (load.status().IsNotFound()) continue;  // no text file to import
      // A table in use elsewhere and any other load failure each get their own message line, and
      // that table is left as it was.
      report.faults.push_back(table + (load.status().IsLocked()
                                           ? ": EN USO EN OTRO PUESTO, NO SE CAMBIA"
                                           : ": NO SE PUDO ESCRIBIR, NO SE CAMBIA"));
      continue;
    }
    report.faults.insert(report.faults.end(), load->refused.begin(), load->refused.end());
    // A table counts as refilled, with its records, only when no line of its text file was
    // refused.
    if (load->refused.empty()) {
      ++report.tables;
      report.records += load->imported;
    }
  }
  return report;
}

}  // namespace tribolex::lists
