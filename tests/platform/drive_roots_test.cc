#include "platform/drive_roots.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tribolex::platform {
namespace {

TEST(DriveRootsTest, RootFoldersMapBesideTheWorkingFolder) {
  testing::TempFolder dir;
  std::filesystem::create_directories(dir / "RENTA17");
  std::filesystem::create_directories(dir / "aeat/100");
  DriveRoots roots(dir / "RENTA17/");
  EXPECT_EQ(roots.root(), dir.path());
  EXPECT_EQ(roots.Resolve("\\RENTA16\\"), dir / "RENTA16");
  EXPECT_EQ(roots.Resolve("C:\\AEAT\\100\\"), dir / "aeat/100");  // existing, other case
  EXPECT_EQ(roots.Resolve("\\..\\..\\etc\\"), dir / "etc");       // stays under the root

  DriveRoots configured(dir / "RENTA17", "/srv/oficina");
  EXPECT_EQ(configured.Resolve("\\RENTA16\\"), std::filesystem::path("/srv/oficina/RENTA16"));
}

}  // namespace
}  // namespace tribolex::platform
