/*
 * Exercises the wealth-tax finishing routines ACABAPA and ESTADPA on one family that SetUp builds:
 * a header record and two declarant records in the lista slot, plus two items in the renta slot.
 * Drive replays a key script through a headless console and returns the last screen as rows.
 * Person reads a stored record back by offsetting from the header's record number kept in
 * run_.MREGISLIS. Each test drives a routine, then checks both the screen and the stored fields;
 * the ESTADPA test runs ACABAPA first so that the print marks it stores exist to be shown and
 * edited.
 */
#include "finish/wealth_finish.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/installation.h"
#include "calc/liquidation.h"
#include "platform/clock.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"
#include "shell/program.h"
#include "shipped/shipped_files.h"
#include "store/work_areas.h"
#include "support/temp_folder.h"

namespace tribolex::finish {
namespace {

using namespace tribolex::decimal_literals;

// A working folder with family 7 of Murcia: a couple without income data
// (income tax not activated), a flat in common worth 1,600,000 and an
// account of 1,200,000 of the first declarant, whose income base entered
// with the wealth data is 10,000.
class WealthFinishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder gets its shipped files and templates before the data tables are opened from it; a
    // failure at any step aborts SetUp.
    ASSERT_TRUE(shell::InstallShippedFiles(folder_.path(), shipped::ShippedFiles()).ok());
    ASSERT_TRUE(shell::InstallTemplates(folder_.path()).ok());
    ASSERT_TRUE(shell::OpenDataTables(areas_, folder_.path()).ok());
    // The header (declarant 0) is appended first and its record number kept. Person finds
    // declarants 1 and 2 by adding 1 and 2 to it, so these three calls must stay in this order.
    run_.MREGISLIS = AddPerson(0, "GARCIA PEREZ JUAN", 0_d);
    // Only declarant 1 carries an income base (PATGENER 10,000). That is what limits its tax to 60
    // % of 10,000 in the first test, while declarant 2's zero base gives the 80 % reduction.
    AddPerson(1, "GARCIA PEREZ JUAN", 10000_d);
    AddPerson(2, "LOPEZ RUIZ ANA", 0_d);
    // The flat is entered on the header and the account on declarant 1. The header's IMPOPAT is
    // then 1,600,000 + 1,200,000 = 2,800,000.
    AddItem(0, "A ", "PV CALLE MAYOR", 1600000_d);
    AddItem(1, "D ", "BANCO", 1200000_d);
    // MNUMERO and MNOMBRE name family 7, the RENTANUM given to every record added above.
    run_.MNUMERO = 7;
    run_.MNOMBRE = "GARCIA PEREZ JUAN";
    run_.MMENUDECLA = "012";
    settings_.MMEMAVISO = "";
  }

  // Appends a lista record of family 7 with ADDREC(0), fills it, unlocks it and returns its record
  // number. Every person starts with community 13 and a blank print mark "  ".
  uint32_t AddPerson(int declarant, const std::string& name, Decimal income_base) {
    store::Area& lista = areas_.Select(shell::kSlotLista);
    EXPECT_TRUE(lista.ADDREC(0));
    const uint32_t recno = lista.RecNo();
    EXPECT_TRUE(lista.Replace("RENTANUM", 7_d).ok());
    EXPECT_TRUE(lista.Replace("DECLANUM", Decimal::FromInt(declarant)).ok());
    EXPECT_TRUE(lista.Replace("DECLANOM", name).ok());
    EXPECT_TRUE(lista.Replace("COMUNIDAD", 13_d).ok());
    EXPECT_TRUE(lista.Replace("ELEDECLAR", "0").ok());
    EXPECT_TRUE(lista.Replace("PATIMPRES", "  ").ok());
    EXPECT_TRUE(lista.Replace("CONYUCLA", "+").ok());
    EXPECT_TRUE(lista.Replace("PATGENER", income_base).ok());
    lista.Unlock();
    return recno;
  }
  // Appends an item of family 7 for `declarant`. The two-character CLAVE is passed already padded,
  // as in "A ".
  void AddItem(int declarant, const char* clave, const std::string& text, Decimal value) {
    store::Area& renta = areas_.Select(shell::kSlotRenta);
    EXPECT_TRUE(renta.ADDREC(0));
    EXPECT_TRUE(renta.Replace("RENTANUM", 7_d).ok());
    EXPECT_TRUE(renta.Replace("DECLANUM", Decimal::FromInt(declarant)).ok());
    EXPECT_TRUE(renta.Replace("CLAVE", clave).ok());
    EXPECT_TRUE(renta.Replace("TEXTO", text).ok());
    EXPECT_TRUE(renta.Replace("VALOR", value).ok());
    renta.Unlock();
  }

  // Runs `routine` with the keys; the screen at the end, as UTF-8 rows.
  std::vector<std::string> Drive(const std::string& keys,
                                 const std::function<bool(shell::Program&)>& routine,
                                 bool* result) {
    auto steps = platform::ParseKeyScript(keys);
    EXPECT_TRUE(steps.ok());
    platform::HeadlessConsole console(*steps, nullptr);
    shell::Screen screen(console, run_, settings_);
    // The whole 25 x 80 console (rows 0-24, columns 0-79) is saved into MPANTAMENU before the
    // routine runs.
    run_.MPANTAMENU = console.Save(0, 0, 24, 79);
    shell::Program program{
        screen, areas_, liq_, clock_, viewer_, folder_.path(), platform::DriveRoots(folder_.path()),
        {}};
    // A routine that reads past the last scripted key throws KeysExhausted. That becomes a test
    // failure, and *result keeps the value the caller set.
    try {
      *result = routine(program);
    } catch (const platform::KeysExhausted&) {
      ADD_FAILURE() << "keys ran out";
    }
    // Read after the routine returns or the keys run out, so the rows show the final screen either
    // way.
    return console.Lines();
  }

