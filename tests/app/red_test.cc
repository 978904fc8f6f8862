/*
 * Tests RED, the program's start-up and menu loop, by running it headless on a temporary folder
 * with a scripted key sequence, a fixed clock, a recording viewer and replaceable entry routines.
 * Run keeps what each run leaves behind: the exit status, the bell count, every dumped screen and
 * the final screen. Tests then check the folder: installed tables, indexes and settings, rotated
 * backups and old structures set aside. AddFamily writes header records directly between runs, and
 * InstallShippedFiles is also tested on its own.
 */
#include "app/red.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/installation.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "shell/settings_file.h"
#include "shipped/shipped_files.h"
#include "store/table.h"
#include "support/temp_folder.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

// One headless run of the program on a folder: the keys, what the dumps
// showed, and the routines the menus called.
class RedTest : public ::testing::Test {
 protected:
  // If the key script runs out before RED returns, the KeysExhausted exception is reported as
  // status 3. Any other exception leaves the test.
  int Run(const std::string& keys) {
    Result<std::vector<int>> steps = platform::ParseKeyScript(keys);
    EXPECT_TRUE(steps.ok()) << keys;
    std::FILE* dump = std::tmpfile();
    platform::HeadlessConsole console(*steps, dump);
    RunState run;
    Settings settings;
    Screen screen(console, run, settings);
    RedOptions options;
    options.folder = dir_.path().string();
    options.headless = true;
    options.clock = &clock_;
    options.viewer = &viewer_;
    options.routines = routines_;
    int status = -1;
    try {
      status = RED(screen, options);
    } catch (const platform::KeysExhausted&) {
      status = 3;
    }
    // The bell count and the screen lines are read while the console still exists, before Run
    // returns.
    bells_ = console.bells();
    std::rewind(dump);
    // dumps_ is cleared first, so it holds only the screens dumped during this run, read back from
    // the start of the temporary file.
    dumps_.clear();
    for (int c; (c = std::fgetc(dump)) != EOF;) dumps_.push_back(static_cast<char>(c));
    std::fclose(dump);
    last_screen_.clear();
    for (const std::string& line : console.Lines()) last_screen_ += line + "\n";
    return status;
  }
  bool Has(const std::string& name) const { return fs::exists(dir_ / name); }
  // On failure this records a failed expectation and returns nullptr.
  std::unique_ptr<store::Table> Open(const std::string& name) {
    Result<std::unique_ptr<store::Table>> t = store::Table::Open(dir_ / name);
    EXPECT_TRUE(t.ok()) << name << ": " << t.status().ToString();
    return t.ok() ? std::move(*t) : nullptr;
  }
  // A family header (DECLANUM 0) in LISTA17.DBF; returns its record number.
  uint32_t AddFamily(int number, const std::string& ELEDECLAR, const std::string& PATIMPRES) {
    // Run only between program runs. The header gets the family number, DECLANUM 0, a fixed name,
    // and ELEDECLAR and PATIMPRES exactly as passed.
    auto table = Open("LISTA17.DBF");
    store::Record r(table->schema_ptr());
    EXPECT_TRUE(r.SetNumber("RENTANUM", Decimal::FromInt(number)).ok());
    EXPECT_TRUE(r.SetNumber("DECLANUM", Decimal()).ok());
    EXPECT_TRUE(r.SetText("DECLANOM", "GARCIA PEREZ, ANA").ok());
    EXPECT_TRUE(r.SetText("ELEDECLAR", ELEDECLAR).ok());
    EXPECT_TRUE(r.SetText("PATIMPRES", PATIMPRES).ok());
    Result<uint32_t> recno = table->Append(r);
    EXPECT_TRUE(recno.ok());
    // Written past the index: without the file, start-up builds it afresh
    // instead of reporting it stale.
    std::filesystem::remove(std::filesystem::path(dir_.path()) / "LISTA17.NDX");
    // Returns 0 if the append failed. Otherwise it is the record number Table::Read takes; the
    // second family added is record 2.
    return recno.ok() ? *recno : 0;
  }

