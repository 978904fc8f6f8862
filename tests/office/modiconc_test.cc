#include "office/modiconc.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "finish/finish_fixture.h"
#include "shell/data_tables.h"
#include "shell/invoices.h"

namespace tribolex::office {
namespace {

using finish::testing::FamilyJson;
using finish::testing::FinishFixture;

constexpr uint32_t kUtilitiesRecord = 16;

// True when another process can lock RENTEXTO record `recno` of `folder`.
bool OtherProcessCanLock(const std::filesystem::path& folder, uint32_t recno) {
  const pid_t child = fork();
  if (child == 0) {
    store::WorkAreas areas;
    bool locked = shell::OpenDataTables(areas, folder).ok();
    store::Area& texto = areas.Select(shell::kSlotTexto);
    texto.GoTo(recno);
    locked = locked && texto.RECLOCK(-1);
    _exit(locked ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Texto(const std::filesystem::path& folder, uint32_t recno) {
  store::WorkAreas areas;
  EXPECT_TRUE(shell::OpenDataTables(areas, folder).ok());
  store::Area& texto = areas.Select(shell::kSlotTexto);
  texto.GoTo(recno);
  return texto.Get().GetText("TEXTO");
}

class ModiconcTest : public ::testing::Test {
 protected:
  void SetUp() override { f.Import(FamilyJson(12, " ", {}, {{1, "UNO"}})); }

  // Runs F_MODICONC as the utilities do, holding record 16; tells whether
  // the record was still held when the window closed.
  bool RunHolding(const std::string& keys, bool& stored) {
    bool held_after = false;
    f.Run(12, keys, [this, &stored, &held_after](shell::Program& p) {
      store::Area& texto = p.areas.Select(shell::kSlotTexto);
      texto.GoTo(kUtilitiesRecord);
      ASSERT_TRUE(texto.RECLOCK(-1));
      stored = F_MODICONC(p);
      held_after = !OtherProcessCanLock(f.dir(), kUtilitiesRecord);
      p.areas.Select(shell::kSlotTexto).Unlock();
    });
    return held_after;
  }
  FinishFixture f;
};

TEST_F(ModiconcTest, AnEditedEntryIsStoredAndTheUtilitiesRecordStaysHeld) {
  const std::string before = Texto(f.dir(), 1), second = Texto(f.dir(), 2);
  // Entry 1 rewritten (concept, "+", "-", 55.00); Down from entry 2 to 3,
  // Up back to 2, "-" asks; blank stores.
  bool stored = false;
  const bool held = RunHolding("<C-Y>NOMINAS<Enter>+-55<Enter><Down><Up>- ", stored);
  EXPECT_TRUE(stored);
  EXPECT_TRUE(held) << "storing the concepts let go of the utilities' record";
  const std::string after = Texto(f.dir(), 1);
  EXPECT_EQ(after.substr(0, 42), "NOMINAS" + std::string(23, ' ') + "+-" + "     55.00");
  // The family counter and whatever else lies beyond position 42 is kept.
  EXPECT_EQ(after.substr(42), before.substr(42));
  EXPECT_EQ(Texto(f.dir(), 2), second);
  // Nobody holds the concept records afterwards.
  EXPECT_TRUE(OtherProcessCanLock(f.dir(), 1));
}

TEST_F(ModiconcTest, EscOrDiscardingLeavesTheTableAsItWas) {
  const std::string before = Texto(f.dir(), 1);
  bool stored = true;
  EXPECT_TRUE(RunHolding("<C-Y>NOMINAS<Esc>", stored));
  EXPECT_FALSE(stored);
  EXPECT_EQ(Texto(f.dir(), 1), before);
  stored = true;
  EXPECT_TRUE(RunHolding("<C-Y>NOMINAS<Enter>+-55<Enter>--", stored));
  EXPECT_FALSE(stored);
  EXPECT_EQ(Texto(f.dir(), 1), before);
}

}  // namespace
}  // namespace tribolex::office
