// The income-tax viewer driven through the real program: pages dumped and
// their amounts read at the columns the pages write them, against the
// liquidation computed here for the same declarants.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "shell/data_tables.h"
#include "shell/settings_file.h"
#include "shipped/shipped_files.h"
#include "support/golden.h"
#include "support/headless_run.h"
#include "support/screen_text.h"
#include "support/temp_folder.h"

namespace tribolex::view {
namespace {

using namespace tribolex::decimal_literals;
using ::tribolex::testing::RunHeadless;
using ::tribolex::testing::ScreenAmount;
using ::tribolex::testing::ScreenText;
using Screen = std::vector<std::string>;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Sample(const std::string& name) {
  return ReadFile(std::filesystem::path(TRIBOLEX_SOURCE_DIR) / "data/samples" / name);
}

// One amount of a dumped page: screen `dump`, row, column, and the value
// the liquidation gives for it.
struct Place {
  int dump, row, col;
  std::function<Decimal(const calc::Liquidation&)> value;
  const char* what;
};

Decimal Slot(const calc::Liquidation& l, int n) { return l.A_LIQUI[n]; }

class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest() {
    EXPECT_TRUE(shell::InstallShippedFiles(folder_.path().string(), shipped::ShippedFiles()).ok());
    EXPECT_TRUE(shell::InstallTemplates(folder_.path().string()).ok());
  }

  void Import(const std::string& json) {
    Status s = shell::ImportFamilyJson(folder_.path().string(), json);
    ASSERT_TRUE(s.ok()) << s.ToString();
    // The viewer opens finished returns: their stored reductions count.
    const size_t at = json.find("\"family\":");
    ASSERT_NE(at, std::string::npos);
    s = shell::FinishFamily(folder_.path().string(), std::stoi(json.substr(at + 9)));
    ASSERT_TRUE(s.ok()) << s.ToString();
  }

  // The liquidation the viewer shows: the joint return or declarant 1's.
  calc::Liquidation Expected(int family, bool joint) {
    store::WorkAreas areas;
    EXPECT_TRUE(shell::OpenDataTables(areas, folder_.path().string()).ok());
    auto loaded = calc::LoadFamily(areas.Select(shell::kSlotLista).table(),
                                   areas.Select(shell::kSlotRenta).table(), family);
    if (!loaded.ok()) {
      ADD_FAILURE() << loaded.status().ToString();
      return {};
    }
    const std::string own = calc::OwnDeclarants(loaded->data);
    calc::Liquidation liq;
    calc::Liquidate(joint ? calc::ReturnScope::Joint(own) : calc::ReturnScope::Individual(own, '1'),
                    loaded->data, liq, "SI");
    return liq;
  }

  // Opens family `family`'s return (declarant 1 unless joint) and sends
  // `keys` at the page prompt.
  std::vector<Screen> View(int family, bool joint, const std::string& keys) {
    const std::string open = "x1" + std::to_string(family) + "<Enter>5" + (joint ? "" : "1");
    return RunHeadless(open + keys, folder_.path().string()).screens;
  }

  void ExpectPlaces(const std::vector<Screen>& screens, const calc::Liquidation& liq,
                    const std::vector<Place>& places) {
    for (const Place& p : places) {
      SCOPED_TRACE(p.what);
      ASSERT_LT(p.dump, static_cast<int>(screens.size()));
      const Screen& screen = screens[static_cast<size_t>(p.dump)];
      std::optional<Decimal> shown = ScreenAmount(screen, p.row, p.col);
      ASSERT_TRUE(shown.has_value()) << ScreenText(screen, p.row, 0, 80);
      EXPECT_EQ(*shown, p.value(liq)) << ScreenText(screen, p.row, 0, 80);
    }
  }

