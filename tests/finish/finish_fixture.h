#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calc/liquidation.h"
#include "platform/clock.h"
#include "platform/viewer.h"
#include "shell/program.h"
#include "shell/run_state.h"
#include "shell/settings.h"
#include "store/record.h"
#include "support/temp_folder.h"

namespace tribolex::finish::testing {

using Screen = std::vector<std::string>;  // 25 UTF-8 rows

// One person of a family built for a test: the declarant number (1 first
// declarant, 2 spouse, 3.. filing children) and employment income.
struct Person {
  int declarant;
  std::string name;
  int wages = 0;     // gross wages (element A, VALOR4)
  int withheld = 0;  // withholding (VALOR2)
};

// A family document for `tribolex import`: Madrid, the header's CONYUCLA
// as given, children 1..n with the given HIJOnCLA ("+" files a return, "-"
// does not), one element of wages per person with income.
std::string FamilyJson(int family, const std::string& conyucla,
                       const std::vector<std::string>& children, const std::vector<Person>& people);

// An installed working folder; screens of the finishing run on it by keys
// through a headless console, with the family chosen at the family prompt
// (so reserved) as the family menu does.
class FinishFixture {
 public:
  FinishFixture();

  // The working folder; its parent is the drive root (RENTA16 beside it).
  const std::filesystem::path& dir() const { return dir_; }
  shell::Settings& settings() { return settings_; }
  platform::RecordingViewer& viewer() { return viewer_; }

  void Import(const std::string& json);
  // A copy of the working folder as it is now, for the batch to run on.
  std::filesystem::path Copy(const std::string& name);

  // Chooses `family` at the family prompt, then runs `routine`; returns the
  // screens dumped by <Dump> and, last, the screen at the end. Fails the
  // test when the keys run out or are left over; frees the family.
  std::vector<Screen> Run(int family, const std::string& keys,
                          const std::function<void(shell::Program&)>& routine);

  // LISTA17 records of `family` in `folder`, in record order.
  static std::vector<store::Record> Records(const std::filesystem::path& folder, int family);
  // RENTA17 records of `family` in `folder` with CLAVE `clave`.
  static std::vector<store::Record> Elements(const std::filesystem::path& folder, int family,
                                             const std::string& clave);

 private:
  ::tribolex::testing::TempFolder folder_;
  std::filesystem::path dir_;
  shell::Settings settings_;
  platform::RecordingViewer viewer_;
  platform::FixedClock clock_{Date{2018, 5, 2}};
};

// The text of a file (empty when missing).
std::string ReadText(const std::filesystem::path& file);

}  // namespace tribolex::finish::testing
