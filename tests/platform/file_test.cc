#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_folder.h"

namespace tribolex::platform {
namespace {

class FileTest : public ::testing::Test {
 protected:
  testing::TempFolder folder_;
  std::filesystem::path dir_ = folder_.path();
  std::filesystem::path path_ = dir_ / "T.DBF";

  File OpenRw() {
    auto f = File::Open(path_, File::Mode::kCreate);
    EXPECT_TRUE(f.ok()) << f.status().ToString();
    return std::move(f).value();
  }
};

TEST_F(FileTest, PositionalReadsAndWrites) {
  File f = OpenRw();
  ASSERT_TRUE(f.WriteAt(4, "abcd", 4).ok());
  char buf[8] = {};
  auto got = f.ReadAt(0, buf, sizeof buf);
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(*got, 8u);
  EXPECT_EQ(std::string(buf + 4, 4), "abcd");
  EXPECT_EQ(*f.Size(), 8u);
  const Status short_read = f.ReadExactlyAt(6, buf, 4);
  EXPECT_TRUE(short_read.IsCorruption());
  EXPECT_NE(short_read.message().find("T.DBF"), std::string::npos);
  ASSERT_TRUE(f.Truncate(2).ok());
  EXPECT_EQ(*f.Size(), 2u);
  EXPECT_TRUE(f.Sync().ok());
  EXPECT_TRUE(File::Open(dir_ / "NONE", File::Mode::kRead).status().IsNotFound());
}

// Two File objects on one path conflict as two processes would.
TEST_F(FileTest, AWholeFileIsReadOrItsFailureNamesIt) {
  folder_.Write("keys.txt", std::string("12\0\n", 4));
  auto text = ReadWholeFile(dir_ / "keys.txt");
  ASSERT_TRUE(text.ok()) << text.status().ToString();
  EXPECT_EQ(*text, std::string("12\0\n", 4));
  auto missing = ReadWholeFile(dir_ / "NONE.JSON");
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.status().IsNotFound());
  EXPECT_NE(missing.status().message().find("NONE.JSON"), std::string::npos);
}

TEST(ResultTest, TakingTheValueOfAFailedResultEndsTheProgram) {
  Result<int> none = Status::NotFound("LISTA17.DBF");
  EXPECT_DEATH((void)*none, "without a value.*LISTA17.DBF");
  EXPECT_DEATH((void)none.value(), "without a value");
}

TEST_F(FileTest, LocksOfTwoOpensConflict) {
  File a = OpenRw();
  File b = OpenRw();
  constexpr uint64_t kFar = uint64_t{1} << 40;
  ASSERT_TRUE(a.TryLock(kFar + 5, 1, File::LockKind::kExclusive).ok());
  EXPECT_TRUE(b.TryLock(kFar + 5, 1, File::LockKind::kExclusive).IsLocked());
  EXPECT_TRUE(b.TryLock(kFar, 100, File::LockKind::kShared).IsLocked());  // a range over it
  EXPECT_TRUE(b.TryLock(kFar + 6, 1, File::LockKind::kExclusive).ok());
  ASSERT_TRUE(a.Unlock(kFar + 5, 1).ok());
  EXPECT_TRUE(b.TryLock(kFar + 5, 1, File::LockKind::kExclusive).ok());

  // Shared locks coexist; an exclusive one waits for all of them.
  ASSERT_TRUE(a.TryLock(kFar, 1, File::LockKind::kShared).ok());
  ASSERT_TRUE(b.TryLock(kFar, 1, File::LockKind::kShared).ok());
  EXPECT_TRUE(a.TryLock(kFar, 1, File::LockKind::kExclusive).IsLocked());
}

// Closing some other descriptor of the file keeps the locks (the trap of
// process-owned fcntl locks), and closing the File drops them.
TEST_F(FileTest, LocksBelongToTheOpenNotToTheProcess) {
  File a = OpenRw();
  ASSERT_TRUE(a.TryLock(100, 1, File::LockKind::kExclusive).ok());
  const int other = ::open(path_.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  ::close(other);
  File b = OpenRw();
  EXPECT_TRUE(b.TryLock(100, 1, File::LockKind::kExclusive).IsLocked());
  { File gone = std::move(a); }
  EXPECT_TRUE(b.TryLock(100, 1, File::LockKind::kExclusive).ok());
}

}  // namespace
}  // namespace tribolex::platform