  testing::TempFolder dir_;
  platform::FixedClock clock_{Date{2018, 5, 2}};
  platform::RecordingViewer viewer_;
  // Copied into the options on each Run, so tests set routines before calling Run.
  EntryRoutines routines_;
  int bells_ = 0;
  std::string dumps_;
  std::string last_screen_;
};

// "-" leaves the main menu and "+" confirms leaving.
const char kExit[] = "-+";

// "x" passes the title screen. The first run must create the tables, the memory file and all five
// indexes. The .RES templates must not remain, and LISTA17 must have at least 256 fields.
TEST_F(RedTest, FirstRunInAnEmptyFolderInstallsTablesSettingsAndIndexes) {
  ASSERT_EQ(Run(std::string("x") + kExit), 0);
  for (const char* file :
       {"LISTA17.DBF", "RENTA17.DBF", "RENTEXTO.DBF", "RENTABLA.DBF", "RENMEMOR.MEM",
        "RENTEXTO.NDX", "RENTA17.NDX", "IMPRE17.NDX", "PATRI17.NDX", "LISTA17.NDX"}) {
    EXPECT_TRUE(Has(file)) << file;
  }
  for (const char* file : {"LISTA17.RES", "RENTA17.RES", "RENMEMOR.RES"}) {
    EXPECT_FALSE(Has(file)) << file;
  }
  EXPECT_GE(Open("LISTA17.DBF")->field_count(), 256);
  EXPECT_NE(last_screen_.find("Salida de TRIBOLEX-17. Gracias por su utilización"),
            std::string::npos)
      << last_screen_;
}

// The first run installs everything. The settings file is then rewritten with MMEMDIRANT "OTRO"
// and an unknown key MMEMVIEJO, and the second run edits the distributor with Ins.
TEST_F(RedTest, TitleScreenThenInsEditsTheDistributorAndExitSavesTheSettings) {
  ASSERT_EQ(Run(std::string("x") + kExit), 0);
  Settings file;
  file.MMEMDIRANT = "OTRO";
  file.extras["MMEMVIEJO"] = MemValue::Text("de 2016");
  ASSERT_TRUE(SaveSettings(dir_ / "RENMEMOR.MEM", file).ok());

  ASSERT_EQ(Run("<Dump><Ins>ASESORIA NORTE<Enter><Dump>" + std::string(kExit)), 0);
  EXPECT_NE(dumps_.find("Vs. 1.0w64 Entrada de Datos"), std::string::npos);
  EXPECT_NE(dumps_.find("█████"), std::string::npos);  // the block letters
  EXPECT_NE(dumps_.find("Pulse cualquier tecla para continuar . . ."), std::string::npos);

  Settings saved;
  ASSERT_TRUE(LoadSettings(dir_ / "RENMEMOR.MEM", saved).ok());
  EXPECT_EQ(saved.MMEMDISTRI.substr(0, 15), "ASESORIA NORTE ");
  // The program writes "RENTA16" back over the file's "OTRO", while the unknown MMEMVIEJO entry
  // survives the save unchanged.
  EXPECT_EQ(saved.MMEMDIRANT, "RENTA16");
  ASSERT_EQ(saved.extras.count("MMEMVIEJO"), 1u);
  EXPECT_EQ(saved.extras["MMEMVIEJO"].text, "de 2016");
}

