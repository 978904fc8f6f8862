#include "finish/acabare.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "finish/estadre.h"
#include "finish/finish_fixture.h"
#include "shell/data_tables.h"
#include "shell/family_lock.h"
#include "shell/family_select.h"
#include "shell/picture.h"

namespace tribolex::finish::testing {
namespace {

// The fields the finishing stores, compared between the screen and the batch.
const char* const kStoredFields[] = {
    "ELEDECLAR", "TIPDECLAR", "RENIMPRES", "OBLDEC",  "BASEREN",  "GANAGEN",   "BASEGEN",
    "ANUHIJOS",  "REDULIM",   "REDULIQ",   "GANAESP", "BASEESP",  "RETENCION", "PENSIEXE",
    "TIPOMED",   "CUOTAREN",  "CUOTALIQ",  "CUOTA",   "PATGENER", "PATCUOTR",  "CUOTAEFE"};

const Person kPays{1, "PAGADOR PEREZ JUAN", 30000, 0};         // quota to pay
const Person kRefund{2, "DEVUELVE RUIZ ANA", 10000, 2000};     // below the minimum: refund
const Person kChildNoIncome{3, "HIJO SIN RENTAS LUIS", 0, 0};  // quota 0, not obliged

struct FinishCase {
  std::string name;
  std::string json;
  int family;
  std::string keys;                                     // after the family prompt: choice, answers
  std::string choice;                                   // what the batch is told
  std::string prompt;                                   // the choice offered on row 23
  std::vector<std::pair<int, std::string>> fraccionar;  // declarant -> FRACCIONAR
  std::string suspende;
  bool warning_window = false;
};

std::vector<FinishCase> Cases() {
  return {
      {"single declarant, individual",
       FamilyJson(11, " ", {}, {kPays}),
       11,
       "<Dump>I+",
       "I",
       "DECLARACION   [ ]  [I] Individual / [-] No Acabar",
       {{1, "+"}},
       " "},
      // Both answers, then the compensation between spouses.
      {"couple filing separately",
       FamilyJson(12, "+", {}, {kPays, kRefund}),
       12,
       "<Dump>S+-+",
       "S",
       "DECLARACION   [ ]  [S] Separada / [C] Conjunta / [-] No Acabar",
       {{1, "+"}, {2, "-"}},
       "+"},
      // One question, for the joint return on the family record.
      {"couple filing jointly",
       FamilyJson(13, "+", {}, {kPays, kRefund}),
       13,
       "<Dump>C-",
       "C",
       "DECLARACION   [ ]  [S] Separada / [C] Conjunta / [-] No Acabar",
       {{0, "-"}},
       " "},
      // A single parent: the joint return is computed; the filing child has
      // no income, is not obliged (warning) and, with quota 0, is not asked.
      {"single parent with children",
       FamilyJson(14, " ", {"+", "-"}, {kPays, kChildNoIncome}),
       14,
       "<Dump>S+",
       "S",
       "DECLARACION   [ ]  [S] Separada / [C] Conjunta / [-] No Acabar",
       {{1, "+"}, {3, " "}},
       " ",
       true},
      // CONYUCLA "-": individual returns only, even with children.
      {"couple living apart",
       FamilyJson(15, "-", {"-"}, {kPays}),
       15,
       "<Dump>I-",
       "I",
       "DECLARACION   [ ]  [I] Individual / [-] No Acabar",
       {{1, "-"}},
       " "},
  };
}

const store::Record* Declarant(const std::vector<store::Record>& records, int d) {
  for (const store::Record& r : records) {
    if (r.GetNumber("DECLANUM") == Decimal::FromInt(d)) return &r;
  }
  return nullptr;
}

TEST(Acabare, StoresFieldByFieldWhatTheBatchFinishingStoresPlusTheAnswers) {
  for (const FinishCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    FinishFixture f;
    f.Import(c.json);
    const auto batch_folder = f.Copy("batch");
    std::ostringstream out, err;
    ASSERT_EQ(shell::RunCalc({"calc", batch_folder.string(), std::to_string(c.family), "--finish",
                              "--choice", c.choice},
                             out, err),
              0)
        << err.str();

    const auto screens = f.Run(c.family, c.keys, [](shell::Program& p) { ACABARE(p); });
    ASSERT_GE(screens.size(), 2u);
    EXPECT_NE(screens[0][23].find(c.prompt), std::string::npos) << screens[0][23];
    EXPECT_EQ(screens[0][18].find("¡ ATENCION !") != std::string::npos, c.warning_window)
        << screens[0][18];

    const auto on_screen = FinishFixture::Records(f.dir(), c.family);
    const auto by_batch = FinishFixture::Records(batch_folder, c.family);
    ASSERT_EQ(on_screen.size(), by_batch.size());
    for (size_t i = 0; i < on_screen.size(); ++i) {
      SCOPED_TRACE("declarant " + on_screen[i].GetText("DECLANUM"));
      for (const char* field : kStoredFields) {
        EXPECT_EQ(on_screen[i].GetText(field), by_batch[i].GetText(field)) << field;
      }
      EXPECT_EQ(on_screen[i].GetText("CARACTER"), "  ");  // the family is free again
    }
    EXPECT_EQ(Declarant(on_screen, 0)->GetText("ELEDECLAR"), c.choice);
    EXPECT_EQ(Declarant(on_screen, 0)->GetText("SUSPENDE"), c.suspende);
    for (const auto& [d, answer] : c.fraccionar) {
      EXPECT_EQ(Declarant(on_screen, d)->GetText("FRACCIONAR"), answer) << "declarant " << d;
    }
  }
}

TEST(Acabare, ShowsBothPassesTheTotalAndTheJointReturn) {
  FinishFixture f;
  f.Import(FamilyJson(12, "+", {}, {kPays, kRefund}));
  const auto screens = f.Run(12, "<Dump>-", [](shell::Program& p) { ACABARE(p); });
  const auto records = FinishFixture::Records(f.dir(), 12);
  const auto& s = screens[0];
  EXPECT_NE(s[3].find("1.4.- ACABAR RENTA : ELECCION DECLARACION"), std::string::npos);
  EXPECT_EQ(s[5].substr(47), "CUOTA DIF.    CLASE     OBLIG.");
  // Rows 6, 7: each declarant with quota, class and obligation; row 9 the
  // sum; row 11 the joint return.
  auto quota = [&](int d) {
    return shell::FormatNumber(Declarant(records, d)->GetNumber("CUOTA"), "9999,999.99");
  };
  EXPECT_EQ(s[6].substr(2, 24), "1.- PAGADOR PEREZ JUAN  ");
  EXPECT_EQ(s[6].substr(45, 11), quota(1));
  EXPECT_EQ(s[6].substr(60), "ORDINARIA    SI");
  EXPECT_EQ(s[7].substr(45, 11), quota(2));
  EXPECT_EQ(s[9].substr(4, 41), "SUMAN LAS CUOTAS INDIVIDUALES . . . . . .");
  EXPECT_EQ(s[9].substr(45, 11), shell::FormatNumber(Declarant(records, 1)->GetNumber("CUOTA") +
                                                         Declarant(records, 2)->GetNumber("CUOTA"),
                                                     "9999,999.99"));
  EXPECT_EQ(s[11].substr(4, 41), "DECLARACION CONJUNTA  . . . . . . . . . .");
  EXPECT_EQ(s[11].substr(45, 11), quota(0));
  // "-" leaves the family unfinished, results stored all the same.
  EXPECT_EQ(Declarant(records, 0)->GetText("ELEDECLAR"), " ");
  EXPECT_GT(Declarant(records, 1)->GetNumber("CUOTA"), Decimal());
  EXPECT_LT(Declarant(records, 2)->GetNumber("CUOTA"), Decimal());
}

TEST(Acabare, RefusesKeysThatAreNotOfferedAndUpperCasesTheChoice) {
  FinishFixture f;
  f.Import(FamilyJson(11, " ", {}, {kPays}));
  // "S" and "x" are not offered to a single declarant; "i" is taken as "I";
  // "x" at the split question is refused too.
  f.Run(11, "Sxix+", [](shell::Program& p) { ACABARE(p); });
  const auto records = FinishFixture::Records(f.dir(), 11);
  EXPECT_EQ(Declarant(records, 0)->GetText("ELEDECLAR"), "I");
  EXPECT_EQ(Declarant(records, 1)->GetText("FRACCIONAR"), "+");
}

TEST(Estadre, ShowsThePrintStatusFirstAndStoresItAfterReview) {
  FinishFixture f;
  f.Import(FamilyJson(12, "+", {}, {kPays, kRefund}));
  std::ostringstream out, err;
  ASSERT_EQ(shell::RunCalc({"calc", f.dir().string(), "12", "--finish", "--choice", "S"}, out, err),
            0);
  // Shown, then "+" reviews: declarant 1 printed, "x" refused, 2 pending.
  const auto screens = f.Run(12, "<Dump>++x-<Dump> ", [](shell::Program& p) { ESTADRE(p); });
  EXPECT_EQ(screens[0][6].substr(2, 20), "1.- PAGADOR PEREZ JU");
  EXPECT_EQ(screens[0][6].substr(45), "-  PENDIENTE   ORDINARIA");
  EXPECT_EQ(screens[1][6].substr(45), "+  IMPRESA     ORDINARIA");
  EXPECT_EQ(screens[1][7].substr(45), "-  PENDIENTE   ORDINARIA");
  const auto records = FinishFixture::Records(f.dir(), 12);
  EXPECT_EQ(Declarant(records, 1)->GetText("RENIMPRES"), "+ ");
  EXPECT_EQ(Declarant(records, 2)->GetText("RENIMPRES"), "- ");
}

TEST(BatchChoice, IsRefusedWhenTheFamilyCannotTakeIt) {
  struct Row {
    std::string json;
    int family;
    std::string choice;
    int status;
  };
  const Row rows[] = {
      {FamilyJson(11, " ", {}, {kPays}), 11, "C", 1},  // no joint return
      {FamilyJson(11, " ", {}, {kPays}), 11, "S", 1},
      {FamilyJson(12, "+", {}, {kPays, kRefund}), 12, "I", 1},  // a couple files S or C
      {FamilyJson(12, "+", {}, {kPays, kRefund}), 12, "X", 2},  // not a choice
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.choice);
    FinishFixture f;
    f.Import(row.json);
    const auto before = FinishFixture::Records(f.dir(), row.family);
    std::ostringstream out, err;
    EXPECT_EQ(shell::RunCalc({"calc", f.dir().string(), std::to_string(row.family), "--finish",
                              "--choice", row.choice},
                             out, err),
              row.status);
    EXPECT_FALSE(err.str().empty());
    // Nothing stored, the family not left reserved.
    const auto after = FinishFixture::Records(f.dir(), row.family);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].bytes(), before[i].bytes());
  }
}

