/*
 * Tests of the batch commands RunImport, RunExport and RunCalc, each called with an argument
 * vector and two string streams, and judged by exit status and the text written. Each test gets a
 * fresh temporary folder, and the office folder inside it is made by the first successful import.
 * The tests cover round trips, replacing a family, refusals that must leave every byte unchanged,
 * damaged table files, a family reserved through other work areas, and worked examples whose slots
 * are looked for in the calc output. Status 0 is success, 1 a refused input or state, and 2 a
 * malformed argument.
 */
#include "app/batch_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "shell/data_tables.h"
#include "shell/family_lock.h"
#include "store/table.h"
#include "store/work_areas.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

// A temporary folder, removed at the end of the test.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name make the folder unique per test, and removing it first clears
    // what an earlier aborted run left behind.
    dir_ = fs::temp_directory_path() /
           ("tribolex-batch-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // command reads it.
    std::ofstream(path) << text;
    return path;
  }

  struct Run {
    int status;
    std::string out;
    std::string err;
  };
  Run Call(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
           std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = command(args, out, err);
    return {status, out.str(), err.str()};
  }
  Run Import(const std::string& json) {
    // The input is written outside the office folder and overwritten by each call, so it never
    // appears in a snapshot of the office.
    return Call(RunImport, {"import", Office().string(), Write("family.json", json).string()});
  }
  Run Export(const std::string& family) {
    return Call(RunExport, {"export", Office().string(), family});
  }
  // SetUp does not create this folder. A valid import does, and the test at the end of the
  // invalid-input checks relies on its absence.
  fs::path Office() const { return dir_ / "office"; }

  fs::path dir_;
};

// Family 12: couple record 0, declarant 1, and two A elements. The accented name checks that text
// survives the round trip, and 1000.01 checks that cents survive it.
const char* kFamily = R"({"family": 12,
  "records": [{"DECLANUM": 0, "DECLANOM": "MARTÍN SOLER, LUCÍA", "COMUNIDAD": 9, "ELEDECLAR": " "},
              {"DECLANUM": 1, "DECLANOM": "MARTÍN SOLER, LUCÍA", "DECLANAC": "1975-06-30"}],
  "elements": [{"DECLANUM": 1, "APARTADO": "A ", "ELEMENTO": 1, "TEXTO": "TALLERES SL",
                "VALOR4": 21000.00, "VALOR10": 1333.50},
               {"DECLANUM": 1, "APARTADO": "A ", "ELEMENTO": 2, "TEXTO": "OBRAS SA",
                "VALOR4": 1000.01}]})";

TEST_F(BatchTest, ImportInstallsAFolderAndExportRoundTrips) {
  Run imported = Import(kFamily);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_TRUE(fs::exists(Office() / "RENMEMOR.MEM"));
  EXPECT_TRUE(fs::exists(Office() / "RENTEXTO.DBF"));

  Run first = Export("12");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("\"MARTÍN SOLER, LUCÍA\""), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\"VALOR4\": 1000.01"), std::string::npos);

  // The export is valid import input, and re-importing it then exporting gives exactly the same
  // text.
  ASSERT_EQ(Import(first.out).status, 0);
  EXPECT_EQ(Export("12").out, first.out);
}

TEST_F(BatchTest, ReplacingAFamilyDropsWhatTheFileLeavesOut) {
  ASSERT_EQ(Import(kFamily).status, 0);
  // The second import names only record 0, so declarant 1 and both elements must be gone
  // afterwards.
  ASSERT_EQ(Import(R"({"family": 12, "records": [{"DECLANUM": 0, "DECLANOM": "OTRA"}]})").status,
            0);
  const std::string out = Export("12").out;
  EXPECT_NE(out.find("\"OTRA\""), std::string::npos);
  EXPECT_EQ(out.find("DECLANUM\": 1"), std::string::npos) << out;
  EXPECT_EQ(out.find("APARTADO"), std::string::npos) << out;

  // The new-family counter of RENTEXTO record 1 has reached the family.
  store::WorkAreas areas;
  ASSERT_TRUE(OpenDataTables(areas, Office()).ok());
  store::Area& texto = areas.Select(kSlotTexto);
  texto.GoTo(1);
  // Characters 60 to 62 of RENTEXTO record 1 hold the counter, right-aligned: family 12 reads "
  // 12".
  EXPECT_EQ(texto.Get().GetText("TEXTO").substr(60, 3), " 12");
}

