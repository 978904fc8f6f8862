#include "shell/finish_store.h"

#include <gtest/gtest.h>

#include "calc/family_loader.h"
#include "calc/finishing.h"
#include "finish/finish_fixture.h"
#include "shell/data_tables.h"

namespace tribolex::finish::testing {
namespace {

TEST(StoreFinishedRecords, ARecordLockedElsewherePutsBackWhatWasWritten) {
  FinishFixture f;
  f.Import(FamilyJson(12, "+", {}, {{1, "UNO", 30000, 0}, {2, "DOS", 10000, 2000}}));
  const auto stored_before = FinishFixture::Records(f.dir(), 12);

  store::WorkAreas areas;
  ASSERT_TRUE(shell::OpenDataTables(areas, f.dir()).ok());
  auto family = calc::LoadFamily(areas.Select(shell::kSlotLista).table(),
                                 areas.Select(shell::kSlotRenta).table(), 12);
  ASSERT_TRUE(family.ok());
  const std::vector<store::Record> before = family->data.lista();
  calc::Liquidation liq;
  ASSERT_TRUE(calc::FinishIncomeReturns(family->data, liq).ok());

  // Another workstation holds the spouse's record (the last one written).
  store::WorkAreas other;
  ASSERT_TRUE(shell::OpenDataTables(other, f.dir()).ok());
  store::Area& held = other.Select(shell::kSlotLista);
  held.GoTo(family->lista_recnos.back());
  ASSERT_TRUE(held.RECLOCK(-1));

  store::Area& lista = areas.Select(shell::kSlotLista);
  // A wait of one attempt stands for the user giving up with a key.
  Status refused =
      shell::StoreFinishedRecords(lista, before, family->data.lista(), family->lista_recnos, -1);
  EXPECT_TRUE(refused.IsLocked()) << refused.ToString();
  auto now = FinishFixture::Records(f.dir(), 12);
  ASSERT_EQ(now.size(), stored_before.size());
  for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].bytes(), stored_before[i].bytes()) << i;

  // Once free, only the finishing's fields change: a mark set meanwhile
  // on the header stays.
  held.Unlock();
  lista.GoTo(family->lista_recnos.front());
  ASSERT_TRUE(lista.RECLOCK(-1));
  ASSERT_TRUE(lista.Replace("CARACTER", "R ").ok());
  lista.Unlock();
  ASSERT_TRUE(
      shell::StoreFinishedRecords(lista, before, family->data.lista(), family->lista_recnos, -1)
          .ok());
  now = FinishFixture::Records(f.dir(), 12);
  EXPECT_EQ(now[0].GetText("CARACTER"), "R ");
  EXPECT_EQ(now[1].GetNumber("CUOTA"), family->data.lista()[1].GetNumber("CUOTA"));
  EXPECT_FALSE(now[1].GetNumber("CUOTA").IsZero());
}

}  // namespace
}  // namespace tribolex::finish::testing
