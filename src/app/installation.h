#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "platform/status.h"
#include "shipped/shipped_files.h"

namespace tribolex::shell {

// The working folder used when none is named: $XDG_DATA_HOME/tribolex/
// RENTA17, or ~/.local/share/tribolex/RENTA17.
std::filesystem::path DefaultWorkingFolder();

// Gives `folder` (created when missing) the shipped files it lacks, never
// overwriting a file that is there. A table template is only delivered when
// its table is missing (LISTA17.RES without LISTA17.DBF, RENTA17.RES without
// RENTA17.DBF) and the settings template only without RENMEMOR.MEM, so an
// installed folder is never upgraded by accident. `*installed` counts the
// files written.
Status InstallShippedFiles(const std::filesystem::path& folder,
                           std::span<const shipped::ShippedFile> files, int* installed = nullptr);

// Renames like the DOS command: nothing happens when `from` is missing or
// `to` exists (false then).
bool DosRename(const std::filesystem::path& from, const std::filesystem::path& to);

// Families-table restructure with the three-generation backup, run when
// LISTA17.PAI, LISTA17.RES and LISTA17.DBF all exist: DB2 -> DB3 (the old
// DB3 deleted), DB1 -> DB2, DBF -> DB1, RES -> DBF, every record of DB1
// appended by field name, LISTA17.NDX and the marker deleted. Without the
// three files nothing happens.
Status RestructureFamilies(const std::filesystem::path& folder);

// Template installation: on a first installation the templates become the
// tables; a template beside a table of fewer than 256 fields sets the old
// tables aside as LISTA17.PDF / RENTA17.PDF and installs the new ones; a
// template beside a current table is deleted. `*set_aside` tells whether the
// old tables were set aside.
Status InstallTemplates(const std::filesystem::path& folder, bool* set_aside = nullptr);

// Settings template: RENMEMOR.RES becomes RENMEMOR.MEM when that is missing.
void InstallSettingsTemplate(const std::filesystem::path& folder);

}  // namespace tribolex::shell