// Three backups exist, so a restructure shifts them. DB1's text moves to DB2, DB2's to DB3, and
// the current DBF becomes DB1; DB3's "copia 1" is dropped. A LISTA17.RES carrying one extra field,
// NUEVO, triggers the restructure, and the empty .PAI must disappear with it.
TEST_F(RedTest, FourthRestructureRotatesTheBackupsAndKeepsTheFamilies) {
  ASSERT_EQ(Run(std::string("x") + kExit), 0);
  AddFamily(7, " ", "0 ");
  AddFamily(12, "C", "- ");
  const std::string old_dbf = dir_.Read("LISTA17.DBF");
  dir_.Write("LISTA17.DB1", "copia 3");
  dir_.Write("LISTA17.DB2", "copia 2");
  dir_.Write("LISTA17.DB3", "copia 1");
  dir_.Write("LISTA17.PAI", "");
  {  // the new structure: the current one plus a field
    auto current = Open("LISTA17.DBF");
    std::vector<store::FieldDef> fields = current->schema().fields();
    fields.push_back({"NUEVO", store::FieldType::kCharacter, 4});
    auto schema = store::Schema::Make(fields);
    ASSERT_TRUE(schema.ok());
    ASSERT_TRUE(store::Table::Create(dir_ / "LISTA17.RES", **schema).ok());
  }
  fs::remove(dir_ / "LISTA17.NDX");
  ASSERT_EQ(Run(std::string("x") + kExit), 0);

  EXPECT_EQ(dir_.Read("LISTA17.DB3"), "copia 2");
  EXPECT_EQ(dir_.Read("LISTA17.DB2"), "copia 3");
  EXPECT_EQ(dir_.Read("LISTA17.DB1"), old_dbf);
  EXPECT_FALSE(Has("LISTA17.PAI"));
  EXPECT_FALSE(Has("LISTA17.RES"));
  EXPECT_TRUE(Has("LISTA17.NDX"));
  auto table = Open("LISTA17.DBF");
  // Both families are carried over, in order, into the new structure.
  ASSERT_EQ(table->record_count(), 2u);
  EXPECT_GE(table->schema().IndexOf("NUEVO"), 0);
  store::Record r(table->schema_ptr());
  ASSERT_TRUE(table->Read(2, &r).ok());
  EXPECT_EQ(r.GetNumber("RENTANUM"), Decimal::FromInt(12));
  EXPECT_EQ(r.GetText("ELEDECLAR"), "C");
}

// LISTA17 starts with only 255 fields and one record. RENTA17.DBF and RENTA17.RES both take the
// shipped RENTA17.RES bytes, and LISTA17.RES is the shipped template.
TEST_F(RedTest, OldStructureOf255FieldsIsSetAsideAndTheProgramStartsEmpty) {
  std::vector<store::FieldDef> fields = {{"RENTANUM", store::FieldType::kNumeric, 3},
                                         {"DECLANUM", store::FieldType::kNumeric, 1}};
  // Starts at 2 after RENTANUM and DECLANUM, so the table has exactly 255 fields.
  for (int i = fields.size(); i < 255; ++i)
    fields.push_back({"F" + std::to_string(i), store::FieldType::kCharacter, 1});
  auto schema = store::Schema::Make(fields);
  ASSERT_TRUE(schema.ok());
  ASSERT_TRUE(store::Table::Create(dir_ / "LISTA17.DBF", **schema).ok());
  {
    auto old = Open("LISTA17.DBF");
    store::Record r(old->schema_ptr());
    ASSERT_TRUE(r.SetNumber("RENTANUM", Decimal::FromInt(3)).ok());
    ASSERT_TRUE(old->Append(r).ok());
  }
  const shipped::ShippedFile* renta = shipped::FindShippedFile("RENTA17.RES");
  const shipped::ShippedFile* lista = shipped::FindShippedFile("LISTA17.RES");
  ASSERT_TRUE(renta && lista);
  dir_.Write("RENTA17.DBF", std::string(renta->bytes.begin(), renta->bytes.end()));
  dir_.Write("LISTA17.RES", std::string(lista->bytes.begin(), lista->bytes.end()));
  dir_.Write("RENTA17.RES", std::string(renta->bytes.begin(), renta->bytes.end()));

  ASSERT_EQ(Run(std::string("x") + kExit), 0);
  // The old tables are kept as .PDF files with their data, and LISTA17 starts again empty with the
  // new structure.
  auto aside = Open("LISTA17.PDF");
  EXPECT_EQ(aside->field_count(), 255);
  EXPECT_EQ(aside->record_count(), 1u);
  EXPECT_TRUE(Has("RENTA17.PDF"));
  auto fresh = Open("LISTA17.DBF");
  EXPECT_GE(fresh->field_count(), 256);
  EXPECT_EQ(fresh->record_count(), 0u);
}