  store::Record Person(int declarant) {
    store::Area& lista = areas_.Select(shell::kSlotLista);
    // Declarant n is found n records after the header. This works only because SetUp appends the
    // three people one right after another.
    lista.GoTo(run_.MREGISLIS + static_cast<uint32_t>(declarant));
    return lista.Get();
  }

  ::tribolex::testing::TempFolder folder_;
  store::WorkAreas areas_;
  shell::RunState run_;
  shell::Settings settings_;
  calc::Liquidation liq_;
  // A fixed date keeps anything dated on the screen stable from run to run.
  platform::FixedClock clock_{Date{2018, 5, 2}};
  platform::RecordingViewer viewer_;
};

// Declarant 1: 800,000 + 1,200,000 less 700,000: 1,300,000 at Murcia's
// scale, 3,008.23 + 631,500.25 x 1.08 % = 9,828.43; 60 % of 10,000 is the
// limit: 6,000.00 to pay. Declarant 2: 100,000 at 0.24 % = 240.00, no
// income: 80 % off, 48.00.
TEST_F(WealthFinishTest, AcabapaListsAndStoresEveryDeclarantAndFinishesOnPlus) {
  bool ok = false;
  std::vector<std::string> rows = Drive("+", ACABAPA, &ok);
  EXPECT_TRUE(ok);
  EXPECT_NE(rows[3].find("1.4.- ACABAR PATRIMONIO : ELECCION"), std::string::npos);
  EXPECT_EQ(rows[5].substr(6, 10), "DECLARANTE");
  // Name at column 2, the tax at 45 ("99,999,999.99"), the obligation at 65.
  EXPECT_EQ(rows[6], "  1.- GARCIA PEREZ JUAN                           6,000.00       SI");
  EXPECT_EQ(rows[7], "  2.- LOPEZ RUIZ ANA                                 48.00       SI");
  // 6,000.00 + 48.00 = 6,048.00: the sum uses the limited tax of declarant 1, not its 9,828.43.
  EXPECT_EQ(rows[9].substr(4), "SUMAN LAS CUOTAS INDIVIDUALES . . . . . .     6,048.00");

  const store::Record one = Person(1);
  // 800,000 (half the flat in common) + 1,200,000 (the account) = 2,000,000. After the 700,000
  // deduction the base is 1,300,000.
  EXPECT_EQ(one.GetNumber("IMPOPAT"), 2000000_d);
  EXPECT_EQ(one.GetNumber("BASEPAT"), 1300000_d);
  // CUOTAPAT keeps the scale result. The 60 % limit only changes the amount shown on the screen.
  EXPECT_EQ(one.GetNumber("CUOTAPAT"), 9828.43_d);
  EXPECT_EQ(one.GetText("PATOBLIG"), "+");
  // Answering "+" sets the print mark to "- " on each declarant and on the header.
  EXPECT_EQ(one.GetText("PATIMPRES"), "- ");
  const store::Record two = Person(2);
  EXPECT_EQ(two.GetNumber("CUOTAPAT"), 240_d);
  EXPECT_EQ(two.GetText("PATOBLIG"), "+");
  const store::Record header = Person(0);
  // The header holds the family totals: 9,828.43 + 240.00 = 10,068.43, and 2,000,000 + 800,000 =
  // 2,800,000.
  EXPECT_EQ(header.GetNumber("CUOTAPAT"), 10068.43_d);
  EXPECT_EQ(header.GetNumber("IMPOPAT"), 2800000_d);
  EXPECT_EQ(header.GetText("PATIMPRES"), "- ");
}

TEST_F(WealthFinishTest, AcabapaAnsweredNoLeavesTheWealthUnfinished) {
  {
    store::Area& lista = areas_.Select(shell::kSlotLista);
    lista.GoTo(run_.MREGISLIS);
    ASSERT_TRUE(lista.RECLOCK(0));
    // The header is preset to "- " so that answering "-" visibly resets it to blank.
    ASSERT_TRUE(lista.Replace("PATIMPRES", "- ").ok());
    lista.Unlock();
  }
  bool ok = false;
  Drive("-", ACABAPA, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Person(0).GetText("PATIMPRES"), "  ");
  EXPECT_EQ(Person(1).GetNumber("CUOTAPAT"), 9828.43_d);  // the results are stored anyway
}

TEST_F(WealthFinishTest, EstadpaShowsThenEditsThePrintMarks) {
  bool ok = false;
  Drive("+", ACABAPA, &ok);
  // Shown; "+" to revise: declarant 1 printed, declarant 2 left; then done.
  std::vector<std::string> rows = Drive("++<Enter><Enter>", ESTADPA, &ok);
  EXPECT_TRUE(ok);
  EXPECT_NE(rows[3].find("ESTADO DE IMPRESION"), std::string::npos);
  // The mark at column 45, its meaning at 48, the obligation at 60.
  EXPECT_EQ(rows[7].substr(45), "+  IMPRESO     OBLIGADO");
  EXPECT_EQ(rows[8].substr(45), "-  PENDIENTE   OBLIGADO");
  EXPECT_EQ(Person(1).GetText("PATIMPRES"), "+ ");
  EXPECT_EQ(Person(2).GetText("PATIMPRES"), "- ");
}

}  // namespace
}  // namespace tribolex::finish
