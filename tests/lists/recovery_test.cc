// Starting the year from the previous year's families, and loading the
// import files of other office programs.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "lists/header_recovery.h"
#include "lists/maintenance_folder.h"
#include "platform/file.h"
#include "shell/family_counter.h"
#include "shell/import_record.h"
#include "shell/table_replacement.h"
#include "store/table.h"

namespace tribolex::lists {
namespace {

using namespace testing;
using store::FieldType;
using store::Record;

// Every record of the table at `path`, deleted ones too.
std::vector<Record> Records(const fs::path& path) {
  std::vector<Record> out;
  auto table = store::Table::Open(path);
  EXPECT_TRUE(table.ok()) << path;
  if (!table.ok()) return out;
  for (uint32_t r = 1; r <= (*table)->record_count(); ++r) {
    Record rec((*table)->schema_ptr());
    EXPECT_TRUE((*table)->Read(r, &rec).ok());
    out.push_back(rec);
  }
  return out;
}

void Write(const fs::path& path, const store::Schema& schema,
           const std::vector<std::function<void(Record&)>>& fills) {
  Check(store::Table::Create(path, schema));
  auto table = store::Table::Open(path, store::OpenMode::kExclusive);
  ASSERT_TRUE(table.ok());
  for (const auto& fill : fills) {
    Record r((*table)->schema_ptr());
    fill(r);
    ASSERT_TRUE((*table)->Append(r).ok());
  }
}

// Last year's families, in a structure of fewer fields than this year's
// plus one this year lacks: 3 (joint, printed, finished wealth, in use,
// with results), 9 (separate), 12 (started), 40 (archived on disk 3) and
// 50 (deleted).
void WriteFamilies(const fs::path& path) {
  auto schema = store::Schema::Make({{"RENTANUM", FieldType::kNumeric, 3},
                                     {"DECLANUM", FieldType::kNumeric, 1},
                                     {"DECLANOM", FieldType::kCharacter, 35},
                                     {"CARACTER", FieldType::kCharacter, 2},
                                     {"ELEDECLAR", FieldType::kCharacter, 1},
                                     {"RENIMPRES", FieldType::kCharacter, 2},
                                     {"PATIMPRES", FieldType::kCharacter, 2},
                                     {"TIPDECLAR", FieldType::kCharacter, 1},
                                     {"REVISADO", FieldType::kCharacter, 1},
                                     {"PERIODO", FieldType::kDate, 8},
                                     {"DIAS", FieldType::kNumeric, 3},
                                     {"CUOTA", FieldType::kNumeric, 14, 2},
                                     {"BASAHORRO", FieldType::kNumeric, 14, 2},
                                     {"VIEJO16", FieldType::kCharacter, 5}})
                    .value();
  struct Family {
    int number, declarants;
    const char *state, *printed, *wealth;
    bool deleted;
  };
  const Family families[] = {{3, 2, "C", "+ ", "- ", false},
                             {9, 2, "S", "- ", "+A", false},
                             {12, 1, " ", "  ", "  ", false},
                             {40, 1, "I", "3 ", "3 ", false},
                             {50, 1, "I", "- ", "0 ", true}};
  std::vector<std::function<void(Record&)>> fills;
  for (const Family& f : families) {
    for (int d = 0; d <= f.declarants; ++d) {
      fills.push_back([f, d](Record& r) {
        Check(r.SetNumber("RENTANUM", Decimal::FromInt(f.number)));
        Check(r.SetNumber("DECLANUM", Decimal::FromInt(d)));
        Check(
            r.SetText("DECLANOM", "FAMILIA " + std::to_string(f.number) + "/" + std::to_string(d)));
        Check(r.SetText("CARACTER", "R "));
        Check(r.SetText("ELEDECLAR", f.state));
        Check(r.SetText("RENIMPRES", f.printed));
        Check(r.SetText("PATIMPRES", f.wealth));
        Check(r.SetText("TIPDECLAR", "O"));
        Check(r.SetText("REVISADO", "+"));
        Check(r.SetDate("PERIODO", Date{2016, 6, 30}));
        Check(r.SetNumber("DIAS", Decimal::FromInt(182)));
        Check(r.SetNumber("CUOTA", Decimal::FromCents(123456)));
        Check(r.SetNumber("BASAHORRO", Decimal::FromCents(99)));
        Check(r.SetText("VIEJO16", "XXXXX"));
        r.set_deleted(f.deleted);
      });
    }
  }
  Write(path, *schema, fills);
}

// One item of last year: family, section, wealth key, VALOR; every detail
// value n holds n.
struct Item {
  int family;
  const char *apartado, *clave;
  int valor;
  bool deleted = false;
  bool carried;
};

const Item kItems[] = {
    {3, "A ", "  ", 0, false, false},    // employment: no value
    {3, "C1", "CC", 5000, false, true},  // a bank account with its wealth value
    {3, "B ", "  ", 0, false, true},     // real estate without value
    {3, "B ", "IN", 900, false, true},   // real estate with value
    {3, "  ", "BA", 0, false, true},     // the bank-account record
    {9, "  ", "FA", 100, false, false},  // invoices
    {9, "  ", "FB", 50, false, false},  {9, "  ", "  ", 70, false, false},  // no wealth key
    {12, "  ", "AC", 0, false, false},                                      // shares without value
    {12, "  ", "AC", 300, false, true},                                     // shares
    {12, "  ", "AC", 999, true, false},                                     // deleted
};

void WriteItems(const fs::path& path, const store::Schema& schema) {
  std::vector<std::function<void(Record&)>> fills;
  for (const Item& item : kItems) {
    fills.push_back([item](Record& r) {
      Check(r.SetNumber("RENTANUM", Decimal::FromInt(item.family)));
      Check(r.SetNumber("DECLANUM", Decimal::FromInt(1)));
      Check(r.SetText("APARTADO", item.apartado));
      Check(r.SetText("CLAVE", item.clave));
      Check(r.SetText("TEXTO", std::string(item.apartado) + item.clave));
      Check(r.SetNumber("VALOR", Decimal::FromInt(item.valor)));
      Check(r.SetNumber("VALORANT", Decimal::FromInt(1)));
      for (int n = 1; n <= 30; ++n)
        Check(r.SetNumber("VALOR" + std::to_string(n), Decimal::FromInt(n)));
      r.set_deleted(item.deleted);
    });
  }
  Write(path, schema, fills);
}

// The previous year's folder under the drive root.
fs::path WritePreviousYear(MaintenanceFolder& folder) {
  const fs::path source = folder.root() / "RENTA16";
  fs::create_directories(source);
  WriteFamilies(source / "LISTA16.DBF");
  WriteItems(source / "RENTA16.DBF", folder.areas().Select(shell::kSlotRenta).table().schema());
  return source;
}

int Counter(MaintenanceFolder& folder) {
  store::Area& texto = folder.areas().Select(shell::kSlotTexto);
  texto.GoTo(1);
  return shell::FamilyCounterOf(texto.Get().GetText("TEXTO"));
}

std::multiset<int> Families(const std::vector<Record>& records) {
  std::multiset<int> out;
  for (const Record& r : records) {
    if (!r.deleted()) out.insert(static_cast<int>(r.GetNumber("RENTANUM").IntegerPart()));
  }
  return out;
}

const std::multiset<int> k2017Families = {5, 5, 5, 6, 6, 7, 7};
const std::multiset<int> k2017Items = {5, 5, 5, 7};

TEST(HeaderRecoveryTest, BringsLastYearsFamiliesAndCarriedItemsAndSetsThisYearAside) {
  MaintenanceFolder folder;
  WritePreviousYear(folder);
  { std::ofstream(folder.dir() / "RENPUENT.NEG") << "x"; }
  const auto dumps = folder.Run('2', E + "<Dump>" + "+");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_NE(dumps[0][17].find("\"\\RENTA16\\LISTA16.DBF\" y"), std::string::npos) << dumps[0][17];
  EXPECT_NE(dumps[0][20].find("\"COPIA-20180502\""), std::string::npos) << dumps[0][20];

  // Families: every one of last year not deleted, every state reset.
  const std::vector<Record> families = Records(folder.dir() / "LISTA17.DBF");
  EXPECT_EQ(Families(families), (std::multiset<int>{3, 3, 3, 9, 9, 9, 12, 12, 40, 40}));
  for (const Record& r : families) {
    const std::string who = r.GetText("DECLANOM");
    EXPECT_EQ(r.GetText("ELEDECLAR"), "0") << who;
    EXPECT_EQ(r.GetText("RENIMPRES"), "  ") << who;
    EXPECT_EQ(r.GetText("PATIMPRES"), "0 ") << who;
    EXPECT_EQ(r.GetText("CARACTER"), "  ") << who;
    EXPECT_EQ(r.GetText("REVISADO"), " ") << who;
    EXPECT_EQ(r.GetText("TIPDECLAR"), "O") << who;
    EXPECT_EQ(r.GetDate("PERIODO"), (Date{2017, 12, 31})) << who;
    EXPECT_EQ(r.GetNumber("DIAS"), Decimal::FromInt(365)) << who;
    EXPECT_TRUE(r.GetNumber("CUOTA").IsZero()) << who;
    EXPECT_TRUE(r.GetNumber("BASAHORRO").IsZero()) << who;
  }
  EXPECT_EQ(Counter(folder), 40);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 3), 3);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 5), 0);

  // Items: only the carried ones, VALOR moved to VALORANT, details cleared
  // but those of the real estate.
  const std::vector<Record> items = Records(folder.dir() / "RENTA17.DBF");
  std::map<std::string, Record> by_text;
  for (const Record& r : items) by_text.emplace(r.GetText("TEXTO").substr(0, 4), r);
  size_t carried = 0;
  for (const Item& item : kItems) carried += item.carried;
  ASSERT_EQ(items.size(), carried);
  for (const Item& item : kItems) {
    if (!item.carried) continue;
    const std::string text = std::string(item.apartado) + item.clave;
    ASSERT_EQ(by_text.count(text), 1u) << text;
    const Record& r = by_text.at(text);
    const bool real_estate = std::string(item.apartado) == "B ";
    EXPECT_EQ(r.GetText("APARTADO"), real_estate ? "B " : "  ") << text;
    EXPECT_EQ(r.GetNumber("VALORANT"), Decimal::FromInt(item.valor)) << text;
    EXPECT_TRUE(r.GetNumber("VALOR").IsZero()) << text;
    for (int n = 1; n <= 30; ++n) {
      const bool kept = real_estate && ((n >= 2 && n <= 7) || n == 20 || n == 21);
      EXPECT_EQ(r.GetNumber("VALOR" + std::to_string(n)), Decimal::FromInt(kept ? n : 0))
          << text << " VALOR" << n;
    }
  }
  EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 3), 4);

  // This year's tables set aside as they were; the markers and settings.
  EXPECT_EQ(Families(Records(folder.dir() / "COPIA-20180502" / "LISTA17.DBF")), k2017Families);
  EXPECT_EQ(Families(Records(folder.dir() / "COPIA-20180502" / "RENTA17.DBF")), k2017Items);
  EXPECT_TRUE(fs::exists(folder.dir() / "RENPUENT.POS"));
  EXPECT_FALSE(fs::exists(folder.dir() / "RENPUENT.NEG"));
  shell::Settings saved;
  Check(shell::LoadSettings(folder.dir() / "RENMEMOR.MEM", saved));
  EXPECT_EQ(saved.MMEMDIRANT, "RENTA16");
}

