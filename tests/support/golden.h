#pragma once

// Comparing a printed text with its golden file under the source tree,
// line by line. With TRIBOLEX_UPDATE_GOLDEN set in the environment the
// golden file is written instead (review the difference before committing
// it).
//
//   ExpectGolden(ReadText(dir / "CIRCULAR.LST"), "tests/office/golden", "carta.txt");

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tribolex::testing {

inline std::vector<std::string> GoldenLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void ExpectGolden(const std::string& text, const std::string& folder,
                         const std::string& name) {
  const std::filesystem::path golden = std::filesystem::path(TRIBOLEX_SOURCE_DIR) / folder / name;
  if (std::getenv("TRIBOLEX_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << text;
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << golden;
  std::stringstream want_text;
  want_text << in.rdbuf();
  const std::vector<std::string> got = GoldenLines(text), want = GoldenLines(want_text.str());
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    ASSERT_LT(i, got.size()) << name << ": missing line " << i + 1 << ": " << want[i];
    ASSERT_LT(i, want.size()) << name << ": extra line " << i + 1 << ": " << got[i];
    EXPECT_EQ(got[i], want[i]) << name << " line " << i + 1;
  }
}

}  // namespace tribolex::testing
