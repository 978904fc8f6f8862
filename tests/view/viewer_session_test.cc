// The income-tax viewer run in this process: every page drawn on screen for
// families whose lists fill every position, each label line checked once
// the values of its row are written (a value may fill only the blanks of
// its label); and a text-file request whose viewer cannot be started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "calc/family_loader.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"
#include "shell/element_lists.h"
#include "shell/program.h"
#include "shipped/shipped_files.h"
#include "support/temp_folder.h"
#include "view/income_viewer.h"
#include "view/pages.h"

namespace tribolex::view {
namespace {

// The labels of a page, each checked when the next one is fetched (its
// row is then complete) and when the page ends.
class LabelGuard final : public shell::LabelSource {
 public:
  LabelGuard(shell::LabelSource& labels, const platform::Console& console,
             const shell::RunState& run)
      : labels_(labels), console_(console), run_(run) {}

  void Skip(int n) override { labels_.Skip(n); }
  std::string Current() override {
    Check();
    label_ = labels_.Current();
    row_ = run_.MLIN;
    return label_;
  }

  // Checks the label line last written, if any.
  void Check() {
    if (row_ < 0) return;
    const int row = std::exchange(row_, -1);
    if (row < 3 || row > 21) {
      faults_.push_back(page_ + ": label written on row " + std::to_string(row) +
                        ", outside the work area: " + platform::Cp850ToUtf8(label_));
      return;
    }
    const std::string shown = console_.RowText(row);
    const std::string label = label_.substr(0, std::min<size_t>(label_.size(), 78));
    for (size_t i = 0; i < label.size(); ++i) {
      if (label[i] != ' ' && shown[i + 1] != label[i]) {
        faults_.push_back(page_ + " row " + std::to_string(row) + " column " +
                          std::to_string(i + 1) + "\n  label: " + platform::Cp850ToUtf8(label) +
                          "\n  shown: " + platform::Cp850ToUtf8(shown.substr(1, 78)));
        return;
      }
    }
  }

