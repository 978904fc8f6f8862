#pragma once

#include <functional>
#include <string_view>

#include "shell/import_file.h"

namespace tribolex::entry {

// The activity checks of the business sections for loading an import file
// (shell::LoadImportFile): "D1"/"D2" the kind of activity at position 60
// ("1" to "5"), "D5" the class at position 28 ("1" to "9"); "D4" asks
// `module_code_known` about the activity code at 28..33.
shell::KnownActivity KnownActivityOf(std::string_view stored_code,
                                     std::function<bool(std::string_view code)> module_code_known);

}  // namespace tribolex::entry