TEST_F(RedTest, MenusEnterAndLeaveRefuseWhatIsNotOfferedAndConfirmTheExit) {
  std::vector<std::string> calls;
  // Each fake routine records its name followed by the option chosen, so "ENTRALIS2" is the
  // listing routine run for option 2.
  auto record = [&calls](const char* name) {
    return [&calls, name](Program& p) { calls.push_back(name + p.run().MOPCION); };
  };
  routines_.ENTRALIS = record("ENTRALIS");
  routines_.ENTRAMAN = record("ENTRAMAN");
  routines_.ENTRADES = record("ENTRADES");
  ASSERT_EQ(Run("x"
                "9"  // refused in the main menu
                "4"
                "3"
                "5"
                "2"
                "8"
                "-"  // listings: 3 and 5 refused
                "5"
                "5"
                "4"
                "-"  // maintenance: no import file, so 5 is refused
                "6"
                "7"
                "-"
                "2"
                "<Dump>"
                "k"  // printing is not available yet
                "-"
                "<Dump>"
                "-"  // exit, then back to the menu
                "-"
                "+"),
            0);
  // Refused options call nothing: 9 in the main menu, 3 and 5 in listings, and 5 in maintenance.
  // Printing runs no routine either.
  EXPECT_EQ(calls, (std::vector<std::string>{"ENTRALIS2", "ENTRALIS8", "ENTRAMAN4", "ENTRADES7"}));
  // A beep per prompt shown (15) and per refusal (4), at the start, for the
  // failure and at the goodbye.
  EXPECT_EQ(bells_, 15 + 4 + 3);
  EXPECT_NE(dumps_.find("¡ OPCION NO DISPONIBLE TODAVIA ! Pulse una tecla ..."), std::string::npos);
  EXPECT_NE(dumps_.find("¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú"), std::string::npos);
  EXPECT_NE(dumps_.find("SALIR DEL PROGRAMA"), std::string::npos);
}

// The first call to F_RENTA selects family 5. It locks the header record, marks CARACTER "R " and
// sets the run state; every later call returns false. The family menu must show the family and the
// status warnings, refuse options 5, 6 and 9, and run 3 and 7.
TEST_F(RedTest, FamilyMenuRefusesByStatusAndFreesTheFamilyOnLeaving) {
  ASSERT_EQ(Run(std::string("x") + kExit), 0);
  const uint32_t header = AddFamily(5, " ", "0 ");
  int prompts = 0;
  routines_.F_RENTA = [&prompts, header](Program& p) {
    // prompts counts calls, so only the first call selects a family and the second ends the family
    // menu.
    if (prompts++ > 0) return false;
    store::Area& lista = p.areas.Select(kSlotLista);
    lista.GoTo(header);
    EXPECT_TRUE(lista.RECLOCK(0));
    EXPECT_TRUE(lista.Replace("CARACTER", "R ").ok());
    p.run().MNUMERO = 5;
    p.run().MREGISLIS = header;
    p.run().MNOMBRE = "GARCIA PEREZ, ANA" + std::string(18, ' ');
    return true;
  };
  std::vector<std::string> calls;
  routines_.ENTRAPAT = [&calls](Program& p) { calls.push_back("ENTRAPAT" + p.run().MOPCION); };
  routines_.ENTESTAD = [&calls](Program& p) { calls.push_back("ENTESTAD" + p.run().MOPCION); };

  ASSERT_EQ(Run("x1"
                "5<Dump>"
                "6<Dump>"
                "9"
                "3"
                "7"
                "-" +
                std::string(kExit)),
            0);
  EXPECT_NE(dumps_.find("¿ OPCION ?    [ ]  [-] Salir ¡ RENTA INACABADA !"), std::string::npos);
  EXPECT_NE(dumps_.find("[-] Salir ¡ PATRIMONIO SIN ACTIVAR !"), std::string::npos);
  EXPECT_NE(dumps_.find("Familia    :   5 GARCIA PEREZ, ANA"), std::string::npos);
  EXPECT_EQ(calls, (std::vector<std::string>{"ENTRAPAT3", "ENTESTAD2"}));
  auto table = Open("LISTA17.DBF");
  store::Record r(table->schema_ptr());
  ASSERT_TRUE(table->Read(header, &r).ok());
  // Leaving the family menu clears CARACTER back to two spaces in the file.
  EXPECT_EQ(r.GetText("CARACTER"), "  ");
}