  void set_page(std::string page) { page_ = std::move(page); }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  shell::LabelSource& labels_;
  const platform::Console& console_;
  const shell::RunState& run_;
  std::string page_;
  std::string label_;
  int row_ = -1;
  std::vector<std::string> faults_;
};

using Marks = std::vector<std::pair<int, const char*>>;   // (position, text)
using Values = std::vector<std::pair<int, const char*>>;  // (field, amount)

// An element with every amount field set (`values` replace some) and a
// text of 60 characters (`marks` written over it, positions 1-based).
std::string Element(const char* section, int n, const Marks& marks, const Values& values) {
  std::string text = "ELEMENTO " + std::to_string(n) + " NOMBRE LARGO DE LA ENTIDAD";
  text.resize(60, 'X');
  for (auto [pos, mark] : marks) text.replace(static_cast<size_t>(pos - 1), strlen(mark), mark);
  std::string json = "{\"DECLANUM\": 1, \"APARTADO\": \"" + std::string(section) +
                     "\", \"ELEMENTO\": " + std::to_string(n) + ", \"TEXTO\": \"" + text + "\"";
  for (int f = 1; f <= 35; ++f) {
    std::string value = std::to_string(1000 + 37 * f) + ".25";
    for (auto [field, v] : values) {
      if (field == f) value = v;
    }
    json += ", \"VALOR" + std::to_string(f) + "\": " + value;
  }
  return json + "}";
}

// A family with four items in every list of pages 3 to 11 (two sheets of
// the lists of two, a summary row on the lists of three).
std::string EveryListFamily(int number) {
  struct List {
    const char* section;
    Marks marks;
    Values values;
  };
  const List lists[] = {
      {"A ", {}, {}},
      {"B ", {}, {{5, "1"}, {6, "1"}}},  // rented, and a dwelling
      {"B ", {}, {{5, "7"}}},            // let below cost
      {"B ", {}, {{5, "5"}}},            // other uses
      {"C1", {}, {}},
      {"C2", {}, {}},
      {"D1", {{59, "+1"}}, {}},
      {"D2", {{60, "5"}}, {}},
      {"D4", {{28, "644.1 "}, {60, "+"}}, {}},
      {"D5",
       {{20, "0.95"},
        {24, "0.80"},
        {28, "1"},
        {35, "0.75"},
        {39, "0.90"},
        {43, "0.90"},
        {47, "0.95"},
        {51, "0.90"},
        {60, "+"}},
       {}},
      {"D6", {{37, "+"}}, {}},
      {"E2", {{46, "B12345678 "}}, {{10, "1"}}},
      {"E3", {}, {}},
      {"E4", {}, {}},
      {"E5", {}, {}},
      {"F2", {}, {}},
      {"F3", {{31, "0"}}, {}},
      {"F3", {{31, "1"}}, {}},
      {"F3", {{31, "8"}}, {}},
      {"F3", {{31, "D"}}, {}},
      {"F4", {}, {}},
      {"F5", {}, {}},
      {"DC", {{31, "11"}}, {}},
  };
  std::string json = "{\"family\": " + std::to_string(number) +
                     ", \"records\": [{\"DECLANUM\": 0, \"ELEDECLAR\": \"I\", \"COMUNIDAD\": 12,"
                     " \"DECLANOM\": \"LISTAS LLENAS, ANA\"}, {\"DECLANUM\": 1, \"COMUNIDAD\": 12,"
                     " \"DECLANOM\": \"LISTAS LLENAS, ANA\"}], \"elements\": [";
  int n = 0;
  for (const List& list : lists) {
    for (int k = 0; k < 4; ++k) {
      if (n > 0) json += ", ";
      ++n;
      json += Element(list.section, n, list.marks, list.values);
    }
  }
  return json + "]}";
}

std::string ReadSample(const std::string& name) {
  std::ifstream in(std::filesystem::path(TRIBOLEX_SOURCE_DIR) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every page of the viewer, in menu order, and the summary.
const char* const kPageCodes[] = {"1 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10", "11", "12",
                                  "13", "14", "15", "16", "18", "19", "20", "21", "L1", "L2", "L3"};

// One workstation with a family's return computed for the viewer: the
// joint return (declarant "0") or one declarant's. `keys` feed the
// console; its dumps go to `dumps` when given.
struct Session {
  store::WorkAreas areas;
  platform::HeadlessConsole console;
  shell::RunState run;
  shell::Settings settings;
  shell::Screen screen{console, run, settings};
  calc::Liquidation liq;
  platform::FixedClock clock{Date{2018, 5, 2}};
  shell::Program p;
  ViewedReturn r;

  Session(const std::filesystem::path& dir, int family, const std::string& declarant,
          platform::Viewer& viewer, std::vector<int> keys, std::FILE* dumps = nullptr)
      : console(std::move(keys), dumps),
        p{screen, areas, liq, clock, viewer, dir, platform::DriveRoots(dir), {}} {
    EXPECT_TRUE(shell::OpenDataTables(areas, dir).ok());
    auto loaded = calc::LoadFamily(areas.Select(shell::kSlotLista).table(),
                                   areas.Select(shell::kSlotRenta).table(), family);
    EXPECT_TRUE(loaded.ok()) << loaded.status().ToString();
    if (!loaded.ok()) return;
    settings.MMEMAVISO = "";
    run.MMENUDECLA = loaded->data.MMENUDECLA();
    run.MOPCION = "2";
    const std::string who = declarant == "0" ? run.MMENUDECLA : declarant;
    r = ViewedReturn{std::move(loaded->data), who, declarant, "RENTA"};
    ComputeReturn(p, r);
  }
};

// Draws every page of family `family`'s return on screen, every sheet,
// and answers the label faults.
std::vector<std::string> DrawEveryPage(const std::filesystem::path& dir, int family,
                                       const std::string& declarant) {
  platform::RecordingViewer viewer;
  // Enough keys for every screen break.
  Session s(dir, family, declarant, viewer, std::vector<int>(5000, ' '));
  shell::TextTableLabels labels(s.areas.Select(shell::kSlotTexto));
  LabelGuard guard(labels, s.console, s.run);
  shell::Visu visu(s.screen, guard, nullptr);
  shell::ElementLists lists(s.r.family, s.run.MMENUDECLA);
  PageContext ctx{s.p, visu, labels, s.liq, s.r.family, lists, s.r.MMENUVIS, s.r.MDECLAR};
  for (const char* code : kPageCodes) {
    const PageEntry* page = FindPage(code);
    if (page == nullptr) return {std::string("no page ") + code};
    guard.set_page(std::string("page ") + code);
    ctx.MPAGCOMP = ctx.MPAGACTU = 1;
    ctx.MCORTAR = "NO";
    while (true) {
      s.run.MLIN = 2;
      s.screen.Blank(3, 1, 21, 78);
      labels.PositionBefore(page->block);
      page->routine(ctx);
      guard.Check();
      if (ctx.MCORTAR == "SI" || ctx.MPAGACTU >= ctx.MPAGCOMP) break;
      ++ctx.MPAGACTU;
    }
    EXPECT_EQ(ctx.MCORTAR, "NO") << code;
  }
  return guard.faults();
}

class ViewerSessionTest : public ::testing::Test {
 protected:
  ViewerSessionTest() {
    EXPECT_TRUE(shell::InstallShippedFiles(dir_.string(), shipped::ShippedFiles()).ok());
    EXPECT_TRUE(shell::InstallTemplates(dir_.string()).ok());
  }
  void Import(const std::string& json, int family) {
    Status s = shell::ImportFamilyJson(dir_, json);
    ASSERT_TRUE(s.ok()) << s.ToString();
    s = shell::FinishFamily(dir_, family);
    ASSERT_TRUE(s.ok()) << s.ToString();
  }

  ::tribolex::testing::TempFolder folder_;
  std::filesystem::path dir_ = folder_.path();
};

TEST_F(ViewerSessionTest, NoValueIsWrittenOverALabel) {
  struct Row {
    const char* json;  // a sample file, or empty for the family of full lists
    int family;
    const char* declarant;
  };
  const Row rows[] = {
      {"", 20, "1"},                                              // every list, two sheets
      {"data/samples/family2_couple_two_children.json", 2, "0"},  // children, joint
      {"data/samples/family4_common_property.json", 4, "1"},      // common holdings
      {"tests/view/data/family9_every_section.json", 9, "1"},     // deductions, region
      {"tests/view/data/family11_farm_gains_incentives.json", 11, "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.family);
    Import(*row.json ? ReadSample(row.json) : EveryListFamily(row.family), row.family);
    for (const std::string& fault : DrawEveryPage(dir_, row.family, row.declarant)) {
      ADD_FAILURE() << fault;
    }
  }
}

// A viewer whose program cannot be started.
class BrokenViewer final : public platform::Viewer {
 public:
  Status Open(const std::filesystem::path& file) override {
    return Status::IOError("no se puede ejecutar el visor para " + file.string());
  }
};

TEST_F(ViewerSessionTest, ViewerThatCannotStartSaysSoAndKeepsTheFile) {
  Import(ReadSample("data/samples/family1_single_employee.json"), 1);
  BrokenViewer viewer;
  char* dumps = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&dumps, &size);
  ASSERT_NE(out, nullptr);
  {
    // The failure waits for a key: the screen is dumped there.
    Session s(dir_, 1, "1", viewer, {platform::kDumpStep, ' '}, out);
    s.settings.MMEMIMPWIN = "+";
    s.run.MOPCION = "3";
    ShowRequest(s.p, s.r, "L ");
  }
  std::fclose(out);
  const std::string screen(dumps, size);
  std::free(dumps);
  EXPECT_NE(screen.find("¡ NO SE PUDO ABRIR EL VISOR. FICHERO: VISRENTA.TXT ! Pulse una tecla"),
            std::string::npos)
      << screen;
  // The summary stays in the file for the user to open by hand.
  std::ifstream in(dir_ / "VISRENTA.TXT", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("PAGINA L1"), std::string::npos) << written;
  EXPECT_NE(written.find("PAGINA L3"), std::string::npos) << written;
}

}  // namespace
}  // namespace tribolex::view