TEST_F(BatchTest, AnInvalidFileChangesNothing) {
  ASSERT_EQ(Import(kFamily).status, 0);
  const std::string before = Export("12").out;
  std::string bad = kFamily;
  // Replaces the 7 characters of 1333.50 with the JSON string "1333", a wrong type for VALOR10 of
  // the first element.
  bad.replace(bad.find("1333.50"), 7, "\"1333\"");
  Run refused = Import(bad);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("elements[0].VALOR10: expected a number"), std::string::npos)
      << refused.err;
  // The refused import leaves the exported family identical to before.
  EXPECT_EQ(Export("12").out, before);
}

TEST_F(BatchTest, AFamilyOpenAtAWorkstationIsRefused) {
  ASSERT_EQ(Import(kFamily).status, 0);
  store::WorkAreas workstation;  // holds the family open while the import runs
  ASSERT_TRUE(OpenDataTables(workstation, Office()).ok());
  // A second set of work areas reserves family 12, so the import in this process must be refused
  // with a message naming the reservation.
  ASSERT_TRUE(ReserveFamily(workstation, 12, nullptr, nullptr).ok());
  Run refused = Import(kFamily);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("reserved"), std::string::npos) << refused.err;
}

TEST_F(BatchTest, ReadingCommandsNeedAnInstalledFolderAndAFamily) {
  // Status 1 for a folder without tables, a missing family, or declarant 2, which the imported
  // family lacks. Status 2 for mode X and family 999.
  EXPECT_EQ(Export("12").status, 1);  // no tables
  EXPECT_EQ(Call(RunCalc, {"calc", Office().string(), "12"}).status, 1);
  ASSERT_EQ(Import(kFamily).status, 0);
  Run missing = Export("13");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("family 13 does not exist"), std::string::npos);
  EXPECT_EQ(Call(RunCalc, {"calc", Office().string(), "12", "--declarants", "2"}).status, 1);
  EXPECT_EQ(Call(RunCalc, {"calc", Office().string(), "12", "--mode", "X"}).status, 2);
  EXPECT_EQ(Export("999").status, 2);
}

