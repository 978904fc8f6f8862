#include "print/sample_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "calc/family_loader.h"
#include "app/batch_commands.h"
#include "shell/data_tables.h"
#include "app/installation.h"
#include "shipped/shipped_files.h"
#include "store/work_areas.h"

namespace tribolex::print::testing {

namespace fs = std::filesystem;

const fs::path& SampleFolder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tribolex-ren-" + std::to_string(::getpid()));
    fs::remove_all(d);
    EXPECT_TRUE(shell::InstallShippedFiles(d, shipped::ShippedFiles()).ok());
    EXPECT_TRUE(shell::InstallTemplates(d).ok());
    Status s = shell::InstallSampleFamilies(d);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return d;
  }();
  return dir;
}

calc::FamilyData LoadSample(int number) {
  store::WorkAreas areas;
  Status s = shell::OpenDataTables(areas, SampleFolder());
  EXPECT_TRUE(s.ok()) << s.ToString();
  auto stored = calc::LoadFamily(areas.Select(shell::kSlotLista).table(),
                                 areas.Select(shell::kSlotRenta).table(), number);
  EXPECT_TRUE(stored.ok());
  return stored->data;
}

}  // namespace tribolex::print::testing