// A settings file that cannot be written is said, not dropped: the
// recovery still runs, and the old settings file stays whole.
TEST(HeaderRecoveryTest, ASettingsSaveThatFailsIsSaid) {
  MaintenanceFolder folder;
  WritePreviousYear(folder);
  const auto dumps = [&] {
    platform::InjectedWriteFailure full_disk("RENMEMOR.MEM");
    return folder.Run('2', E + "+" + "<Dump>" + " ");
  }();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_NE(dumps[0][shell::kMessageRow].find("NO SE PUDO GUARDAR LA CONFIGURACION"),
            std::string::npos)
      << dumps[0][shell::kMessageRow];
  EXPECT_EQ(Families(Records(folder.dir() / "LISTA17.DBF")),
            (std::multiset<int>{3, 3, 3, 9, 9, 9, 12, 12, 40, 40}));
}

// A missing folder, a table of another structure, a refusal at the
// confirmation and another workstation with the tables open: the message,
// and this year's tables as they were.
TEST(HeaderRecoveryTest, ChangesNothingWhenItCannotOrMayNotRun) {
  struct Case {
    const char* what;
    std::function<void(MaintenanceFolder&)> set_up;
    std::string keys;
    const char* message;
  } cases[] = {
      {"missing folder", [](MaintenanceFolder&) {}, E + "<Dump> ",
       "¡ NO ESTAN LOS FICHEROS EN EL DIRECTORIO \\RENTA16!"},
      {"foreign structure",
       [](MaintenanceFolder& f) {
         const fs::path source = WritePreviousYear(f);
         auto schema = store::Schema::Make({{"RENTANUM", FieldType::kNumeric, 3},
                                            {"DECLANUM", FieldType::kNumeric, 1},
                                            {"APARTADO", FieldType::kCharacter, 2},
                                            {"VALOR", FieldType::kNumeric, 14, 2}})
                           .value();
         Write(source / "RENTA16.DBF", *schema, {});
       },
       E + "<Dump> ", "FALTA EL CAMPO CLAVE EN \\RENTA16\\RENTA16.DBF"},
      {"not confirmed", [](MaintenanceFolder& f) { WritePreviousYear(f); }, E + "<Dump>-", ""},
  };
  for (const Case& c : cases) {
    MaintenanceFolder folder;
    c.set_up(folder);
    const auto dumps = folder.Run('2', c.keys);
    ASSERT_EQ(dumps.size(), 1u) << c.what;
    EXPECT_NE(dumps[0][23].find(c.message), std::string::npos) << c.what << ": " << dumps[0][23];
    EXPECT_EQ(Families(Records(folder.dir() / "LISTA17.DBF")), k2017Families) << c.what;
    EXPECT_EQ(Families(Records(folder.dir() / "RENTA17.DBF")), k2017Items) << c.what;
    EXPECT_FALSE(fs::exists(folder.dir() / "COPIA-20180502")) << c.what;
  }
  // Another workstation with the tables open, holding no lock: the
  // exclusive open is refused.
  MaintenanceFolder folder;
  WritePreviousYear(folder);
  Workstation other(folder.dir(), 0);
  const auto dumps = folder.Run('2', E + "+<Dump> ");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_NE(dumps[0][23].find("¡ HAY OTRO USUARIO EN RED. NO PUEDE CONTINUAR"), std::string::npos)
      << dumps[0][23];
  other.Kill();
  EXPECT_EQ(Families(Records(folder.dir() / "LISTA17.DBF")), k2017Families);
  EXPECT_EQ(Families(Records(folder.dir() / "RENTA17.DBF")), k2017Items);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 5), 3);
}

