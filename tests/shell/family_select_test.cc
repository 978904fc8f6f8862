#include "shell/family_select.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "entry/family_folder.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/declarant_select.h"
#include "shell/family_lock.h"

namespace tribolex::shell {
namespace {

using entry::testing::FamilyFolder;
using entry::testing::Session;

const std::string E = "<Enter>";

// Columns `from`..`to` of a dumped UTF-8 row, trailing blanks removed.
std::string Cols(const std::string& row, int from, int to = 78) {
  std::string cp850 = platform::Utf8ToCp850(row) + std::string(80, ' ');
  cp850 = cp850.substr(from, to - from + 1);
  cp850.erase(cp850.find_last_not_of(' ') + 1);
  return platform::Cp850ToUtf8(cp850);
}

void Text(store::Record& r, const char* field, const std::string& value) {
  ASSERT_TRUE(r.SetText(field, value).ok());
}

// Family 5: declarant, spouse (community 0), children 2 and 5 with income;
// family 6 archived; family 7 in use elsewhere.
void AddFamilies(FamilyFolder& folder) {
  folder.Add(5, 0, [](store::Record& r) {
    Text(r, "DECLANOM", "GARCIA PEREZ JUAN");
    Text(r, "CONYUCLA", "+");
    Text(r, "HIJO2CLA", "+");
    Text(r, "HIJO2PAR", "HIJO ");
    Text(r, "HIJO5CLA", "+");
    Text(r, "HIJO5PAR", "HIJA ");
    ASSERT_TRUE(r.SetNumber("COMUNIDAD", Decimal::FromInt(12)).ok());
  });
  folder.Add(5, 1, [](store::Record& r) { Text(r, "DECLANOM", "GARCIA PEREZ JUAN"); });
  folder.Add(5, 2, [](store::Record& r) { Text(r, "DECLANOM", "LOPEZ RUIZ ANA"); });
  folder.Add(5, 4, [](store::Record& r) { Text(r, "DECLANOM", "GARCIA LOPEZ EVA"); });
  folder.Add(5, 7, [](store::Record& r) { Text(r, "DECLANOM", "GARCIA LOPEZ PIA"); });
  folder.Add(6, 0, [](store::Record& r) { Text(r, "RENIMPRES", "3 "); });
  folder.Add(6, 1, [](store::Record& r) { Text(r, "DECLANOM", "GARCIA ARCHIVADO"); });
  folder.Add(7, 0, [](store::Record& r) { Text(r, "CARACTER", "R "); });
  folder.Add(7, 1, [](store::Record& r) { Text(r, "DECLANOM", "GARCIA RESERVADO"); });
  folder.Add(8, 1, [](store::Record& r) { Text(r, "DECLANOM", "PEREZ SOLO"); });
}

std::string RunRenta(FamilyFolder& folder, Session& session) {
  std::string result;
  try {
    result = F_RENTA(session.screen, folder.areas());
  } catch (const platform::KeysExhausted&) {
    ADD_FAILURE() << "keys ran out: " << session.Row(23);
  }
  EXPECT_TRUE(session.AllKeysUsed()) << session.Row(23);
  return result;
}

TEST(FamilySelectTest, RefusesThenReservesAndLoadsTheFamily) {
  FamilyFolder folder;
  AddFamilies(folder);
  // Another workstation has family 7 open.
  FamilyFolder other(folder.dir());
  ASSERT_TRUE(LockFamily(other.areas(), 7, FamilyWait::kOnce, nullptr, nullptr).ok());
  // 0 and 999 are refused by the field; 9 does not exist, 6 is archived,
  // 7 is in use; 5 is taken.
  Session session("0" + E + "999" + E + "9" + E + "<Dump>" + "6" + E + "<Dump>" + "7" + E +
                  "<Dump>" + "5" + E);
  session.run.MMENSAJE = "(+) Alta ";
  session.run.MOPCION = "1";
  EXPECT_EQ(RunRenta(folder, session), "1");
  const auto dumps = session.Dumps();
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_NE(dumps[0][23].find("(-) Salir / (+) Alta  ¡ NO EXISTE !"), std::string::npos);
  EXPECT_NE(dumps[1][23].find("(+) Alta  ¡ GUARDADA !"), std::string::npos);
  EXPECT_NE(dumps[2][23].find("(+) Alta  ¡ RESERVADA !"), std::string::npos);
  EXPECT_GE(session.console.bells(), 6);  // each prompt, and the two refused entries

  const RunState& run = session.run;
  EXPECT_EQ(run.MNUMERO, 5);
  EXPECT_EQ(run.MREGISLIS, 1u);
  EXPECT_EQ(run.MMENUDECLA, "01247");
  EXPECT_EQ(run.MCOMUNIDAD, 12);
  EXPECT_EQ(run.MCONYUCOM, 12);  // the spouse's community 0 takes the family's
  EXPECT_EQ(run.MMENSAJE, "");
  EXPECT_EQ(session.Row(1), "    Familia    :   5 GARCIA PEREZ JUAN");
  EXPECT_EQ(folder.Read(1).GetText("CARACTER"), "R ");
  EXPECT_EQ(folder.Read(8).GetText("CARACTER"), "R ");  // family 7 untouched
}

TEST(FamilySelectTest, MessagesWithoutTheNewFamilyPrefixAndLeaving) {
  FamilyFolder folder;
  AddFamilies(folder);
  Session session("9" + E + "<Dump>" + "6" + E + "<Dump>" + "+");
  EXPECT_EQ(RunRenta(folder, session), "+");
  EXPECT_EQ(session.run.MNUMERO, 999);
  const auto dumps = session.Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_NE(dumps[0][23].find("(-) Salir /  ¡ NO EXISTE !"), std::string::npos);
  EXPECT_NE(dumps[1][23].find("(-) Salir /  ¡ DECLARACION GUARDADA !"), std::string::npos);

  Session leave("-");
  EXPECT_EQ(RunRenta(folder, leave), "-");
  EXPECT_EQ(leave.run.MNUMERO, 0);
}

TEST(FamilySelectTest, SearchByNameInPagesOfFive) {
  FamilyFolder folder;
  AddFamilies(folder);
  for (int n = 10; n < 13; ++n) {
    folder.Add(n, 1, [](store::Record& r) { Text(r, "DECLANOM", "GARCIA OTRO"); });
  }
  // Seven GARCIA declarants in family order: five, then two; then the
  // family prompt with the window still open; then a search that finds
  // nothing.
  Session session("." + std::string("GARCIA") + E + "<Dump>" + " " + "<Dump>" + "." + "ZZ" + E +
                  "<Dump>" + "-");
  session.run.MMENSAJE = "(+) Alta ";
  EXPECT_EQ(RunRenta(folder, session), "-");
  const auto dumps = session.Dumps();
  ASSERT_EQ(dumps.size(), 3u);
  const auto& first = dumps[0];
  EXPECT_NE(first[9].find("LOCALIZACION DE DECLARANTES"), std::string::npos);
  EXPECT_EQ(Cols(first[15], 37), "  5/1 GARCIA PEREZ JUAN");
  EXPECT_EQ(Cols(first[16], 37), "  5/4 GARCIA LOPEZ EVA");
  EXPECT_EQ(Cols(first[17], 37), "  5/7 GARCIA LOPEZ PIA");
  EXPECT_EQ(Cols(first[18], 37), "  6/1 GARCIA ARCHIVADO");
  EXPECT_EQ(Cols(first[19], 37), "  7/1 GARCIA RESERVADO");
  EXPECT_NE(first[21].find("¿ CONTINUAR ? [ ]  [-] Salir"), std::string::npos);
  const auto& second = dumps[1];
  EXPECT_EQ(Cols(second[15], 37), " 10/1 GARCIA OTRO");
  EXPECT_EQ(Cols(second[17], 37), " 12/1 GARCIA OTRO");
  EXPECT_EQ(Cols(second[18], 37), "");
  EXPECT_EQ(second[21].find("CONTINUAR"), std::string::npos);
  EXPECT_NE(second[23].find("(+) Alta"), std::string::npos);
  EXPECT_NE(dumps[2][15].find("¡ NO HAY DECLARANTES !"), std::string::npos);
}

TEST(FamilySelectTest, SearchAlsoFindsANifAndAWordOfTheName) {
  FamilyFolder folder;
  AddFamilies(folder);
  folder.Add(9, 1, [](store::Record& r) {
    Text(r, "DECLANOM", "ROMERO VIDAL SERGIO");
    Text(r, "DECLADNI", "12345678Z");
  });
  // Names beginning with the text come first, then a word inside a name;
  // a NIF is found exactly.
  Session session(".PEREZ" + E + "<Dump> .12345678Z" + E + "<Dump>-");
  EXPECT_EQ(RunRenta(folder, session), "-");
  const auto dumps = session.Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(Cols(dumps[0][15], 37), "  8/1 PEREZ SOLO");
  EXPECT_EQ(Cols(dumps[0][16], 37), "  5/1 GARCIA PEREZ JUAN");
  EXPECT_EQ(Cols(dumps[0][17], 37), "");
  EXPECT_EQ(Cols(dumps[1][15], 37), "  9/1 ROMERO VIDAL SERGIO");
  EXPECT_EQ(Cols(dumps[1][16], 37), "");
}

TEST(FamilySelectTest, DeclarantPromptWithTableAndMarks) {
  FamilyFolder folder;
  AddFamilies(folder);
  folder.AddItem(5, 0, "01");
  folder.AddItem(5, 7, "01");
  folder.AddItem(5, 1, "02");
  Session session("9" + std::string(".") + "<Dump>" + "7");
  RunState& run = session.run;
  run.MNUMERO = 5;
  run.MREGISLIS = 1;
  run.MNOMBRE = "GARCIA PEREZ JUAN";
  run.MMENUVAL = "01247";
  run.MDECLAR = " ";
  run.MMENSAJE = "/ [" + F_DECLA(run.MMENUVAL) + "] Declarantes";
  run.MPANTAENTR = session.console.Save(2, 0, 24, 79);
  folder.areas().Select(3);
  try {
    EXPECT_TRUE(F_DECLARAN(session.screen, folder.areas(), "01"));
  } catch (const platform::KeysExhausted&) {
    FAIL() << session.Row(23);
  }
  EXPECT_TRUE(session.AllKeysUsed());
  EXPECT_EQ(folder.areas().current_slot(), 3);
  const auto table = session.Dumps().at(0);
  EXPECT_EQ(Cols(table[11], 37), "  ->0 MATRIMONIO EN CONJUNTO");
  EXPECT_EQ(Cols(table[12], 37), "    1 GARCIA PEREZ JUAN");
  EXPECT_EQ(Cols(table[13], 37), "    2 LOPEZ RUIZ ANA");
  EXPECT_EQ(Cols(table[15], 37), "  ->7 GARCIA LOPEZ PIA");
  EXPECT_NE(table[23].find("¿DECLARANTE?  [ ]  [.] Buscar /[-] Salir / [0/1/2/4/7] Declarantes"),
            std::string::npos);
  EXPECT_EQ(run.MDECLAR, "7");
  EXPECT_EQ(run.MPERCE, "HIJA  5");
  EXPECT_EQ(session.Row(1), "    Declarante :   5/7.- HIJA  5: GARCIA LOPEZ PIA");
  EXPECT_EQ(folder.areas().Select(5).RecNo(), 5u);              // on the child's record
  EXPECT_EQ(session.Row(10).find("TABLA"), std::string::npos);  // table closed
}

TEST(FamilySelectTest, DeclaList) {
  EXPECT_EQ(F_DECLA("012"), "0/1/2");
  EXPECT_EQ(F_DECLA("1"), "1");
  EXPECT_EQ(F_DECLA(""), "");
}

// A family reserved by one process is refused in another, also after the
// first one ends without freeing it.
TEST(FamilySelectTest, ReservationAcrossProcesses) {
  FamilyFolder folder;
  AddFamilies(folder);
  int reserved[2], finish[2];
  ASSERT_EQ(pipe(reserved), 0);
  ASSERT_EQ(pipe(finish), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FamilyFolder same(folder.dir());
    Session session("5" + E);
    const std::string got = F_RENTA(session.screen, same.areas());
    if (write(reserved[1], got == " " ? "y" : "n", 1) != 1) _exit(2);
    char byte;
    if (read(finish[0], &byte, 1) != 1) _exit(2);
    _exit(0);  // an abnormal end: the mark stays, its holder is gone
  }
  char byte = 0;
  ASSERT_EQ(read(reserved[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  {
    Session session("5" + E + "<Dump>" + "-");
    session.run.MMENSAJE = "(+) Alta ";
    EXPECT_EQ(RunRenta(folder, session), "-");
    EXPECT_NE(session.Dumps().at(0)[23].find("¡ RESERVADA !"), std::string::npos);
  }
  ASSERT_EQ(write(finish[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  {  // the reservation left behind is taken over, with a notice
    Session session("5" + E + "<Dump>" + "x");
    EXPECT_EQ(RunRenta(folder, session), " ");
    EXPECT_NE(session.Dumps().at(0)[23].find("¡ RESERVA DE UN PUESTO CAIDO, RECUPERADA !"),
              std::string::npos)
        << session.Dumps().at(0)[23];
  }
  EXPECT_EQ(folder.Read(1).GetText("CARACTER"), "R ");
  EXPECT_EQ(folder.Read(1).GetTrimmed("DECLANOM"), "GARCIA PEREZ JUAN");
  EXPECT_EQ(folder.Family(5).size(), 5u);
}

}  // namespace
}  // namespace tribolex::shell
