/*
 * Provides a test fixture for the finishing code. It builds family JSON and installs a working
 * folder named RENTA17 inside a temporary folder. It then drives a routine through a headless
 * console with a key script and reads LISTA/RENTA records back from any installed folder. A test
 * constructs the fixture, calls Import, and then calls Run once or more. Each Run opens its own
 * work areas over `dir_` and closes them again, so the records on disk are the only state that
 * passes from one Run to the next.
 */
#include "finish/finish_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "shell/data_tables.h"
#include "shell/family_lock.h"
#include "shell/family_select.h"
#include "shell/screen.h"
#include "shipped/shipped_files.h"

namespace tribolex::finish::testing {

namespace fs = std::filesystem;

// The header record (DECLANUM 0) carries CONYUCLA, the first person's fields and one HIJOn group
// per child. For example, children {"+","-"} give HIJO1CLA "+" born 1999-06-01 and HIJO2CLA "-"
// born 2000-06-01. Each person then gets a record of their own. `people` must not be empty,
// because the header reads `people.front()`.
std::string FamilyJson(int family, const std::string& conyucla,
                       const std::vector<std::string>& children,
                       const std::vector<Person>& people) {
  auto person = [](const Person& p) {
    return "\"DECLANOM\": \"" + p.name + "\", \"DECLACLA\": \"+\", \"DECLASEX\": \"1\", " +
           "\"DECLANAC\": \"1980-01-01\", \"COMUNIDAD\": 12, \"RENIMPRES\": \"- \"";
  };
  std::string json = "{\"family\": " + std::to_string(family) + ", \"records\": [\n";
  json += "{\"DECLANUM\": 0, \"ELEDECLAR\": \" \", \"PATIMPRES\": \"0 \", \"PERIODO\": " +
          std::string("\"2017-12-31\", \"DIAS\": 365, \"CONYUCLA\": \"") + conyucla + "\", " +
          person(people.front());
  // The loop counts from 1, so field names read HIJO1..HIJOn while `children` is indexed from 0.
  for (size_t n = 1; n <= children.size(); ++n) {
    const std::string h = "\"HIJO" + std::to_string(n);
    json += ", " + h + "CLA\": \"" + children[n - 1] + "\", " + h + "NOM\": \"HIJO " +
            std::to_string(n) + "\", " + h + "PAR\": \"HIJO\", " + h + "SEX\": \"1\", " + h +
            "FAM\": \"0\", " + h + "CON\": \"0\", " + h + "NAC\": \"" + std::to_string(1998 + n) +
            "-06-01\"";
  }
  json += "}";
  for (const Person& p : people) {
    json += ",\n{\"DECLANUM\": " + std::to_string(p.declarant) + ", " + person(p) + "}";
  }
  json += "],\n\"elements\": [";
  // A person with zero wages is skipped, so `first` rather than the loop index decides whether a
  // comma goes before an element.
  bool first = true;
  for (const Person& p : people) {
    if (p.wages == 0) continue;
    json += std::string(first ? "" : ",") + "\n{\"DECLANUM\": " + std::to_string(p.declarant) +
            ", \"APARTADO\": \"A \", \"ELEMENTO\": 1, \"TEXTO\": \"EMPRESA " +
            std::to_string(p.declarant) + " SL\", \"VALOR4\": " + std::to_string(p.wages) +
            ", \"VALOR2\": " + std::to_string(p.withheld) + "}";
    first = false;
  }
  return json + "]}\n";
}

// `folder_` is declared before `dir_`, so it already exists when `dir_` is built from its path.
FinishFixture::FinishFixture() : dir_(folder_.path() / "RENTA17") {
  fs::create_directories(dir_);
  EXPECT_TRUE(shell::InstallShippedFiles(dir_, shipped::ShippedFiles()).ok());
  EXPECT_TRUE(shell::InstallTemplates(dir_).ok());
  settings_.MMEMAVISO = "";
}

void FinishFixture::Import(const std::string& json) {
  Status s = shell::ImportFamilyJson(dir_, json);
  // ASSERT only returns from Import. The calling test goes on, but it is already marked failed.
  ASSERT_TRUE(s.ok()) << s.ToString() << "\n" << json;
}

fs::path FinishFixture::Copy(const std::string& name) {
  const fs::path copy = folder_.path() / name;
  fs::copy(dir_, copy, fs::copy_options::recursive);
  return copy;
}

std::vector<Screen> FinishFixture::Run(int family, const std::string& keys,
                                       const std::function<void(shell::Program&)>& routine) {
  // The family number and Enter come before the test's own keys, so the family prompt raised
  // through F_RENTA is answered first.
  auto steps = platform::ParseKeyScript(std::to_string(family) + "<Enter>" + keys);
  EXPECT_TRUE(steps.ok()) << steps.status().message();
  std::FILE* out = std::tmpfile();
  // If the script cannot be parsed, the console gets no keys, so the first read ends the run as
  // exhausted.
  platform::HeadlessConsole console(steps.ok() ? *steps : std::vector<int>{}, out);
  shell::RunState run;
  shell::Screen screen(console, run, settings_);
  screen.ResetConfirm();
  run.MPANTAMENU = console.Save(0, 0, 24, 79);
  run.MFECHA = clock_.Today();
  run.MLONG = settings_.MMEMPAGINA;
  store::WorkAreas areas(
      [&console](double seconds) { return console.ReadKey(seconds) != platform::key::kNone; });
  Status opened = shell::OpenDataTables(areas, dir_);
  EXPECT_TRUE(opened.ok()) << opened.ToString();
  calc::Liquidation liq;
  shell::Program program{
      screen, areas, liq, clock_, viewer_, dir_, platform::DriveRoots(dir_, folder_.path()), {}};
  bool finished = false;
  try {
    // F_RENTA must not return "-"; the routine runs only after it.
    EXPECT_NE(shell::F_RENTA(screen, areas), "-");
    routine(program);
    finished = true;
  } catch (const platform::KeysExhausted&) {
  }
  EXPECT_TRUE(finished) << "keys ran out:\n"
                        << [&] {
                             std::string rows;
                             for (const auto& l : console.Lines()) rows += l + "\n";
                             return rows;
                           }();
  if (finished) {
    (void)shell::ReleaseFamily(areas, run.MNUMERO, run.MREGISLIS);
    try {  // the script must end here; its end dumps the last screen
      const int left = console.ReadKey();
      ADD_FAILURE() << "keys left over, next " << left;
    } catch (const platform::KeysExhausted&) {
    }
  }
  // Tables are closed on every path, including a run that ran out of keys.
  areas.CloseAll();

  std::vector<Screen> screens;
  std::rewind(out);
  std::string text;
  char buf[4096];
  // All console output is collected from the temporary file before it is closed.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  std::istringstream lines(text);
  Screen page;
  for (std::string line; std::getline(lines, line);) {
    // A line holding only a form feed closes a screen. Any lines after the last form feed are not
    // returned.
    if (line == "\f") {
      screens.push_back(page);
      page.clear();
    } else {
      page.push_back(line);
    }
  }
  return screens;
}

std::vector<store::Record> FinishFixture::Records(const fs::path& folder, int family) {
  store::WorkAreas areas;
  EXPECT_TRUE(shell::OpenDataTables(areas, folder).ok());
  store::Area& lista = areas.Select(shell::kSlotLista);
  lista.SetOrder(0);
  std::vector<store::Record> out;
  for (lista.GoTop(); !lista.Eof(); lista.Skip()) {
    // RENTANUM is compared as a Decimal against the family number, so records of other families in
    // the same table are skipped.
    if (lista.Get().GetNumber("RENTANUM") == Decimal::FromInt(family)) out.push_back(lista.Get());
  }
  return out;
}

std::vector<store::Record> FinishFixture::Elements(const fs::path& folder, int family,
                                                   const std::string& clave) {
  store::WorkAreas areas;
  EXPECT_TRUE(shell::OpenDataTables(areas, folder).ok());
  store::Area& renta = areas.Select(shell::kSlotRenta);
  renta.SetOrder(0);
  std::vector<store::Record> out;
  for (renta.GoTop(); !renta.Eof(); renta.Skip()) {
    const store::Record& r = renta.Get();
    // CLAVE must match exactly, including trailing blanks.
    if (r.GetNumber("RENTANUM") == Decimal::FromInt(family) && r.GetText("CLAVE") == clave) {
      out.push_back(r);
    }
  }
  return out;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // When the file is missing the stream fails, so the range is empty and "" is returned.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace tribolex::finish::testing