  ::tribolex::testing::TempFolder folder_;
};

// The summary ("L "): twelve screen groups, End of none.
const std::string kSummaryKeys = [] {
  std::string keys = "L<Enter>";
  for (int i = 0; i < 12; ++i) keys += "<Dump> ";
  return keys;
}();

std::vector<Place> SummaryPlaces() {
  auto s = [](int n) { return [n](const calc::Liquidation& l) { return Slot(l, n); }; };
  return {
      {0, 5, 34, s(1), "L1 line 3: gross wages"},
      {0, 13, 66, s(6), "L1 line 11: net employment income"},
      {3, 8, 66, s(28), "L1 line 47: general tax base"},
      {3, 12, 66, s(34), "L1 line 51: general liquidable base taxed (0475)"},
      {3, 20, 66, s(39), "L1 line 59: savings liquidable base"},
      {4, 4, 50, s(118), "L2 line 2: state minimum of the general base"},
      {4, 4, 67, s(177), "L2 line 2: regional minimum of the general base"},
      {4, 15, 66, s(51), "L2 line 13: state scale quota"},
      {7, 18, 66, s(134), "L2 line 60: state liquid quota"},
      {7, 19, 66, s(133), "L2 line 61: regional liquid quota"},
      {7, 20, 66, s(74), "L2 line 62: liquid quota"},
      {9, 7, 66, s(78), "L3 line 18: resulting quota"},
      {10, 15, 66, s(87), "L3 line 31: payments on account"},
      {11, 3, 66, s(88), "L3 line 32: differential quota"},
      {11, 16, 66, s(220), "L3 line 45: result"},
  };
}

TEST_F(ViewerTest, SummaryOfEverySampleShowsTheComputedSlots) {
  struct Row {
    const char* file;
    int family;
    bool joint;
  };
  const Row rows[] = {
      {"family1_single_employee.json", 1, false},
      {"family2_couple_two_children.json", 2, true},
      {"family3_pensioner.json", 3, false},
      {"family4_common_property.json", 4, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    Import(Sample(row.file));
    const std::vector<Screen> screens = View(row.family, row.joint, kSummaryKeys);
    ExpectPlaces(screens, Expected(row.family, row.joint), SummaryPlaces());
  }
}

TEST_F(ViewerTest, JointReturnResultMatchesTheWorkedFigure) {
  Import(Sample("family2_couple_two_children.json"));
  const std::vector<Screen> screens = View(2, true, kSummaryKeys);
  ASSERT_GE(screens.size(), 12u);
  // The couple's joint return, worked by hand in the sample tests.
  EXPECT_EQ(ScreenText(screens[11], 16, 66, 11), "    -905.50");
  // No declarant list for a joint return: the heading names the couple.
  EXPECT_NE(screens[0][1].find("CONJUNTA"), std::string::npos);
}

TEST_F(ViewerTest, EmploymentAndCapitalPagesShowTheirSlots) {
  Import(Sample("family4_common_property.json"));
  // Page 3 in two screens (a break after line 17, line 17 repeated), then
  // page 4, then pages 14 to 16.
  const std::vector<Screen> screens =
      View(4, true,
           "3<Enter><Dump> <Dump> <Dump> 4<Enter><Dump> <Dump> <Dump> <Dump> "
           "14<Dump> 16<Dump> ");
  auto s = [](int n) { return [n](const calc::Liquidation& l) { return Slot(l, n); }; };
  const std::vector<Place> places = {
      {0, 5, 67, s(1), "page 3 line 3: wages"},
      {0, 12, 67,
       [](const auto& l) {
         return Slot(l, 1) + Slot(l, 2) + Slot(l, 3) + Slot(l, 167) + Slot(l, 166) - Slot(l, 4);
       },
       "page 3 line 10: computable income"},
      {1, 3, 67,
       [](const auto& l) {
         return Slot(l, 1) + Slot(l, 2) + Slot(l, 3) + Slot(l, 167) + Slot(l, 166) - Slot(l, 4) -
                Slot(l, 5);
       },
       "page 3 line 17 repeated at the top"},
      {1, 10, 67, s(6), "page 3 line 24: net reduced employment income"},
      {2, 15, 67, s(10), "page 3 line 38: gross savings capital income"},
      {2, 20, 67, s(11), "page 3 line 43: net savings capital income"},
      {5, 3, 67, s(101), "page 4 line 48: imputed real-estate income"},
      {5, 4, 67, s(103), "page 4 line 49: net rental income"},
      {7, 4, 49, s(40), "page 14 line 2: personal minimum, state"},
      {7, 9, 49, s(118), "page 14 line 7: minimum of the general base"},
      {8, 3, 66, s(78), "page 16 line 1: resulting quota"},
      {8, 16, 66, s(87), "page 16 line 14: payments on account"},
  };
  ExpectPlaces(screens, Expected(4, true), places);
  // The rented flat held in common is listed whole in the joint return.
  EXPECT_EQ(ScreenText(screens[3], 6, 8, 6), "COMUN ");
}

TEST_F(ViewerTest, PageMenuMarksThePagesWithData) {
  // Menu rows: pages 2 to 11 on rows 11 to 20 (column 1), pages 12 to 16 on
  // rows 11 to 15 and 18 to 21 on rows 16 to 19 (column 38), the summary on
  // row 20.
  struct Row {
    const char* file;
    int family;
    bool joint;
    bool page2;  // children or other relatives on the cover page
    bool page4;  // real estate
  };
  const Row rows[] = {
      {"family1_single_employee.json", 1, false, false, false},
      {"family2_couple_two_children.json", 2, true, true, false},
      {"family4_common_property.json", 4, true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    Import(Sample(row.file));
    const std::vector<Screen> screens = View(row.family, row.joint, "<Dump>");
    ASSERT_FALSE(screens.empty());
    const Screen& menu = screens[0];
    auto mark = [&menu](bool on) { return std::string(on ? "->" : "  "); };
    EXPECT_EQ(ScreenText(menu, 11, 1, 2), mark(row.page2)) << menu[11];
    EXPECT_EQ(ScreenText(menu, 12, 1, 2), mark(true)) << menu[12];  // employment
    EXPECT_EQ(ScreenText(menu, 13, 1, 2), mark(row.page4)) << menu[13];
    EXPECT_EQ(ScreenText(menu, 14, 1, 2), mark(false)) << menu[14];  // no activities
    EXPECT_EQ(ScreenText(menu, 15, 38, 2), mark(true)) << menu[15];  // page 16
    EXPECT_EQ(ScreenText(menu, 20, 38, 2), mark(true)) << menu[20];  // summary
  }
}

TEST_F(ViewerTest, PromptRefusesAnUnknownPageAndLeaves) {
  Import(Sample("family1_single_employee.json"));
  // "2" is no page; "-" leaves the page prompt, then the declarant prompt.
  std::vector<Screen> screens = View(1, false, "2<Enter><Dump>-<Dump>-<Dump>");
  ASSERT_GE(screens.size(), 3u);
  EXPECT_NE(screens[0][23].find("¿ PAGINA ?    [2 ]"), std::string::npos) << screens[0][23];
  EXPECT_NE(screens[1][23].find("¿DECLARANTE?"), std::string::npos) << screens[1][23];
  EXPECT_NE(screens[2][23].find("¿ OPCION ?"), std::string::npos) << screens[2][23];
}

TEST_F(ViewerTest, PageWithoutDataIsRefusedWithItsMessage) {
  Import(Sample("family1_single_employee.json"));
  std::vector<Screen> screens = View(1, false, "5<Enter><Dump> <Dump>");
  ASSERT_GE(screens.size(), 2u);
  EXPECT_NE(screens[0][23].find("¡ PAGINA SIN DATOS !. Pulse una tecla ..."), std::string::npos)
      << screens[0][23];
  EXPECT_NE(screens[1][23].find("¿ PAGINA ?"), std::string::npos) << screens[1][23];
}

TEST_F(ViewerTest, EndStopsTheWholeSummary) {
  Import(Sample("family1_single_employee.json"));
  const std::vector<Screen> screens = View(1, false, "L<Enter><End><Dump>");
  ASSERT_GE(screens.size(), 1u);
  EXPECT_NE(screens[0][23].find("¿ PAGINA ?"), std::string::npos) << screens[0][23];
}

TEST_F(ViewerTest, FamilyWithEveryKindOfIncomeShowsItOnItsPages) {
  Import(ReadFile(std::filesystem::path(TRIBOLEX_SOURCE_DIR) /
                  "tests/view/data/family9_every_section.json"));
  // Each page up to the screen holding the amounts checked; End leaves the
  // rest of a page.
  const std::vector<Screen> screens =
      View(9, false,
           "5<Enter><Dump> <Dump> <Dump> 12<Dump><End>13<Dump> <Dump> <Dump> <Dump> "
           "19<Dump><End>21<Dump><End>4<Enter><Dump> <Dump><End>");
  auto s = [](int n) { return [n](const calc::Liquidation& l) { return Slot(l, n); }; };
  auto is = [](Decimal d) { return [d](const calc::Liquidation&) { return d; }; };
  const std::vector<Place> places = {
      {0, 11, 40, is(20000_d), "page 5 line 9: the activity's sales"},
      {2, 14, 67, s(15), "page 5 line 42: activities in direct estimation"},
      {3, 14, 67, s(28), "page 12 line 12: general tax base"},
      {7, 5, 66, s(30), "page 13 line 43: pension schemes granted"},
      {7, 13, 67, s(34), "page 13 line 51: general liquidable base taxed (0475)"},
      {8, 6, 67, s(67), "page 19 line 4: first 150 of donations"},
      {9, 16, 67, s(90), "page 21: regional deductions of Madrid"},
      {11, 3, 67, is(9000_d), "page 4: the rented flat's income"},
  };
  ExpectPlaces(screens, Expected(9, false), places);
  EXPECT_EQ(ScreenText(screens[0], 5, 40, 6), "DECLAR");
  EXPECT_EQ(ScreenText(screens[0], 7, 40, 6), "NORMAL");
  EXPECT_NE(screens[3][23].find("VISUALIZANDO PAGINA 12"), std::string::npos);
  EXPECT_EQ(ScreenText(screens[10], 6, 8, 6), "DECLAR");  // the rented flat's owner
  EXPECT_EQ(ScreenText(screens[10], 6, 16, 6), "100.00");
  EXPECT_EQ(ScreenText(screens[9], 16, 56, 10), "SUMA [519]");
}

TEST_F(ViewerTest, ModulesAndAttributedIncomeShowTheirItems) {
  Import(ReadFile(std::filesystem::path(TRIBOLEX_SOURCE_DIR) /
                  "tests/view/data/family10_modules_and_attribution.json"));
  const std::vector<Screen> screens =
      View(10, false, "6<Enter><Dump> <Dump> 8<Enter><Dump><End>9<Enter><Dump><End>");
  auto s = [](int n) { return [n](const calc::Liquidation& l) { return Slot(l, n); }; };
  auto is = [](Decimal d) { return [d](const calc::Liquidation&) { return d; }; };
  const std::vector<Place> places = {
      {0, 8, 33, is(6248.22_d), "page 6 line 6: the first module's yield"},
      {1, 21, 67, s(20), "page 6 line 34: activities in objective estimation"},
      {2, 10, 28, is(1200_d), "page 8 line 8: the entity's movable capital, general base"},
      {2, 10, 67, s(16), "page 8 line 8: attributed movable capital, general base"},
      {3, 10, 67, s(120), "page 9 line 8: international transparency"},
  };
  ExpectPlaces(screens, Expected(10, false), places);
  // The module names come from the activity table for epigraph 644.1.
  EXPECT_EQ(ScreenText(screens[0], 8, 10, 15), "Pers.asal.fabr.");
  EXPECT_EQ(ScreenText(screens[2], 6, 28, 6), " 50.00");
}

TEST_F(ViewerTest, FarmIncomeGainsAndIncentivesShowTheirSlots) {
  Import(ReadFile(std::filesystem::path(TRIBOLEX_SOURCE_DIR) /
                  "tests/view/data/family11_farm_gains_incentives.json"));
  // Page 7 to its last screen; page 10 over its two sheets (four shares,
  // three a sheet); page 11; page 20 to its last screen.
  const std::vector<Screen> screens =
      View(11, false,
           "7<Enter>   <Dump> 10<Dump> <Dump> <Dump> <Dump> 11<Dump> <Dump> "
           "20<Dump> <Dump> <Dump> <Dump> <Dump> <Dump> <Dump> ");
  auto s = [](int n) { return [n](const calc::Liquidation& l) { return Slot(l, n); }; };
  auto is = [](Decimal d) { return [d](const calc::Liquidation&) { return d; }; };
  auto pending = [](int n) { return [n](const calc::Liquidation& l) { return l.A_DED_SDO[n]; }; };
  auto applied = [](int n) { return [n](const calc::Liquidation& l) { return l.A_DED_APL[n]; }; };
  auto sums = [](int from, int to, bool apl) {
    return [=](const calc::Liquidation& l) {
      Decimal sum;
      for (int n = from; n <= to; ++n) sum += apl ? l.A_DED_APL[n] : l.A_DED_SDO[n];
      return sum;
    };
  };
  auto carried = [](const calc::Liquidation& l) {
    return Slot(l, 63) + Slot(l, 64) + Slot(l, 158);
  };
  const std::vector<Place> places = {
      {0, 3, 35, is(6030_d), "page 7 line 35: the farm's yield before reductions"},
      {0, 12, 67, s(21), "page 7 line 44: agricultural revenue"},
      {0, 15, 67, s(22), "page 7 line 47: agricultural income in objective estimation"},
      {1, 17, 67, s(163), "page 10 line 15: listed shares, gains to integrate"},
      {1, 19, 67, s(164), "page 10 line 17: listed shares, losses to integrate"},
      {1, 19, 40, is(1100_d), "page 10 line 17: the second share's loss"},
      {2, 8, 67, [](const auto& l) { return Slot(l, 93) - Slot(l, 163); },
       "page 10 line 72: gains of earlier years imputed now"},
      {2, 14, 67, [](const auto& l) { return Slot(l, 95) - Slot(l, 164); },
       "page 10 line 78: losses of earlier years imputed now"},
      {3, 19, 28, is(550_d), "page 10, second sheet: the fourth share's loss"},
      {5, 8, 67, s(92), "page 11 line 6: gains not from transfers"},
      {6, 5, 67, [](const auto& l) { return Slot(l, 91) + Slot(l, 92) + Slot(l, 182); },
       "page 11 line 36: general-base gains"},
      {6, 7, 67, s(27), "page 11 line 38: general-base balance"},
      {6, 12, 67, s(93), "page 11 line 43: savings-base gains"},
      {6, 13, 52, s(95), "page 11 line 44: savings-base losses"},
      {6, 14, 67, s(35), "page 11 line 45: savings-base balance"},
      {7, 8, 42, pending(1), "page 20 line 6: kind 1 pending"},
      {7, 8, 54, applied(1), "page 20 line 6: kind 1 applied"},
      {7, 11, 42, pending(4), "page 20 line 9: kind 4 before kind 3"},
      {8, 6, 42, pending(10), "page 20 line 17: kind 10 pending"},
      {10, 13, 42, pending(48), "page 20 line 55: kind 48 pending"},
      {11, 14, 42, sums(1, 63, false), "page 20 line 71: pending kinds 1 to 63"},
      {11, 14, 54, sums(1, 63, true), "page 20 line 71: applied kinds 1 to 63"},
      {11, 18, 20, pending(66), "page 20 line 75: limit base 66"},
      {11, 18, 43, pending(64), "page 20 line 75: limit base 64"},
      {11, 18, 66, pending(68), "page 20 line 75: limit base 68"},
      {11, 20, 66, s(158), "page 20 line 77: investment of profits"},
      {12, 8, 42, pending(74), "page 20 line 84: kind 74 before kind 73"},
      {12, 9, 42, pending(73), "page 20 line 85: kind 73"},
      {12, 13, 54, sums(71, 77, true), "page 20 line 89: applied kinds 71 to 77"},
      {13, 5, 66, carried, "page 20 line 92: incentives applied"},
      {13, 7, 50, [&](const auto& l) { return Round2(carried(l) * 0.50_d); },
       "page 20 line 94: state half"},
      {13, 7, 66, [&](const auto& l) { return carried(l) - Round2(carried(l) * 0.50_d); },
       "page 20 line 94: regional half"},
  };
  ExpectPlaces(screens, Expected(11, false), places);
}

TEST_F(ViewerTest, FamilyWithoutElementsPrintsOnlyThePagesOfItsBasesAndTax) {
  Import(
      "{\"family\": 12, \"records\": [{\"DECLANUM\": 0, \"ELEDECLAR\": \"I\", \"COMUNIDAD\":"
      " 12, \"DECLANOM\": \"VACIO, ANA\"}, {\"DECLANUM\": 1, \"COMUNIDAD\": 12,"
      " \"DECLANOM\": \"VACIO, ANA\"}], \"elements\": []}");
  const std::vector<Screen> screens = View(12, false, "3<Enter><Dump> +00<Dump>");
  ASSERT_GE(screens.size(), 2u);
  EXPECT_NE(screens[0][23].find("¡ PAGINA SIN DATOS !"), std::string::npos) << screens[0][23];
  const std::string text =
      ReadFile(std::filesystem::path(folder_.path().string()) / "VISRENTA.TXT");
  std::vector<std::string> pages;
  for (size_t at = 0; (at = text.find("PAGINA ", at)) != std::string::npos; at += 7) {
    pages.push_back(text.substr(at + 7, 2));
  }
  // Page 1 always; then only the pages the computation marks (bases,
  // minimum, quotas), none of the income pages.
  EXPECT_EQ(pages, (std::vector<std::string>{"1\n", "12", "13", "14", "15", "16"}));
}

TEST_F(ViewerTest, AllPagesAndSummaryGoToTheTextFile) {
  struct Row {
    const char* file;
    int family;
    bool joint;
    const char* keys;  // at the page prompt, printer mode already on
    const char* golden;
  };
  const Row rows[] = {
      {"family1_single_employee.json", 1, false, "00", "visrenta_family1_all.txt"},
      {"family4_common_property.json", 4, true, "L<Enter>", "visrenta_family4_summary.txt"},
      {"family4_common_property.json", 4, true, "4<Enter>", "visrenta_family4_page4.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.golden);
    Import(Sample(row.file));
    // Printer mode, the request, then out to the main menu (the family free again).
    const std::string leave = row.joint ? "---" : "----";
    const std::vector<Screen> screens =
        View(row.family, row.joint, std::string("+") + row.keys + "<Dump>" + leave);
    ASSERT_FALSE(screens.empty());
    // Back at the prompt, still in printer mode.
    EXPECT_NE(screens[0][23].find("[+ ] Por Pantalla"), std::string::npos) << screens[0][23];
    ::tribolex::testing::ExpectGolden(
        ReadFile(std::filesystem::path(folder_.path().string()) / "VISRENTA.TXT"),
        "tests/view/golden", row.golden);
  }
}

// The sheets of VISRENTA.TXT: the runs of lines each ended by a rule of
// 79 "-".
std::vector<std::vector<std::string>> Sheets(const std::string& text) {
  std::vector<std::vector<std::string>> sheets(1);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    sheets.back().push_back(line);
    if (line == std::string(79, '-')) sheets.emplace_back();
  }
  if (sheets.back().empty()) sheets.pop_back();
  return sheets;
}

TEST_F(ViewerTest, LongPagesBreakInTheTextFileAtThePageLength) {
  Import(ReadFile(std::filesystem::path(TRIBOLEX_SOURCE_DIR) /
                  "tests/view/data/family11_farm_gains_incentives.json"));
  const std::filesystem::path mem = folder_.path() / "RENMEMOR.MEM";
  const std::filesystem::path written = folder_.path() / "VISRENTA.TXT";
  const std::string heading = " RENTA :  11/ 1.- DECLAR. GRANJERO INVERSOR, EVA ";
  std::vector<std::string> lines_of_page20[2];
  for (int MLONG : {66, 72}) {
    SCOPED_TRACE(MLONG);
    shell::Settings settings;
    settings.MMEMPAGINA = MLONG;
    ASSERT_TRUE(shell::SaveSettings(mem, settings).ok());
    // Page 20 (95 label lines) alone: two sheets under the same heading.
    View(11, false, "+20<Dump>----");
    ::tribolex::testing::ExpectGolden(
        ReadFile(written), "tests/view/golden",
        "visrenta_family11_page20_mlong" + std::to_string(MLONG) + ".txt");
    const auto page20 = Sheets(ReadFile(written));
    ASSERT_EQ(page20.size(), 2u);
    EXPECT_EQ(page20[0].size(), static_cast<size_t>(MLONG));  // heading, lines, rule
    for (const auto& sheet : page20) {
      EXPECT_TRUE(sheet.front().starts_with(heading) && sheet.front().ends_with("  PAGINA 20"))
          << sheet.front();
      EXPECT_EQ(sheet.back(), std::string(79, '-'));
      for (size_t i = 1; i + 1 < sheet.size(); ++i) {
        lines_of_page20[MLONG == 66 ? 0 : 1].push_back(sheet[i]);
      }
    }
    // Every page: no sheet longer than the page length, each under its heading.
    View(11, false, "+00<Dump>----");
    const auto all = Sheets(ReadFile(written));
    ASSERT_GT(all.size(), 10u);
    for (const auto& sheet : all) {
      EXPECT_LE(sheet.size(), static_cast<size_t>(MLONG));
      EXPECT_TRUE(sheet.front().starts_with(heading)) << sheet.front();
    }
  }
  // The break moves lines to the next sheet and loses none.
  EXPECT_EQ(lines_of_page20[0], lines_of_page20[1]);
}

TEST_F(ViewerTest, PrinterThatIsNotReadyIsGivenUpWithMinus) {
  shell::Settings settings;
  const std::filesystem::path mem = std::filesystem::path(folder_.path().string()) / "RENMEMOR.MEM";
  settings.MMEMIMPWIN = "-";
  settings.MMEMIMPRE = "+";
  settings.MMEMPUERTO = folder_.path().string() + "/no-such-folder/printer";
  ASSERT_TRUE(shell::SaveSettings(mem, settings).ok());
  Import(Sample("family1_single_employee.json"));
  const std::vector<Screen> screens = View(1, false, "+L<Enter><Dump>x<Dump>-<Dump>");
  ASSERT_GE(screens.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(
        screens[static_cast<size_t>(i)][23].find("¡ IMPRESORA NO PREPARADA !  (-) No Imprimir"),
        std::string::npos)
        << screens[static_cast<size_t>(i)][23];
  }
  // "-" gives up and the prompt is back on screen mode.
  EXPECT_NE(screens[2][23].find("[+ ] Por Impresora"), std::string::npos) << screens[2][23];
}

TEST_F(ViewerTest, AmountsThatOverflowThePictureShowItsMarks) {
  struct Row {
    int family;
    const char* wages;
    const char* shown;
  };
  const Row rows[] = {
      {5, "9999999.99", "9999,999.99"},    // the widest amount with a separator
      {6, "10000000.00", "10000000.00"},   // above it: no separator
      {7, "123456789.00", "***********"},  // does not fit eleven places
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wages);
    const std::string n = std::to_string(row.family);
    Import("{\"family\": " + n +
           ", \"records\": [{\"DECLANUM\": 0, \"ELEDECLAR\": \"I\", \"COMUNIDAD\": 12,"
           " \"DECLANOM\": \"RICO\"}, {\"DECLANUM\": 1, \"COMUNIDAD\": 12, \"DECLANOM\":"
           " \"RICO\"}], \"elements\": [{\"DECLANUM\": 1, \"APARTADO\": \"A \","
           " \"ELEMENTO\": 1, \"TEXTO\": \"PAGADOR\", \"VALOR4\": " +
           row.wages + "}]}");
    const std::vector<Screen> screens = View(row.family, false, "3<Enter><Dump>");
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(ScreenText(screens[0], 5, 67, 11), row.shown);
  }
}

}  // namespace
}  // namespace tribolex::view