// Runs the recovery of `folder` (closed) in a child process killed as the
// step `stop` begins.
void KillRecoveryAt(MaintenanceFolder& folder, const fs::path& source, RecoveryStep stop) {
  int reached[2];
  ASSERT_EQ(pipe(reached), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    store::WorkAreas areas;
    const bool ok = shell::OpenDataTables(areas, folder.dir()).ok() && shell::LockDataTables(areas);
    (void)RecoverHeaders(areas, folder.dir(), {source / "LISTA16.DBF", source / "RENTA16.DBF"},
                         folder.dir() / "COPIA-20180502", {Date{2016, 12, 31}, Date{2017, 12, 31}},
                         [&](RecoveryStep step) {
                           if (step != stop) return;
                           if (write(reached[1], ok ? "y" : "n", 1) != 1) _exit(2);
                           pause();
                         });
    _exit(3);
  }
  char byte = 0;
  ASSERT_EQ(read(reached[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(reached[0]);
  close(reached[1]);
}

// A workstation killed while it builds the new tables, or just before it
// replaces the old ones: this year's tables are whole and open, and the
// recovery run again completes, with a second copy beside the first.
TEST(HeaderRecoveryTest, AKillInTheMiddleLeavesThisYearsTablesIntact) {
  for (RecoveryStep stop :
       {RecoveryStep::kFamilies, RecoveryStep::kItems, RecoveryStep::kReplace}) {
    MaintenanceFolder folder;
    const fs::path source = WritePreviousYear(folder);
    folder.Close();
    KillRecoveryAt(folder, source, stop);

    folder.Open();
    const int step = static_cast<int>(stop);
    EXPECT_EQ(Families(Records(folder.dir() / "LISTA17.DBF")), k2017Families) << step;
    EXPECT_EQ(Families(Records(folder.dir() / "RENTA17.DBF")), k2017Items) << step;
    EXPECT_EQ(folder.Indexed(shell::kSlotLista, 5), 3) << step;
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), 3) << step;
    const auto dumps = folder.Run('2', E + "<Dump>+");
    EXPECT_NE(dumps.at(0)[20].find("\"COPIA-20180502-2\""), std::string::npos) << dumps[0][20];
    EXPECT_EQ(Families(Records(folder.dir() / "COPIA-20180502-2" / "LISTA17.DBF")), k2017Families);
    EXPECT_EQ(folder.Indexed(shell::kSlotLista, 3), 3) << step;
    EXPECT_EQ(Counter(folder), 40) << step;
  }
}

// An end after the new tables were built, before or between the two
// renames: the next open completes the replacement, unless the tables are
// still held by the workstation doing it.
TEST(HeaderRecoveryTest, AnEndBetweenTheTwoRenamesIsCompletedAtTheNextOpen) {
  for (bool items_renamed : {false, true}) {
    MaintenanceFolder folder;
    const fs::path source = WritePreviousYear(folder);
    folder.Close();
    KillRecoveryAt(folder, source, RecoveryStep::kReplace);
    std::ofstream(folder.dir() / shell::kReplacementMarker).close();
    if (items_renamed) fs::rename(folder.dir() / "RENTA17.$$$", folder.dir() / "RENTA17.DBF");
    {
      auto held = store::Table::Open(folder.dir() / "LISTA17.DBF", store::OpenMode::kExclusive);
      ASSERT_TRUE(held.ok());
      Check(shell::FinishPendingReplacement(folder.dir()));
      EXPECT_TRUE(fs::exists(folder.dir() / "LISTA17.$$$")) << items_renamed;
    }
    folder.Open();
    EXPECT_EQ(Families(Records(folder.dir() / "LISTA17.DBF")),
              (std::multiset<int>{3, 3, 3, 9, 9, 9, 12, 12, 40, 40}))
        << items_renamed;
    EXPECT_EQ(Families(Records(folder.dir() / "RENTA17.DBF")), (std::multiset<int>{3, 3, 3, 3, 12}))
        << items_renamed;
    EXPECT_EQ(folder.Indexed(shell::kSlotLista, 40), 2) << items_renamed;
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 12), 1) << items_renamed;
    for (const char* left : {shell::kReplacementMarker, "LISTA17.$$$", "RENTA17.$$$"}) {
      EXPECT_FALSE(fs::exists(folder.dir() / left)) << left;
    }
  }
}