TEST_F(BatchTest, CalcPrintsTheWholeLiquidation) {
  ASSERT_EQ(Import(kFamily).status, 0);
  Run calc = Call(RunCalc, {"calc", Office().string(), "12", "--mode", "SI"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  // The calc output names the declarants and the mode and lists the liquidation slots by number.
  // Slot 1 is the sum of both payers.
  EXPECT_NE(calc.out.find("\"declarants\": \"1\""), std::string::npos);
  EXPECT_NE(calc.out.find("\"mode\": \"SI\""), std::string::npos);
  // Gross employment income of both payers: 21000.00 + 1000.01.
  EXPECT_NE(calc.out.find("\"1\": 22000.01,"), std::string::npos) << calc.out;
  EXPECT_NE(calc.out.find("\"226\": "), std::string::npos);
  EXPECT_NE(calc.out.find("\"MOBLDEC\": "), std::string::npos);
}

TEST_F(BatchTest, FinishStoresTheResultsThatTheLiquidationReadsBack) {
  ASSERT_EQ(Import(kFamily).status, 0);
  // --finish stores fields on the declarant's record, which a later export shows.
  Run calc = Call(RunCalc, {"calc", Office().string(), "12", "--finish"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  const std::string out = Export("12").out;
  // Both passes stored their fields on the declarant's record.
  EXPECT_NE(out.find("\"TIPDECLAR\": \"O\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"RENIMPRES\": \"-\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"CUOTA\": "), std::string::npos) << out;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // Files are keyed by name only. Passing the error code means a missing folder yields an empty
  // map instead of throwing.
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

std::string With(std::string text, const std::string& from, const std::string& to) {
  // Replaces the first occurrence of `from`. If it is absent, find gives npos and replace throws.
  return text.replace(text.find(from), from.size(), to);
}

TEST_F(BatchTest, BadInputIsRefusedWithItsMessageAndChangesNothing) {
  ASSERT_EQ(Import(kFamily).status, 0);
  struct Case {
    const char* what;
    std::vector<std::string> calc;  // calc arguments after the family, or
    std::string json;               // an import of this document
    const char* message;
  };
  // 300000 opening brackets, far past the 64-level limit the message names.
  const std::string deep = std::string(300000, '[');
  const Case cases[] = {
      {"a declarant named twice", {"--declarants", "11"}, "", "declarant 1 named twice"},
      {"declarants repeated", {"--declarants", "1212"}, "", "named twice"},
      {"nesting without end", {}, deep, "nested deeper than 64 levels"},
      {"a key twice",
       {},
       With(kFamily, "{\"family\": 12,", "{\"family\": 12, \"family\": 12,"),
       "key \"family\" appears twice"},
      {"an escape character",
       {},
       With(kFamily, "TALLERES SL", "TALLERES\\u001bSL"),
       "elements[0].TEXTO: control character"},
      {"a NUL", {}, With(kFamily, "TALLERES SL", "TALLERES\\u0000SL"), "control character"},
      {"a newline", {}, With(kFamily, "OBRAS SA", "OBRAS\\nSA"), "control character"},
      {"the in-use mark",
       {},
       With(kFamily, "\"DECLANUM\": 0,", "\"DECLANUM\": 0, \"CARACTER\": \"R \","),
       "records[0].CARACTER"},
      {"a blank key",
       {},
       With(kFamily, "{\"DECLANUM\": 1, \"DECLANOM\"", "{\"DECLANUM\": null, \"DECLANOM\""),
       "records[1].DECLANUM"},
      {"community 14",
       {},
       With(kFamily, "\"COMUNIDAD\": 9", "\"COMUNIDAD\": 14"),
       "records[0].COMUNIDAD"},
      {"366 days",
       {},
       With(kFamily, "\"COMUNIDAD\": 9", "\"COMUNIDAD\": 9, \"DIAS\": 366"),
       "records[0].DIAS"},
      {"an unknown section",
       {},
       With(kFamily, "\"APARTADO\": \"A \", \"ELEMENTO\": 2",
            "\"APARTADO\": \"ZZ\", \"ELEMENTO\": 2"),
       "elements[1].APARTADO"},
      {"a period outside 2017",
       {},
       With(kFamily, "\"COMUNIDAD\": 9", "\"COMUNIDAD\": 9, \"PERIODO\": \"2018-01-31\""),
       "records[0].PERIODO"},
      {"a birth after 2017", {}, With(kFamily, "1975-06-30", "2019-06-30"), "records[1].DECLANAC"},
  };
  for (const Case& c : cases) {
    const auto before = Snapshot(Office());
    // A case with no JSON runs calc for family 12 with its extra arguments. Any other case imports
    // its document.
    Run run = c.json.empty() ? [&] {
      std::vector<std::string> args = {"calc", Office().string(), "12"};
      args.insert(args.end(), c.calc.begin(), c.calc.end());
      return Call(RunCalc, args);
    }()
                             : Import(c.json);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.what;
    fs::remove(dir_ / "family.json");
    // Every file of the office folder must keep its bytes, so a refusal writes nothing, not even
    // partly.
    EXPECT_TRUE(Snapshot(Office()) == before) << c.what;
  }
}

TEST_F(BatchTest, AFolderIsInstalledOnlyForAValidInputInAnExistingParent) {
  // Community 15 is refused before anything is installed, so the office folder must not appear.
  Run bad = Import(With(kFamily, "\"COMUNIDAD\": 9", "\"COMUNIDAD\": 15"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_FALSE(fs::exists(Office())) << bad.err;
  // The parent folder "none" does not exist. The import must say so and must not create it.
  Run orphan = Call(RunImport, {"import", (dir_ / "none" / "office").string(),
                                Write("f.json", kFamily).string()});
  EXPECT_EQ(orphan.status, 1);
  EXPECT_NE(orphan.err.find("no such folder"), std::string::npos) << orphan.err;
  EXPECT_FALSE(fs::exists(dir_ / "none"));
}

// Damage that would read as blanks or zeros gives its message and no result.
TEST_F(BatchTest, DamagedTablesAreReportedNeverReadAsZero) {
  struct Case {
    const char* what;
    const char* table;
    std::function<void(std::string& bytes, const store::Table& t)> damage;
    const char* message;
  };
  auto set_text = [](const char* field, const char* text) {
    return [=](std::string& b, const store::Table& t) {
      const store::FieldDef& f = t.schema().field(t.schema().IndexOf(field));
      // The table's last byte is taken as its end mark. Two record lengths back is the first of
      // the family's two element records, and the field offset lands on the field.
      const size_t at = b.size() - 1 - t.schema().record_length() * 2 + f.offset;  // element 1
      // The text is written right-aligned, padded with spaces to the field length.
      b.replace(at, f.length, std::string(f.length - std::strlen(text), ' ') + text);
    };
  };
  auto descriptor = [](const char* field) {
    // The header takes 32 bytes, followed by one 32-byte descriptor per field. Offset 5 falls
    // inside the field name and offset 11 is the type byte.
    return [=](const store::Table& t) { return 32 + 32 * t.schema().IndexOf(field); };
  };
  const Case cases[] = {
      {"a record count one lower", "RENTA17.DBF",
       [](std::string& b, const store::Table&) { b[4] = static_cast<char>(b[4] - 1); },
       "record count is damaged"},
      {"a header length one larger", "RENTA17.DBF",
       [](std::string& b, const store::Table&) { b[8] = static_cast<char>(b[8] + 1); },
       "header length"},
      {"VALOR4 renamed", "RENTA17.DBF",
       [&](std::string& b, const store::Table& t) { b[descriptor("VALOR4")(t) + 5] = 'X'; },
       "RENTA17.DBF: the table has no field VALOR4"},
      {"VALOR4 retyped", "RENTA17.DBF",
       [&](std::string& b, const store::Table& t) { b[descriptor("VALOR4")(t) + 11] = 'C'; },
       "field VALOR4 is of kind C"},
      {"a letter O in a number", "RENTA17.DBF", set_text("VALOR4", "3000O.00"),
       "VALOR4 is not a number"},
      {"a decimal comma", "RENTA17.DBF", set_text("VALOR4", "30000,00"), "VALOR4 is not a number"},
      {"overflow asterisks", "RENTA17.DBF", set_text("VALOR4", "*****"), "VALOR4 is not a number"},
  };
  ASSERT_EQ(Import(kFamily).status, 0);
  const auto clean = Snapshot(Office());
  for (const Case& c : cases) {
    // Every file is restored from the clean snapshot before each case, so the damage of one case
    // never carries into the next.
    for (const auto& [name, bytes] : clean)
      std::ofstream(Office() / name, std::ios::binary) << bytes;
    std::string bytes = clean.at(c.table);
    {
      auto table = store::Table::Open(Office() / c.table);
      ASSERT_TRUE(table.ok());
      c.damage(bytes, **table);
    }
    std::ofstream(Office() / c.table, std::ios::binary) << bytes;
    Run calc = Call(RunCalc, {"calc", Office().string(), "12"});
    EXPECT_EQ(calc.status, 1) << c.what;
    EXPECT_EQ(calc.out, "") << c.what;
    EXPECT_NE(calc.err.find(c.message), std::string::npos) << c.what << ": " << calc.err;
    // The message must also name the damaged table.
    EXPECT_NE(calc.err.find(c.table), std::string::npos) << c.what << ": " << calc.err;
  }
}

// Families of the tax agency's worked examples, a Madrid taxpayer born in
// 1970 with the given elements: the finished return gives the agency's figures.
TEST_F(BatchTest, FinishGivesTheAgencysWorkedExamples) {
  struct Case {
    const char* what;
    const char* elements;
    std::vector<std::string> figures;
  } cases[] = {
      // 30 % of the net 20500, employer contributions counted once.
      {"pension-scheme limit",
       R"({"DECLANUM": 1, "APARTADO": "A ", "ELEMENTO": 1, "VALOR4": 20500.00, "VALOR18": 2000.00},
          {"DECLANUM": 1, "APARTADO": "C2", "ELEMENTO": 1, "VALOR8": 100.00, "VALOR23": 2000.00},
          {"DECLANUM": 1, "APARTADO": "J1", "ELEMENTO": 1, "VALOR1": 5000.00, "VALOR2": 2000.00})",
       {"\"30\": 6150.00,", "\"33\": 12450.00,"}},
      // One 150 band: 100 x 80 %, then 50 x 75 % + 150 x 30 %.
      {"gifts of both classes",
       R"({"DECLANUM": 1, "APARTADO": "A ", "ELEMENTO": 1, "VALOR4": 30000.00},
          {"DECLANUM": 1, "APARTADO": "OD", "ELEMENTO": 1, "VALOR12": 100.00, "VALOR13": 200.00})",
       {"\"67\": 80.00,", "\"68\": 82.50,"}},
      // General base 35460, a transitional home loan of 10000 and 1000
      // invested in historical heritage.
      {"heritage deduction",
       R"({"DECLANUM": 1, "APARTADO": "A ", "ELEMENTO": 1, "VALOR4": 37460.00},
          {"DECLANUM": 1, "APARTADO": "OD", "ELEMENTO": 1, "VALOR2": 10000.00, "VALOR9": 1000.00})",
       {"\"62\": 150.00,", "\"134\": 3130.60,", "\"133\": 2965.26,", "\"74\": 6095.86,"}},
      {"imputed rents of 1500",
       R"({"DECLANUM": 1, "APARTADO": "B ", "ELEMENTO": 1, "VALOR1": 1500.00})",
       {"\"101\": 1500.00,", "\"MOBLDEC\": \"+\""}},
      {"imputed rents of 546.90",
       R"({"DECLANUM": 1, "APARTADO": "B ", "ELEMENTO": 1, "VALOR1": 546.90})",
       {"\"101\": 546.90,", "\"MOBLDEC\": \"-\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Family 20 with couple record 0 in community 12 and one declarant born in 1970. Each case's
    // elements are spliced into the element list.
    const std::string json = std::string(R"({"family": 20, "records": [
        {"DECLANUM": 0, "DECLANOM": "GOMEZ RUIZ, ANA", "COMUNIDAD": 12, "ELEDECLAR": " "},
        {"DECLANUM": 1, "DECLANOM": "GOMEZ RUIZ, ANA", "DECLANAC": "1970-06-15"}],
      "elements": [)") + c.elements +
                             "]}";
    ASSERT_EQ(Import(json).status, 0);
    // --finish runs the complete return, and the expected slot lines are searched for in its
    // output.
    Run calc = Call(RunCalc, {"calc", Office().string(), "20", "--finish"});
    ASSERT_EQ(calc.status, 0) << calc.err;
    for (const std::string& figure : c.figures) {
      EXPECT_NE(calc.out.find(figure), std::string::npos) << figure << "\n" << calc.out;
    }
  }
}

}  // namespace
}  // namespace tribolex::shell
