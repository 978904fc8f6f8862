#include "app/batch_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/data_tables.h"
#include "store/work_areas.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

// A temporary folder, removed at the end of the test.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tribolex-batch-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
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
    return Call(RunImport, {"import", Office().string(), Write("family.json", json).string()});
  }
  Run Export(const std::string& family) {
    return Call(RunExport, {"export", Office().string(), family});
  }
  fs::path Office() const { return dir_ / "office"; }

  fs::path dir_;
};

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

  ASSERT_EQ(Import(first.out).status, 0);
  EXPECT_EQ(Export("12").out, first.out);
}

TEST_F(BatchTest, ReplacingAFamilyDropsWhatTheFileLeavesOut) {
  ASSERT_EQ(Import(kFamily).status, 0);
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
  EXPECT_EQ(texto.Get().GetText("TEXTO").substr(60, 3), " 12");
}

TEST_F(BatchTest, AnInvalidFileChangesNothing) {
  ASSERT_EQ(Import(kFamily).status, 0);
  const std::string before = Export("12").out;
  std::string bad = kFamily;
  bad.replace(bad.find("1333.50"), 7, "\"1333\"");
  Run refused = Import(bad);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("elements[0].VALOR10: expected a number"), std::string::npos)
      << refused.err;
  EXPECT_EQ(Export("12").out, before);
}

TEST_F(BatchTest, AFamilyOpenAtAWorkstationIsRefused) {
  ASSERT_EQ(Import(kFamily).status, 0);
  {
    store::WorkAreas areas;
    ASSERT_TRUE(OpenDataTables(areas, Office()).ok());
    store::Area& lista = areas.Select(kSlotLista);
    ASSERT_TRUE(lista.Seek(Decimal::FromInt(12)));
    ASSERT_TRUE(lista.RECLOCK(0));
    ASSERT_TRUE(lista.Replace("CARACTER", "R ").ok());
  }
  Run refused = Import(kFamily);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("reserved"), std::string::npos) << refused.err;
}

TEST_F(BatchTest, ReadingCommandsNeedAnInstalledFolderAndAFamily) {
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
  EXPECT_NE(calc.out.find("\"declarants\": \"1\""), std::string::npos);
  EXPECT_NE(calc.out.find("\"mode\": \"SI\""), std::string::npos);
  // Gross employment income of both payers: 21000.00 + 1000.01.
  EXPECT_NE(calc.out.find("\"1\": 22000.01,"), std::string::npos) << calc.out;
  EXPECT_NE(calc.out.find("\"226\": "), std::string::npos);
  EXPECT_NE(calc.out.find("\"MOBLDEC\": "), std::string::npos);
}

TEST_F(BatchTest, FinishStoresTheResultsThatTheLiquidationReadsBack) {
  ASSERT_EQ(Import(kFamily).status, 0);
  Run calc = Call(RunCalc, {"calc", Office().string(), "12", "--finish"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  const std::string out = Export("12").out;
  // Both passes stored their fields on the declarant's record.
  EXPECT_NE(out.find("\"TIPDECLAR\": \"O\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"RENIMPRES\": \"-\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"CUOTA\": "), std::string::npos) << out;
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
    const std::string json = std::string(R"({"family": 20, "records": [
        {"DECLANUM": 0, "DECLANOM": "GOMEZ RUIZ, ANA", "COMUNIDAD": 12, "ELEDECLAR": " "},
        {"DECLANUM": 1, "DECLANOM": "GOMEZ RUIZ, ANA", "DECLANAC": "1970-06-15"}],
      "elements": [)") + c.elements +
                             "]}";
    ASSERT_EQ(Import(json).status, 0);
    Run calc = Call(RunCalc, {"calc", Office().string(), "20", "--finish"});
    ASSERT_EQ(calc.status, 0) << calc.err;
    for (const std::string& figure : c.figures) {
      EXPECT_NE(calc.out.find(figure), std::string::npos) << figure << "\n" << calc.out;
    }
  }
}

}  // namespace
}  // namespace tribolex::shell