// One line of an import file: the number right-aligned in 4, the
// description in 60, then 31 amounts of 13 (the first one given).
std::string ImportLine(int numero, const std::string& texto, const std::string& first) {
  std::string n = std::to_string(numero);
  std::string line = std::string(4 - n.size(), ' ') + n + texto;
  line.resize(64, ' ');
  line += std::string(13 - first.size(), ' ') + first;
  line.resize(static_cast<size_t>(shell::kImportLineWidth), ' ');
  return line;
}

std::vector<std::string> Numbers(const fs::path& table) {
  std::vector<std::string> out;
  for (const Record& r : Records(table)) out.push_back(r.GetTrimmed("NUMERO"));
  return out;
}

TEST(ImportFilesTest, TheFourFilesAreImportedAndAFaultyOneLeavesItsTableAsItWas) {
  MaintenanceFolder folder;
  folder.prepare = [](Session& s) { s.settings.MMEMIMPOR = "+"; };
  const char* files[] = {"EMPDN17", "EMPDS17", "EMPEM17", "AGREM17"};
  const auto write = [&](const char* name, const std::vector<std::string>& lines) {
    std::ofstream out(folder.dir() / (std::string(name) + ".TXT"), std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  };
  for (int i = 0; i < 4; ++i) {
    write(files[i], {ImportLine(10 + i, "ACTIVIDAD", "100.50"), ImportLine(20 + i, "OTRA", "7")});
  }
  folder.Run('5', "+");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(
        Numbers(folder.dir() / (std::string(files[i]) + ".DBF")),
        (std::vector<std::string>{"  " + std::to_string(10 + i), "  " + std::to_string(20 + i)}))
        << files[i];
  }
  // A new export: EMPEM17 with a short line and an amount that is not a
  // number; the other three are refilled, EMPEM17 stays as it was.
  for (int i = 0; i < 4; ++i) write(files[i], {ImportLine(30 + i, "NUEVA", "1")});
  write("EMPEM17", {ImportLine(32, "NUEVA", "1"), ImportLine(33, "CORTA", "1").substr(0, 90),
                    ImportLine(34, "MAL", "12,50")});
  const auto dumps = folder.Run('5', "+<Dump> ");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_NE(dumps[0][6].find("EMPEM17.TXT línea 2: línea corta (90 caracteres de 467)"),
            std::string::npos)
      << dumps[0][6];
  EXPECT_NE(dumps[0][7].find("EMPEM17.TXT línea 3: número o importe no numérico"),
            std::string::npos)
      << dumps[0][7];
  EXPECT_NE(dumps[0][23].find("HAY LINEAS ERRONEAS"), std::string::npos) << dumps[0][23];
  EXPECT_EQ(Numbers(folder.dir() / "EMPEM17.DBF"), (std::vector<std::string>{"  12", "  22"}));
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(Numbers(folder.dir() / (std::string(files[i]) + ".DBF")),
              (std::vector<std::string>{"  " + std::to_string(30 + i)}))
        << files[i];
  }
}

}  // namespace
}  // namespace tribolex::lists
