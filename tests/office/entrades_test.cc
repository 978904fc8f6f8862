#include "office/entrades.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "finish/finish_fixture.h"
#include "shell/data_tables.h"

namespace tribolex::office {
namespace {

using finish::testing::FamilyJson;
using finish::testing::FinishFixture;

// Runs the utilities' entry with option `option` on family 12's folder.
std::vector<finish::testing::Screen> Enter(FinishFixture& f, const std::string& option,
                                           const std::string& keys) {
  return f.Run(12, keys, [option](shell::Program& p) {
    p.run().MOPCION = option;
    ENTRADES(p);
  });
}

TEST(Entrades, ASecondWorkstationIsRefusedWhileTheFirstIsInside) {
  FinishFixture f;
  f.Import(FamilyJson(12, " ", {}, {{1, "UNO"}}));
  // Another process holds the utilities' record until told to go.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    store::WorkAreas areas;
    bool locked = shell::OpenDataTables(areas, f.dir()).ok();
    store::Area& texto = areas.Select(shell::kSlotTexto);
    texto.GoTo(16);
    locked = locked && texto.RECLOCK(-1);
    char c = locked ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  const auto refused = Enter(f, "1", "<Dump> ");
  (void)!write(done[1], &c, 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_GE(refused.size(), 1u);
  EXPECT_NE(refused[0][23].find("¡ HAY OTRO USUARIO EN UTILIDADES DE DESPACHO !"),
            std::string::npos)
      << refused[0][23];
  // With the other one gone, the header screen opens and "-" leaves it.
  const auto inside = Enter(f, "1", "<Dump>-");
  EXPECT_NE(inside[0][3].find("6.1.- MODIFICAR CABECERA DE IMPRESOS"), std::string::npos)
      << inside[0][3];
}

TEST(Modicabe, StoresTheHeaderAndRatesAndRefusesARateOfZero) {
  FinishFixture f;
  f.Import(FamilyJson(12, " ", {}, {{1, "UNO"}}));
  // "+" edits: line 1, five lines and the place kept, "+" on invoices, "-"
  // on circulars, VAT 0 refused then 10, withholding 19; blank stores.
  const auto screens = Enter(
      f, "1",
      "+ASESORIA PEREZ<Enter><Enter><Enter><Enter><Enter><Enter>MADRID<Enter>+-00<Dump>1019 ");
  EXPECT_NE(screens[0][23].find("Mínimo 1"), std::string::npos) << screens[0][23];
  const shell::Settings& set = f.settings();
  EXPECT_EQ(set.MMEMLINEA1.substr(0, 15), "ASESORIA PEREZ ");
  EXPECT_EQ(set.MMEMLUGAR.substr(0, 7), "MADRID ");
  EXPECT_EQ(set.MMEMCABFAC, "+");
  EXPECT_EQ(set.MMEMCABE, "-");
  EXPECT_EQ(set.MMEMIVA, 10);
  EXPECT_EQ(set.MMEMRET, 19);
  // The settings file has them too.
  EXPECT_NE(finish::testing::ReadText(f.dir() / "RENMEMOR.MEM").find("ASESORIA PEREZ"),
            std::string::npos);
}

}  // namespace
}  // namespace tribolex::office
