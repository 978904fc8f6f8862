#include "print/sample_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "calc/family_loader.h"
#include "shell/data_tables.h"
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

store::Record Element(const store::Record& like, int declarant, const char* section,
                      std::string text, std::initializer_list<std::pair<int, const char*>> values) {
  store::Record r(like.schema_ptr());
  r.Blank();
  EXPECT_TRUE(r.SetNumber("RENTANUM", like.GetNumber("RENTANUM")).ok());
  EXPECT_TRUE(r.SetNumber("DECLANUM", Decimal::FromInt(declarant)).ok());
  EXPECT_TRUE(r.SetText("APARTADO", section).ok());
  text.resize(70, ' ');
  EXPECT_TRUE(r.SetText("TEXTO", text).ok());
  for (int f = 1; f <= 35; ++f) EXPECT_TRUE(r.SetNumber("VALOR" + std::to_string(f), {}).ok());
  for (const auto& [f, v] : values) {
    EXPECT_TRUE(r.SetNumber("VALOR" + std::to_string(f), *Decimal::Parse(v)).ok());
  }
  return r;
}

std::string At(std::initializer_list<std::pair<int, const char*>> pieces) {
  std::string text(70, ' ');
  for (const auto& [at, piece] : pieces) text.replace(at - 1, std::string(piece).size(), piece);
  return text;
}

}  // namespace tribolex::print::testing
