// The real program, run headless through tests/support/headless_run.h.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace tribolex::shell {
namespace {

using testing::RunHeadless;

using testing::TempFolder;

TEST(ProgramHeadlessTest, DumpsFullScreensAndExitsWithThreeWhenKeysRunOut) {
  TempFolder folder;
  auto run = RunHeadless("<Dump>", folder.path().string());
  EXPECT_EQ(run.exit_status, 3);
  ASSERT_EQ(run.screens.size(), 2u);  // the requested dump and the final one
  for (const auto& rows : run.screens) {
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[24].rfind("╚═══", 0), 0u) << rows[24];  // the outer frame
    EXPECT_EQ(rows[24].size(), std::string("╚").size() * 80) << rows[24];
  }
}

TEST(ProgramHeadlessTest, TheUserCanLeaveNormally) {
  // Any key past the first screen, "-" at the menu and "+" if asked to confirm.
  TempFolder folder;
  auto run = RunHeadless("x-+", folder.path().string());
  EXPECT_EQ(run.exit_status, 0) << run.output;
}

TEST(ProgramHeadlessTest, BadCommandLinesAndKeyScriptsFailCleanly) {
  EXPECT_EQ(RunHeadless("<Nope>").exit_status, 1);
  EXPECT_EQ(RunHeadless("-", "", {"--bogus"}).exit_status, 2);
  EXPECT_EQ(RunHeadless("-", "", {"--keys-file", "/nonexistent/keys"}).exit_status, 2);
}

}  // namespace
}  // namespace tribolex::shell