TEST(BatchFinish, TakesTheFamilysReservationAndGivesItBack) {
  FinishFixture f;
  f.Import(FamilyJson(12, "+", {}, {kPays, kRefund}));
  auto calc = [&] {
    std::ostringstream out, err;
    return shell::RunCalc({"calc", f.dir().string(), "12", "--finish", "--choice", "C"}, out, err);
  };
  {
    store::WorkAreas areas;
    ASSERT_TRUE(shell::OpenDataTables(areas, f.dir()).ok());
    ASSERT_TRUE(shell::ReserveFamily(areas, 12, nullptr, nullptr).ok());  // open at a workstation
    store::Area& lista = areas.Select(shell::kSlotLista);
    ASSERT_TRUE(lista.Seek(Decimal::FromInt(12)));
    const auto before = FinishFixture::Records(f.dir(), 12);
    EXPECT_EQ(calc(), 1);
    const auto after = FinishFixture::Records(f.dir(), 12);
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].bytes(), before[i].bytes());
    ASSERT_TRUE(shell::ReleaseFamily(areas, 12, lista.RecNo()).ok());
  }
  EXPECT_EQ(calc(), 0);
  const auto records = FinishFixture::Records(f.dir(), 12);
  EXPECT_EQ(Declarant(records, 0)->GetText("ELEDECLAR"), "C");
  EXPECT_EQ(Declarant(records, 0)->GetText("CARACTER"), "  ");
}

}  // namespace
}  // namespace tribolex::finish::testing
