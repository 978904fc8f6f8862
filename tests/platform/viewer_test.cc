#include "platform/viewer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/temp_folder.h"

namespace tribolex::platform {
namespace {

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_.empty())
      ::unsetenv(name_);
    else
      ::setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

TEST(ViewerTest, CommandFollowsTheSettingOrFallsBack) {
  ScopedEnv visual("VISUAL", "true -R");
  ScopedEnv editor("EDITOR", nullptr);
  ScopedEnv pager("PAGER", nullptr);
  const std::string file = "/tmp/VIS RENTA;rm -rf.TXT";
  struct Case {
    std::string setting;
    std::vector<std::string> argv;
  } cases[] = {
      // the shipped Windows default: fall back to $VISUAL, split at blanks
      {"C:\\WINDOWS\\NOTEPAD" + std::string(21, ' '), {"true", "-R", file}},
      // a program that is here, with its own arguments
      {"cat -n   ", {"cat", "-n", file}},
      // typed through the upper-case mask: found in lower case
      {"CAT", {"cat", file}},
      // names nothing that can run
      {"NOSUCHVIEWER", {"true", "-R", file}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewerCommand(c.setting, file), c.argv) << c.setting;
  }
}

TEST(ViewerTest, ProgramViewerRunsAndWaitsAroundSuspendAndResume) {
  testing::TempFolder dir;
  dir.Write("LISTADO.TXT", "x");
  std::vector<std::string> calls;
  ProgramViewer viewer(
      "true", [&] { calls.push_back("suspend"); }, [&] { calls.push_back("resume"); });
  EXPECT_TRUE(viewer.Open(dir / "LISTADO.TXT").ok());
  EXPECT_EQ(calls, (std::vector<std::string>{"suspend", "resume"}));

  viewer.set_setting("false");
  EXPECT_TRUE(viewer.Open(dir / "LISTADO.TXT").IsIOError());
}

}  // namespace
}  // namespace tribolex::platform
