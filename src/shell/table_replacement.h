#pragma once

#include <filesystem>

#include "platform/status.h"

namespace tribolex::shell {

// Replacing LISTA17 and RENTA17 by new tables built beside them
// ("LISTA17.$$$", "RENTA17.$$$") takes two renames. A marker file written
// before them keeps the pair together when the program ends between them:
// the next opening of the data tables completes the replacement.

inline constexpr const char* kReplacementMarker = "RECUPERA.PEN";

// Writes the marker, removes the index files of both tables (the next open
// builds them), renames RENTA17.$$$ and then LISTA17.$$$ over the tables
// and removes the marker, with the undo journals of family changes
// (FAMnnn.JNL) that belonged to the old tables. The caller holds both old
// tables exclusively.
Status ReplaceDataTables(const std::filesystem::path& folder);

// When the marker is there and no workstation has LISTA17 open (a
// replacement under way elsewhere holds it exclusively): renames whichever
// new table is still there over its table and removes the marker. Nothing
// to do without the marker.
Status FinishPendingReplacement(const std::filesystem::path& folder);

}  // namespace tribolex::shell
