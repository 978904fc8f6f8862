#pragma once

#include <filesystem>
#include <string>

namespace tribolex::lists::testing {

// The family document (family_json.h) of family `number` of a made-up
// office whose families cycle through every state a listing tells apart,
// by number % 10:
//   0 income not activated          5 separate returns: declarant 1 printed,
//   1 started (wealth started)        the spouse pending with a 2017 savings
//   2 started, a couple               loss; every 20th also a child filing
//   3 individual, pending, losses   6 joint, pending, a negative general base
//     of 2013-2014 carried            of 2013-2014 carried
//   4 individual, printed           7 joint, printed
//                                   8 individual, simplified, pending
//                                   9 started, archived to disk 3 by an old
//                                     version
// Names are spread over the alphabet unlike the numbers; each declarant
// earns wages.
std::string OfficeFamilyJson(int number);

// Installs `dir` (created when missing) and imports families 1..`families`.
void BuildOffice(const std::filesystem::path& dir, int families);

}  // namespace tribolex::lists::testing