// The program stops with status 1 in both cases: while another handle holds LISTA17 exclusively,
// and when RENTA17.DBF is not a table. The message for the second case must name the file.
TEST_F(RedTest, ATableThatCannotBeOpenedStopsWithAMessage) {
  ASSERT_EQ(Run(std::string("x") + kExit), 0);
  {  // another workstation holds LISTA17 exclusively
    auto held = store::Table::Open(dir_ / "LISTA17.DBF", store::OpenMode::kExclusive);
    ASSERT_TRUE(held.ok());
    // held stays open for this whole block, so this run meets the exclusive lock.
    ASSERT_EQ(Run("<Dump>k"), 1);
    EXPECT_NE(dumps_.find("¡ TABLA EN USO EXCLUSIVO EN OTRO PUESTO ! Pulse una tecla ..."),
              std::string::npos)
        << dumps_;
  }
  dir_.Write("RENTA17.DBF", "esto no es una tabla");
  ASSERT_EQ(Run("k"), 1);
  EXPECT_NE(last_screen_.find("RENTA17.DBF"), std::string::npos) << last_screen_;
}

// Without options.folder, RED uses tribolex/RENTA17 under XDG_DATA_HOME. It installs the folder
// there and shows the path on screen.
TEST_F(RedTest, WithoutAFolderTheUsersDataFolderIsInstalledAndShown) {
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
  const fs::path folder = dir_ / "tribolex/RENTA17";
  RedOptions options;
  Result<std::vector<int>> steps = platform::ParseKeyScript("<Dump>x-+");
  std::FILE* dump = std::tmpfile();
  platform::HeadlessConsole console(*steps, dump);
  RunState run;
  Settings settings;
  Screen screen(console, run, settings);
  options.headless = true;
  options.clock = &clock_;
  EXPECT_EQ(RED(screen, options), 0);
  // The environment is restored before any assertion, so later tests see the original
  // XDG_DATA_HOME.
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  std::rewind(dump);
  std::string shown;
  for (int c; (c = std::fgetc(dump)) != EOF;) shown.push_back(static_cast<char>(c));
  std::fclose(dump);
  EXPECT_NE(shown.find("Carpeta de trabajo: "), std::string::npos);
  EXPECT_NE(shown.find("tribolex/RENTA17"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder / "LISTA17.NDX"));
  EXPECT_TRUE(fs::exists(folder / "RENMEMOR.MEM"));
}

// Files already present are kept as they are. A template is delivered only if its table is
// missing: LISTA17.DBF exists, so LISTA17.RES is not delivered, but RENTA17.RES is.
TEST(InstallShippedFilesTest, NeverOverwritesAndDeliversTemplatesOnlyForMissingTables) {
  testing::TempFolder dir;
  dir.Write("RENTEXTO.DBF", "nuestro");
  dir.Write("LISTA17.DBF", "familias");
  int installed = 0;
  ASSERT_TRUE(InstallShippedFiles(dir.path(), shipped::ShippedFiles(), &installed).ok());
  EXPECT_EQ(installed, 3);  // RENTA17.RES, RENTABLA.DBF, RENMEMOR.RES
  EXPECT_EQ(dir.Read("RENTEXTO.DBF"), "nuestro");
  EXPECT_EQ(dir.Read("LISTA17.DBF"), "familias");
  EXPECT_FALSE(fs::exists(dir / "LISTA17.RES"));
  EXPECT_TRUE(fs::exists(dir / "RENTA17.RES"));
  EXPECT_TRUE(fs::exists(dir / "RENMEMOR.RES"));
}

}  // namespace
}  // namespace tribolex::shell
