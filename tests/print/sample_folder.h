#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "calc/family_data.h"
#include "store/record.h"

namespace tribolex::print::testing {

// A working folder holding the four shipped sample families, installed and
// finished once per test binary.
const std::filesystem::path& SampleFolder();
// Sample family `number` (1..4) as the liquidation reads it.
calc::FamilyData LoadSample(int number);

// An element of `section` for `declarant` of the family of `like` (an
// element of the declaration table), with its text and the value fields
// given ({field, "123.45"}).
store::Record Element(const store::Record& like, int declarant, const char* section,
                      std::string text, std::initializer_list<std::pair<int, const char*>> values);
// A text of 70 blanks with each piece written at its position (1-based).
std::string At(std::initializer_list<std::pair<int, const char*>> pieces);

}  // namespace tribolex::print::testing
