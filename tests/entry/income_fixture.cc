/*
 * Builds a temporary working folder from the shipped files and templates, opens its data tables
 * into work areas and adds the header and declarant records of family 7, so that income-entry code
 * can run against it. Drive runs a body on an IncomeEntry over a headless console fed by a parsed
 * key script. It then collects each dumped screen from a temporary file, plus the final console
 * contents. Elements and Header read back what the session stored. LiquidateKeyedAndImported
 * imports the same family from JSON into a second folder and checks that both liquidate
 * identically.
 */
#include "entry/income_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "calc/family_loader.h"
#include "entry/income_entry.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "shell/data_tables.h"
#include "shell/program.h"
#include "shell/screen.h"
#include "support/temp_folder.h"

namespace tribolex::entry::testing {

IncomeFixture::IncomeFixture(bool spouse, int community) {
  EXPECT_TRUE(shell::InstallShippedFiles(dir(), shipped::ShippedFiles()).ok());
  EXPECT_TRUE(shell::InstallTemplates(dir()).ok());
  Status opened = shell::OpenDataTables(areas_, dir());
  EXPECT_TRUE(opened.ok()) << opened.message();

  store::Area& lista = areas_.Select(shell::kSlotLista);
  // Appends one record to the lista slot, fills it, unlocks it and returns its record number.
  // Declarant 0 is the family header, whose number goes into MREGISLIS for Header and the tests to
  // reach.
  auto add = [&](int declarant, const std::string& name) {
    EXPECT_TRUE(lista.ADDREC(0));
    const uint32_t recno = lista.RecNo();
    EXPECT_TRUE(lista.Replace("RENTANUM", Decimal::FromInt(kFamily)).ok());
    EXPECT_TRUE(lista.Replace("DECLANUM", Decimal::FromInt(declarant)).ok());
    EXPECT_TRUE(lista.Replace("DECLANOM", name).ok());
    EXPECT_TRUE(lista.Replace("COMUNIDAD", Decimal::FromInt(community)).ok());
    EXPECT_TRUE(lista.Replace("ELEDECLAR", "0").ok());
    EXPECT_TRUE(lista.Replace("PATIMPRES", "0 ").ok());
    EXPECT_TRUE(lista.Replace("CONYUCLA", spouse ? "+" : " ").ok());
    lista.Unlock();
    return recno;
  };
  run_.MREGISLIS = add(0, "GARCIA PEREZ JUAN");
  add(1, "GARCIA PEREZ JUAN");
  if (spouse) add(2, "LOPEZ RUIZ ANA");
  run_.MNUMERO = kFamily;
  run_.MNOMBRE = "GARCIA PEREZ JUAN";
  run_.MMENUDECLA = spouse ? "012" : "1";
  run_.MCOMUNIDAD = community;
  run_.MCONYUCOM = community;
  settings_.MMEMAVISO = "";
}

std::vector<std::vector<std::string>> IncomeFixture::Run(const std::string& keys) {
  return Drive(keys, [](IncomeEntry& e) { e.ENTRAREN(); });
}

std::vector<std::vector<std::string>> IncomeFixture::Drive(
    const std::string& keys, const std::function<void(IncomeEntry&)>& body) {
  // If the script does not parse, the console gets no keys at all.
  auto steps = platform::ParseKeyScript(keys);
  EXPECT_TRUE(steps.ok()) << steps.status().message();
  std::FILE* out = std::tmpfile();
  platform::HeadlessConsole console(steps.ok() ? *steps : std::vector<int>{}, out);
  shell::Screen screen(console, run_, settings_);
  // Saved before anything is drawn, so the stored background is the empty console.
  run_.MPANTAMENU = console.Save(0, 0, 24, 79);  // a blank background
  shell::Program program{screen, areas_, liq_, clock_, viewer_, dir(), platform::DriveRoots(dir()),
                         {}};
  bool finished = false;
  // Running out of keys throws KeysExhausted; catching it leaves `finished` false, which fails the
  // test and prints the console rows to stderr.
  try {
    IncomeEntry entry(program);
    body(entry);
    finished = true;
  } catch (const platform::KeysExhausted&) {
  }
  EXPECT_TRUE(finished) << "keys ran out before the menu was left";
  if (!finished)
    for (auto& l : console.Lines()) fprintf(stderr, "%s\n", l.c_str());
  std::vector<std::vector<std::string>> screens;
  // The console writes dumps to `out`, so it must be rewound before reading. Each dump ends with a
  // line holding only "\f". A script with two <Dump> therefore yields two pages here, plus the
  // final console as a third.
  std::rewind(out);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  std::istringstream lines(text);
  std::vector<std::string> page;
  for (std::string line; std::getline(lines, line);) {
    if (line == "\f") {
      screens.push_back(page);
      page.clear();
    } else {
      page.push_back(line);
    }
  }
  screens.push_back(console.Lines());
  return screens;
}

std::vector<store::Record> IncomeFixture::Elements() {
  std::vector<store::Record> out;
  store::Area& renta = areas_.Select(shell::kSlotRenta);
  // Order 0 walks the table in physical order; the previous order is put back afterwards so the
  // session's index is unchanged.
  const int order = renta.order();
  renta.SetOrder(0);
  for (renta.GoTop(); !renta.Eof(); renta.Skip()) {
    if (renta.Get().GetNumber("RENTANUM") == Decimal::FromInt(kFamily)) out.push_back(renta.Get());
  }
  renta.SetOrder(order);
  return out;
}

store::Record IncomeFixture::Header() {
  store::Area& lista = areas_.Select(shell::kSlotLista);
  // Leaves the lista record pointer on the header record.
  lista.GoTo(run_.MREGISLIS);
  return lista.Get();
}

std::string RowOf(const std::vector<std::string>& screen, int row) {
  // Rows past the end of the dump read as empty, so Contains on them is false.
  return row < static_cast<int>(screen.size()) ? screen[static_cast<size_t>(row)] : std::string();
}

std::vector<KeyedAndImported> LiquidateKeyedAndImported(
    IncomeFixture& f, const std::string& json, const std::vector<calc::ReturnScope>& scopes) {
  std::vector<KeyedAndImported> results;
  ::tribolex::testing::TempFolder other;
  const bool installed = shell::InstallShippedFiles(other.path(), shipped::ShippedFiles()).ok() &&
                         shell::InstallTemplates(other.path()).ok();
  EXPECT_TRUE(installed);
  Status imported = shell::ImportFamilyJson(other.path(), json);
  EXPECT_TRUE(imported.ok()) << imported.message();
  store::WorkAreas areas;
  EXPECT_TRUE(shell::OpenDataTables(areas, other.path()).ok());
  auto from_json =
      calc::LoadFamily(areas.Select(shell::kSlotLista).table(),
                       areas.Select(shell::kSlotRenta).table(), IncomeFixture::kFamily);
  auto keyed =
      calc::LoadFamily(f.areas().Select(shell::kSlotLista).table(),
                       f.areas().Select(shell::kSlotRenta).table(), IncomeFixture::kFamily);
  // Any failed install, import or load ends with an empty result, so callers find no liquidations
  // to check.
  if (!installed || !imported.ok() || !from_json.ok() || !keyed.ok()) {
    ADD_FAILURE() << "the keyed or the imported family could not be loaded";
    return results;
  }
  for (const calc::ReturnScope& scope : scopes) {
    KeyedAndImported& r = results.emplace_back(KeyedAndImported{scope, {}, {}});
    calc::Liquidate(scope, keyed->data, r.keyed);
    calc::Liquidate(scope, from_json->data, r.imported);
    // Only slots 1 to 226 are compared; slot 0 is not.
    for (int slot = 1; slot <= 226; ++slot) {
      EXPECT_EQ(r.keyed.A_LIQUI[slot], r.imported.A_LIQUI[slot])
          << scope.declarants << " slot " << slot;
    }
  }
  return results;
}

}  // namespace tribolex::entry::testing
