#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calc/liquidate.h"
#include "calc/liquidation.h"
#include "platform/clock.h"
#include "platform/viewer.h"
#include "shell/run_state.h"
#include "shell/settings.h"
#include "store/record.h"
#include "store/work_areas.h"
#include "support/temp_folder.h"

namespace tribolex::entry {
class IncomeEntry;
}

namespace tribolex::entry::testing {

// A working folder installed from the shipped tables, open in its slots as
// the program opens it, with one family whose income menu the tests drive
// by keys through a headless console.
class IncomeFixture {
 public:
  // Family 7: first declarant "GARCIA PEREZ JUAN", with a spouse when
  // `spouse`; community `community` for both.
  explicit IncomeFixture(bool spouse = true, int community = 12);

  const std::filesystem::path& dir() const { return folder_.path(); }
  store::WorkAreas& areas() { return areas_; }
  shell::RunState& run() { return run_; }
  shell::Settings& settings() { return settings_; }

  // Runs ENTRAREN with the key script; returns the screens dumped by each
  // <Dump> (25 UTF-8 rows each) followed by the screen at the end. Fails the
  // test when the keys run out before the menu is left.
  std::vector<std::vector<std::string>> Run(const std::string& keys);
  // The same with `body` run on an IncomeEntry of the session instead of
  // the menu.
  std::vector<std::vector<std::string>> Drive(const std::string& keys,
                                              const std::function<void(IncomeEntry&)>& body);

  // Visible RENTA17 records of the family in physical order.
  std::vector<store::Record> Elements();
  store::Record Header();

  static constexpr int kFamily = 7;

 private:
  ::tribolex::testing::TempFolder folder_;
  store::WorkAreas areas_;
  shell::RunState run_;
  shell::Settings settings_;
  calc::Liquidation liq_;
  platform::FixedClock clock_{Date{2018, 5, 2}};
  platform::RecordingViewer viewer_;
};

// One return of the family liquidated twice: from the records keyed through
// the forms and from the same family imported as JSON.
struct KeyedAndImported {
  calc::ReturnScope scope;
  calc::Liquidation keyed;
  calc::Liquidation imported;
};

// Imports `json` (family 7 in the batch import form) into a fresh folder and
// liquidates it and the family keyed in `f` for each scope (by default the
// two individual returns and the joint one of community 12). Every A_LIQUI
// slot must agree; the liquidations are returned for the caller's own checks.
std::vector<KeyedAndImported> LiquidateKeyedAndImported(
    IncomeFixture& f, const std::string& json,
    const std::vector<calc::ReturnScope>& scopes = {calc::ReturnScope::Individual("12", '1'),
                                                    calc::ReturnScope::Individual("12", '2'),
                                                    calc::ReturnScope::Joint("12")});

// Row `row` of a dumped screen, or "" when missing.
std::string RowOf(const std::vector<std::string>& screen, int row);

}  // namespace tribolex::entry::testing
