// Runs of filing files: where the files go, what INTERREN, PAPELREN and
// PAPELREN.BAT list, and the failures that must list nothing.

#include "print/filing_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "print/ren_validator.h"
#include "print/sample_folder.h"
#include "store/table.h"

namespace tribolex::print {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path root = fs::temp_directory_path() / ("tribolex-run-" + std::to_string(::getpid()));
  fs::path work = root / "RENTA17";
  platform::DriveRoots roots{work, root};
  Folder() {
    fs::remove_all(root);
    fs::create_directories(work);
  }
  ~Folder() { fs::remove_all(root); }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Listed(const fs::path& table) {
  auto t = store::Table::Open(table);
  EXPECT_TRUE(t.ok());
  std::vector<std::string> out;
  store::Record rec((*t)->schema_ptr());
  for (uint32_t n = 1; n <= (*t)->record_count(); ++n) {
    EXPECT_TRUE((*t)->Read(n, &rec).ok());
    std::string text = rec.GetText("TEXTO");
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out.push_back(text);
  }
  return out;
}

void PrepareSample(FilingRun& run, int number, char digit) {
  const calc::FamilyData family = testing::LoadSample(number);
  calc::Liquidation liq;
  calc::Liquidate(digit == '0' ? calc::ReturnScope::Joint(calc::OwnDeclarants(family))
                               : calc::ReturnScope::Individual(calc::OwnDeclarants(family), digit),
                  family, liq);
  Status s = run.Prepare(family, digit, liq);
  ASSERT_TRUE(s.ok()) << s.ToString();
}

TEST(FilingRunTest, InternetFilesGoUnderTheAgencyFolderAndAreListed) {
  Folder f;
  FilingRun::Options options;
  options.envelope.developer_nif = "B12345678";
  {
    auto run = FilingRun::Start(f.work, f.roots, options);
    ASSERT_TRUE(run.ok()) << run.status().ToString();
    PrepareSample(**run, 1, '1');
    PrepareSample(**run, 2, '0');
  }
  for (const char* name : {"100001_1.REN", "100002_0.REN"}) {
    const std::string file = ReadAll(f.root / "AEAT" / "100" / name);
    EXPECT_TRUE(testing::ValidateRenFile(file).empty()) << name;
  }
  EXPECT_EQ(Listed(f.work / "INTERREN.DBF"),
            (std::vector<std::string>{"\\AEAT\\100\\100001_1.REN", "\\AEAT\\100\\100002_0.REN"}));

  // A new run appends; with "delete the previous ones" it starts afresh.
  {
    auto run = FilingRun::Start(f.work, f.roots, options);
    ASSERT_TRUE(run.ok());
    PrepareSample(**run, 3, '1');
  }
  EXPECT_EQ(Listed(f.work / "INTERREN.DBF").size(), 3u);
  options.delete_previous = true;
  {
    auto run = FilingRun::Start(f.work, f.roots, options);
    ASSERT_TRUE(run.ok());
    PrepareSample(**run, 4, '0');
  }
  EXPECT_EQ(Listed(f.work / "INTERREN.DBF"),
            (std::vector<std::string>{"\\AEAT\\100\\100004_0.REN"}));
  EXPECT_FALSE(fs::exists(f.root / "AEAT" / "100" / "100001_1.REN"));
  EXPECT_TRUE(fs::exists(f.root / "AEAT" / "100" / "100004_0.REN"));
}

TEST(FilingRunTest, PaperRunWritesTheGeneratorScript) {
  Folder f;
  FilingRun::Options options;
  options.kind = FilingRun::Kind::kPaper;
  options.copy = "S";
  auto run = FilingRun::Start(f.work, f.roots, options);
  ASSERT_TRUE(run.ok());
  PrepareSample(**run, 3, '1');
  PrepareSample(**run, 4, '2');
  ASSERT_TRUE((*run)->Finish().ok());
  EXPECT_EQ(ReadAll(f.work / "PAPELREN.BAT"),
            "if exist 100003_1.REN call papelpdf 100 100003_1 N S E\r\n"
            "if exist 100004_2.REN call papelpdf 100 100004_2 N S E\r\n");
  EXPECT_TRUE(fs::exists(f.work / "100003_1.REN"));
  EXPECT_TRUE(fs::exists(f.work / "PAPELREN.BAN"));
  run->reset();

  // The next paper run deletes the files of the last one and empties the list.
  auto again = FilingRun::Start(f.work, f.roots, options);
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(fs::exists(f.work / "100003_1.REN"));
  EXPECT_FALSE(fs::exists(f.work / "100004_2.REN"));
  again->reset();
  EXPECT_TRUE(Listed(f.work / "PAPELREN.DBF").empty());
}

TEST(FilingRunTest, AnAgencyFolderThatCannotBeMadeListsNothing) {
  Folder f;
  std::ofstream(f.root / "AEAT") << "a file where the folder should be";
  auto run = FilingRun::Start(f.work, f.roots, {});
  ASSERT_TRUE(run.ok());
  const calc::FamilyData family = testing::LoadSample(1);
  calc::Liquidation liq;
  calc::Liquidate(calc::ChosenReturn(family), family, liq);
  const Status s = (*run)->Prepare(family, '1', liq);
  EXPECT_EQ(platform::Cp850ToUtf8(s.message()),
            "¡ NO SE PUEDE ESCRIBIR EN \\AEAT\\100\\ ! Pulse una tecla ...");
  run->reset();
  EXPECT_TRUE(Listed(f.work / "INTERREN.DBF").empty());
}

TEST(FilingRunTest, ASecondRunOnTheSameFolderIsRefused) {
  Folder f;
  auto first = FilingRun::Start(f.work, f.roots, {});
  ASSERT_TRUE(first.ok());
  auto second = FilingRun::Start(f.work, f.roots, {});
  ASSERT_FALSE(second.ok());
  EXPECT_TRUE(second.status().IsLocked());
}

}  // namespace
}  // namespace tribolex::print
