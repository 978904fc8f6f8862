#pragma once

#include <filesystem>

#include "calc/family_data.h"

namespace tribolex::print::testing {

// A working folder holding the four shipped sample families, installed and
// finished once per test binary.
const std::filesystem::path& SampleFolder();
// Sample family `number` (1..4) as the liquidation reads it.
calc::FamilyData LoadSample(int number);

}  // namespace tribolex::print::testing
