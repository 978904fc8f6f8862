#include "calc/wealth.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calc/finishing.h"
#include "calc/liquidate.h"
#include "calc/wealth_keys.h"
#include "calc/wealth_scale.h"
#include "family_fixture.h"

namespace tribolex::calc {
namespace {

using namespace tribolex::decimal_literals;
using testing::Person;

// A wealth item of declarant `d`: stored key, value, TEXTO.
store::Record Item(int d, const char* clave, Decimal valor, std::string text = "ITEM",
                   const char* apartado = "  ") {
  store::Record r = testing::Element(d, apartado, {}, std::move(text));
  EXPECT_TRUE(r.SetText("CLAVE", clave).ok());
  EXPECT_TRUE(r.SetNumber("VALOR", valor).ok());
  return r;
}

// A habitual dwelling: key "A ", use "H" at position 2.
store::Record Dwelling(int d, Decimal valor) { return Item(d, "A ", valor, "PH1234"); }

void Set(store::Record& r, const char* field, Decimal value) {
  ASSERT_TRUE(r.SetNumber(field, value).ok()) << field;
}
void Set(store::Record& r, const char* field, const char* text) {
  ASSERT_TRUE(r.SetText(field, text).ok()) << field;
}

// A family record with community `community` (and a spouse when `couple`).
store::Record Header(int community, bool couple = false) {
  store::Record h = Person(0);
  Set(h, "COMUNIDAD", Decimal::FromInt(community));
  Set(h, "CONYUCLA", couple ? "+" : " ");
  return h;
}

store::Record Declarant(int d, int community, const char* decladis = " ") {
  store::Record r = Person(d, decladis);
  Set(r, "COMUNIDAD", Decimal::FromInt(community));
  return r;
}

// --- Keys -------------------------------------------------------------------

TEST(WealthKeysTest, ScreenAndStoredCodesTranslateBothWays) {
  const std::pair<const char*, const char*> rows[] = {
      {"A ", "A "}, {"D ", "C3"}, {"E ", "D "}, {"F1", "E1"}, {"G1", "F1"},
      {"H1", "F6"}, {"H2", "F5"}, {"I ", "G "}, {"Q ", "O "}, {"DE", "DE"}};
  for (const auto& [screen, stored] : rows) {
    EXPECT_EQ(F_ADAPPA(screen), stored) << screen;
    EXPECT_EQ(F_DEVUPA(stored), screen) << stored;
  }
  EXPECT_EQ(F_ADAPPA("DC"), "DC");  // not a key: unchanged
  for (size_t i = 0; i < kWealthScreenKeys.size(); i += 2) {
    const std::string stored = F_ADAPPA(kWealthScreenKeys.substr(i, 2));
    EXPECT_NE(WealthSlot(stored), 0) << stored;
    EXPECT_FALSE(F_TITULPAT(stored, 1).empty()) << stored;
  }
  EXPECT_EQ(WealthSlot("F6"), 24);
  EXPECT_EQ(WealthSlot("DE"), 23);
  EXPECT_EQ(WealthSlot("BA"), 0);
  EXPECT_EQ(WealthSlot("  "), 0);
  EXPECT_EQ(F_TITULPAT("E1", 2), "DESCRIPCION");
  EXPECT_EQ(F_TITULPAT("C2", 3), "B ");
  EXPECT_EQ(WealthTextKey("C1"), "c1");
}

// --- Scales -----------------------------------------------------------------

// Every community with a scale of its own, the state scale (0) and one that
// uses it (12). The quota just under a floor, from the bracket below, meets
// the stored quota at the floor within the cent the published tables round
// differently; a base equal to a floor takes the bracket that starts there.
TEST(WealthScaleTest, EveryScaleMeetsItsStoredQuotasAtEachFloor) {
  for (int community : {1, 3, 4, 9, 10, 11, 13, 17, 0, 12}) {
    Decimal previous_floor;
    for (Decimal base = 100000_d; base < 12000000_d;) {
      const WealthScaleLine at = WealthScaleBracket(community, base);
      if (at.floor == previous_floor) {  // still in the same bracket: find the next floor
        base += 100000_d;
        continue;
      }
      // A floor was crossed between base - 100000 and base: probe around it.
      const Decimal floor = at.floor;
      const WealthScaleLine on = WealthScaleBracket(community, floor);
      const WealthScaleLine under = WealthScaleBracket(community, floor - 0.01_d);
      EXPECT_EQ(on.floor, floor) << community;
      EXPECT_TRUE(on.rest.IsZero()) << community;
      EXPECT_EQ(under.floor, previous_floor) << community << " floor " << floor.ToString();
      const Decimal below = under.floor_quota + under.rest_quota;
      const Decimal gap = on.floor_quota - below;
      EXPECT_GE(gap, -0.02_d) << community << " floor " << floor.ToString();
      EXPECT_LE(gap, 0.02_d) << community << " floor " << floor.ToString();
      previous_floor = floor;
      base += 100000_d;
    }
    EXPECT_GT(previous_floor, 10000000_d) << community << ": eight brackets";
  }
}

TEST(WealthScaleTest, QuotasWorkedByHand) {
  struct Row {
    const char* why;
    int community;
    Decimal base;
    Decimal quota;
  };
  const Row rows[] = {
      {"nothing to tax", 0, 0_d, 0_d},
      {"state scale, a floor", 0, 167129.45_d, 334.26_d},
      // 835.63 + 165,747.12 x 0.50 % (828.7356)
      {"state scale, third bracket", 0, 500000_d, 1664.37_d},
      {"Madrid has no scale of its own", 12, 500000_d, 1664.37_d},
      {"codes 18 to 21 take the state scale", 19, 500000_d, 1664.37_d},
      // 1,002.75 + 165,747.12 x 0.61 % (1,011.0574)
      {"Andalucia", 1, 500000_d, 2013.81_d},
      // 3,528.67 + 654,869.75 x 1.24 % (8,120.3849)
      {"Balears just under its fifth floor", 4, 1336739.50_d, 11649.05_d},
      {"Balears on its fifth floor", 4, 1336739.51_d, 11649.06_d},
      // 11,649.06 + 27,000 x 1.79 %
      {"Balears above the floor printed wrong", 4, 1363739.51_d, 12132.36_d},
      // 192,853.82 + 9,304,003.94 x 2.75 % (255,860.1084)
      {"Cataluna, top bracket", 9, 20000000_d, 448713.93_d},
      // 3,760.30 + 331,500.25 x 1.35 % (4,475.2534)
      {"Extremadura", 10, 1000000_d, 8235.55_d},
      // 32,255.10 + 326,000.99 x 2.12 % (6,911.2210)
      {"Valenciana", 17, 3000000_d, 39166.32_d},
  };
  for (const Row& row : rows) {
    WealthLiquidation wl;
    wl.MBASLIQ = row.base;
    F_CUOPATRI(1, row.community, wl);
    EXPECT_EQ(wl.MCUOINT, row.quota) << row.why;
  }
}

TEST(WealthScaleTest, AssetsCountedOnlyForTheRateApplyTheTruncatedAverageRate) {
  WealthLiquidation wl;
  wl.MBASLIQ = 1000000_d;
  wl.MBIENEXTR = 1000000_d;
  std::vector<int> modes;
  F_CUOPATRI(2, 0, wl, [&](int mode, const WealthScaleLine& line) {
    modes.push_back(mode);
    EXPECT_EQ(line.floor, 1336999.51_d);
    EXPECT_EQ(line.rest_quota, 8619.01_d);  // 663,000.49 x 1.30 %
  });
  // The quota of 2,000,000 is 17,142.37; 17,142.37 / 2,000,000 = 0.008571...
  // cut to 0.0085.
  EXPECT_EQ(wl.MCUOINT, 8500_d);
  EXPECT_EQ(modes, std::vector<int>{2});
  F_CUOPATRI(1, 0, wl, [&](int, const WealthScaleLine&) { ADD_FAILURE() << "mode 1 writes"; });
}

// --- Base and allowance -----------------------------------------------------

struct BaseCase {
  const char* why;
  std::vector<store::Record> items;
  Decimal exempt_dwelling, slot1, total, taxable, liquidable;
  const char* obliged;
};

TEST(WealthBaseTest, ItemsDwellingDebtsAndObligation) {
  const BaseCase cases[] = {
      {"a dwelling of 500,000 keeps 200,000 in the urban slot",
       {Dwelling(1, 500000_d), Item(1, "D ", 10000_d)},
       300000_d,
       200000_d,
       210000_d,
       210000_d,
       0_d,
       "-"},
      {"a dwelling under 300,000 is exempt whole",
       {Dwelling(1, 250000_d), Item(1, "A ", 900000_d, "PV")},
       250000_d,
       900000_d,
       900000_d,
       900000_d,
       200000_d,
       "-"},
      {"exempt business assets count for the obligation, not for the base",
       {Item(1, "A ", 1700000_d, "PL"), Item(1, "C3", 400000_d)},
       0_d,
       1700000_d,
       1700000_d,
       1700000_d,
       1000000_d,
       "+"},
      {"exempt shares of both kinds too",
       {Item(1, "F5", 1000000_d), Item(1, "F6", 500000_d), Dwelling(1, 600000_d)},
       300000_d,
       300000_d,
       300000_d,
       300000_d,
       0_d,
       "+"},
      {"exactly 2,000,000 does not oblige",
       {Item(1, "D ", 2000000_d)},
       0_d,
       0_d,
       2000000_d,
       2000000_d,
       1300000_d,
       "-"},
      {"debts larger than the assets: a negative taxable base, no liquidable base",
       {Item(1, "D ", 100000_d), Item(1, "DE", 250000_d)},
       0_d,
       0_d,
       100000_d,
       -150000_d,
       0_d,
       "-"},
      {"items of the same key add up; unknown keys and plain income elements are ignored",
       {Item(1, "E1", 400_d), Item(1, "E1", 600.01_d), Item(1, "BA", 5000_d),
        Item(1, "  ", 7000_d, "INCOME", "A ")},
       0_d,
       0_d,
       1000.01_d,
       1000.01_d,
       0_d,
       "-"},
  };
  for (const BaseCase& c : cases) {
    FamilyData family({Header(13), Declarant(1, 13)}, c.items);
    WealthLiquidation wl;
    F_REDCALPA("1", family, wl);
    EXPECT_EQ(wl.MSUMVIVEXE, c.exempt_dwelling) << c.why;
    EXPECT_EQ(wl.A_LIQUIPAT[1], c.slot1) << c.why;
    EXPECT_EQ(wl.MTOTBIE, c.total) << c.why;
    EXPECT_EQ(wl.MBASIMP, c.taxable) << c.why;
    EXPECT_EQ(wl.MBASLIQ, c.liquidable) << c.why;
    EXPECT_EQ(wl.MOBLDEC, c.obliged) << c.why;
    EXPECT_GE(wl.MCUOINT, 0_d) << c.why;
  }
}

TEST(WealthBaseTest, AllowanceByCommunityDisabilityAndObligationType) {
  struct Row {
    const char* why;
    int community;
    const char* decladis;
    const char* declaext;
    Decimal allowance;
  };
  const Row rows[] = {
      {"Aragon", 2, " ", " ", 400000_d},
      {"Cataluna", 9, " ", " ", 500000_d},
      {"Extremadura", 10, " ", " ", 500000_d},
      {"Extremadura, disability 1", 10, "1", " ", 600000_d},
      {"Extremadura, disability 2", 10, "2", " ", 600000_d},
      {"Extremadura, disability 3", 10, "3", " ", 800000_d},
      {"Valenciana", 17, " ", " ", 600000_d},
      {"Valenciana, disability 2", 17, "2", " ", 600000_d},
      {"Valenciana, disability 3", 17, "3", " ", 1000000_d},
      {"Madrid, the general allowance", 12, "3", " ", 700000_d},
      {"Melilla, code 19, the general allowance", 19, " ", " ", 700000_d},
      {"non-resident with real obligation", 9, " ", "1", 700000_d},
      {"resident with real obligation", 17, "3", "3", 700000_d},
      {"the old mark for a non-resident", 2, " ", "+", 700000_d},
      {"non-resident with personal obligation keeps the community's", 2, " ", "2", 400000_d},
  };
  for (const Row& row : rows) {
    store::Record header = Header(row.community);
    Set(header, "DECLAEXT", row.declaext);
    FamilyData family({header, Declarant(1, row.community, row.decladis)},
                      {Item(1, "D ", 3000000_d)});
    WealthLiquidation wl;
    F_REDCALPA("1", family, wl);
    EXPECT_EQ(wl.MDEDGEN, row.allowance) << row.why;
    EXPECT_EQ(wl.MBASLIQ, 3000000_d - row.allowance) << row.why;
  }
}

TEST(WealthBaseTest, CommonItemsCountHalfForEachSpouseAndPagesFollowTheKeys) {
  FamilyData family({Header(13, true), Declarant(1, 13), Declarant(2, 13)},
                    {Item(0, "A ", 1000001.01_d, "PV"), Item(0, "DE", 100000_d),
                     Item(1, "G ", 50000_d), Item(2, "I ", 20000_d)});
  WealthLiquidation wl;
  F_REDCALPA("1", family, wl);
  EXPECT_EQ(wl.A_LIQUIPAT[1], 500000.51_d);  // half of 1,000,001.01, rounded
  EXPECT_EQ(wl.A_LIQUIPAT[23], 50000_d);
  EXPECT_EQ(wl.MBASIMP, 500000.51_d + 50000_d - 50000_d);
  const std::vector<int> pages(wl.A_PAGINAPA.begin(), wl.A_PAGINAPA.end());
  EXPECT_EQ(pages, (std::vector<int>{1, 1, 0, 0, 0, 1, 0, 1, 1, 1}));
  EXPECT_EQ(wl.A_CLAVE[14], 1);  // G
  EXPECT_EQ(wl.A_CLAVE[16], 0);  // I belongs to the spouse

  F_REDCALPA("2", family, wl);
  EXPECT_EQ(wl.A_LIQUIPAT[1], 500000.51_d);
  EXPECT_EQ(wl.A_LIQUIPAT[16], 20000_d);
  EXPECT_EQ(wl.A_CLAVE[14], 0);
}

// A child's record carries no community: it takes the family's, with the
// family's scale, allowance and bonus. A record with its own code keeps it.
TEST(WealthBaseTest, ADeclarantWithoutCommunityTakesTheFamilys) {
  store::Record header = Header(12);
  Set(header, "HIJO1CLA", "+");
  store::Record child = Declarant(3, 0);
  FamilyData family({header, Declarant(1, 12), child}, {Item(3, "D ", 2500000_d)});
  EXPECT_EQ(WealthCommunity(family, 3), 12);
  WealthLiquidation wl;
  LiquidateWealth('3', family, wl);
  EXPECT_EQ(wl.MCATALAN, 12);
  EXPECT_EQ(wl.MBASLIQ, 1800000_d);
  EXPECT_GT(wl.MCUOINT, 0_d);
  EXPECT_EQ(wl.MCUOING, 0_d);  // Madrid's bonus

  FamilyData moved({Header(12), Declarant(1, 9)}, {});
  EXPECT_EQ(WealthCommunity(moved, 1), 9);
  FamilyData ceuta({Header(18), Declarant(1, 0)}, {});
  EXPECT_EQ(WealthCommunity(ceuta, 1), 0);  // 18 has no wealth scale
}

// --- Tax payable ------------------------------------------------------------

struct PayableCase {
  const char* why;
  const char* eledeclar;
  // Declarant's record.
  Decimal patgener, patcuotr, baseno, patdivir, basahorro, cuoahorro;
  Decimal cuotaext, baseext, baseceu;
  // Expected.
  Decimal dedefe, cuoefe, dedext, dedceu, payable;
};

// MBASLIQ 1,000,000, MCUOINT 5,000 (average rate 0.50 %), Murcia (no bonus).
TEST(WealthPayableTest, IncomeTaxLimitAndDeductions) {
  const PayableCase cases[] = {
      {"income and wealth quota under 60 % of the income base", "I", 100000_d, 20000_d, 0_d, 0_d,
       0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 5000_d, 0_d, 0_d, 5000_d},
      // sum 58,000 + 5,000 = 63,000; limit 60,000; excess 3,000 < 4,000
      {"the excess over the limit is taken off", "S", 100000_d, 58000_d, 0_d, 0_d, 0_d, 0_d, 0_d,
       0_d, 0_d, 3000_d, 2000_d, 0_d, 0_d, 2000_d},
      // excess 15,000, reduction at most 80 % of 5,000
      {"the reduction never exceeds 80 % of the wealth quota", "I", 100000_d, 70000_d, 0_d, 0_d,
       0_d, 0_d, 0_d, 0_d, 0_d, 4000_d, 1000_d, 0_d, 0_d, 1000_d},
      {"income tax not finished: no reduction", " ", 100000_d, 70000_d, 0_d, 0_d, 0_d, 0_d, 0_d,
       0_d, 0_d, 0_d, 5000_d, 0_d, 0_d, 5000_d},
      {"income tax not activated: the entered figures count", "0", 100000_d, 70000_d, 0_d, 0_d, 0_d,
       0_d, 0_d, 0_d, 0_d, 4000_d, 1000_d, 0_d, 0_d, 1000_d},
      // part round(800,000 x 5,000 / 1,000,000) = 4,000; sum 62,000
      {"a base not counted lowers the part of the wealth quota", "I", 100000_d, 58000_d, 200000_d,
       0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 2000_d, 3000_d, 0_d, 0_d, 3000_d},
      // limit (100,000 + 10,000 - 20,000) x 60 % = 54,000; sum 58,000 - 1,000
      // + 5,000 = 62,000; excess 8,000 capped at 4,000
      {"dividends raise the limit, savings lower it and its quota", "I", 100000_d, 58000_d, 0_d,
       10000_d, 20000_d, 1000_d, 0_d, 0_d, 0_d, 4000_d, 1000_d, 0_d, 0_d, 1000_d},
      {"a negative income base gives a limit of 0", "I", -50000_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d,
       0_d, 0_d, 4000_d, 1000_d, 0_d, 0_d, 1000_d},
      // 100,000 at the average rate 0.50 % = 500, less than the 900 paid
      {"tax paid abroad, capped at the average rate", "I", 100000_d, 0_d, 0_d, 0_d, 0_d, 0_d, 900_d,
       100000_d, 0_d, 0_d, 5000_d, 500_d, 0_d, 4500_d},
      {"tax paid abroad under the cap", "I", 100000_d, 0_d, 0_d, 0_d, 0_d, 0_d, 300_d, 100000_d,
       0_d, 0_d, 5000_d, 300_d, 0_d, 4700_d},
      // round(200,000 x 5,000 / 1,000,000) = 1,000, 75 %
      {"assets in Ceuta and Melilla", "I", 100000_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 200000_d,
       0_d, 5000_d, 0_d, 750_d, 4250_d},
      // after the limit 1,000 is left; the deduction stops at 750
      {"the Ceuta deduction is capped at 75 % of the reduced quota", "I", 100000_d, 70000_d, 0_d,
       0_d, 0_d, 0_d, 0_d, 0_d, 1200000_d, 4000_d, 1000_d, 0_d, 750_d, 250_d},
      {"deductions never make the tax negative", "I", 100000_d, 70000_d, 0_d, 0_d, 0_d, 0_d, 5000_d,
       1000000_d, 0_d, 4000_d, 1000_d, 5000_d, 0_d, 0_d},
  };
  for (const PayableCase& c : cases) {
    store::Record header = Header(13);
    Set(header, "ELEDECLAR", c.eledeclar);
    store::Record own = Declarant(1, 13);
    Set(own, "PATGENER", c.patgener);
    Set(own, "PATCUOTR", c.patcuotr);
    Set(own, "BASENO", c.baseno);
    Set(own, "PATDIVIR", c.patdivir);
    Set(own, "BASAHORRO", c.basahorro);
    Set(own, "CUOAHORRO", c.cuoahorro);
    Set(own, "CUOTAEXT", c.cuotaext);
    Set(own, "BASEEXT", c.baseext);
    Set(own, "BASECEU", c.baseceu);
    FamilyData family({header, own}, {});
    WealthLiquidation wl;
    wl.MBASLIQ = 1000000_d;
    wl.MBASIMP = 1700000_d;
    wl.MCUOINT = 5000_d;
    wl.MCATALAN = 13;
    F_PATINGRE(family, 1, wl);
    EXPECT_EQ(wl.MTIPMED, 0.50_d) << c.why;
    EXPECT_EQ(wl.MDEDEFE, c.dedefe) << c.why;
    EXPECT_EQ(wl.MCUOEFE, c.cuoefe) << c.why;
    EXPECT_EQ(wl.MDEDEXT, c.dedext) << c.why;
    EXPECT_EQ(wl.MDEDCEU, c.dedceu) << c.why;
    EXPECT_EQ(wl.MCUOING, c.payable) << c.why;
    EXPECT_EQ(wl.MOBLDEC, c.payable > 0_d ? "+" : "-") << c.why;
  }
}

// The joint income return's limit is the family's; the reduction is shared
// out by each declarant's quota.
TEST(WealthPayableTest, JointIncomeReturnSharesTheFamilysReduction) {
  store::Record header = Header(13, true);
  Set(header, "ELEDECLAR", "C");
  Set(header, "PATGENER", 200000_d);
  Set(header, "PATCUOTR", 150000_d);
  Set(header, "BASEPAT", 2000000_d);
  Set(header, "CUOTAPAT", 10000_d);
  store::Record one = Declarant(1, 13);
  store::Record two = Declarant(2, 13);
  Set(one, "PATGENER", 999999_d);  // the declarant's own income figures are not read
  Set(two, "BASENO", 400000_d);
  FamilyData family({header, one, two}, {});
  WealthLiquidation wl;
  wl.MBASLIQ = 800000_d;
  wl.MBASIMP = 1500000_d;
  wl.MCUOINT = 4000_d;
  F_PATINGRE(family, 1, wl);
  // part round(1,600,000 x 10,000 / 2,000,000) = 8,000; sum 158,000; limit
  // 120,000; excess 38,000 capped at 8,000 (80 % of the family's 10,000);
  // this declarant's share 8,000 x 4,000 / 10,000.
  EXPECT_EQ(wl.MPARINT, 8000_d);
  EXPECT_EQ(wl.MLIMIRP, 120000_d);
  EXPECT_EQ(wl.MDEDLIM, 8000_d);
  EXPECT_EQ(wl.MDEDEFE, 3200_d);
  EXPECT_EQ(wl.MCUOING, 800_d);
}

TEST(WealthPayableTest, RegionalBonuses) {
  struct Row {
    const char* why;
    int community;
    Decimal taxable;  // MBASIMP
    const char* field;
    Decimal exempt;
    Decimal bonus;
  };
  const Row rows[] = {
      {"Madrid takes it all", 12, 1700000_d, "BIENVAL", 0_d, 5000_d},
      // round(round(500,000 / 1,000,000 x 5,000) x 0.9999)
      {"Valenciana, on the share of its assets", 17, 1000000_d, "BIENVAL", 500000_d, 2499.75_d},
      {"Valenciana, never above 99.99 %", 17, 1000000_d, "BIENVAL", 2000000_d, 4999.50_d},
      {"Valenciana with a taxable base of 0", 17, 0_d, "BIENVAL", 500000_d, 0_d},
      {"Cataluna", 9, 1000000_d, "BIENCAT", 1000000_d, 4950_d},
      {"Asturias", 3, 2000000_d, "BIENCAT", 1000000_d, 2475_d},
      {"Asturias reads BIENCAT, not BIENVAL", 3, 2000000_d, "BIENVAL", 1000000_d, 0_d},
      {"Cataluna with debts above the assets", 9, -10_d, "BIENCAT", 1000000_d, 0_d},
      {"Murcia has none", 13, 1000000_d, "BIENCAT", 1000000_d, 0_d},
  };
  for (const Row& row : rows) {
    store::Record own = Declarant(1, row.community);
    Set(own, "PATGENER", 1000000_d);
    Set(own, row.field, row.exempt);
    FamilyData family({Header(row.community), own}, {});
    WealthLiquidation wl;
    wl.MBASLIQ = 1000000_d;
    wl.MBASIMP = row.taxable;
    wl.MCUOINT = 5000_d;
    wl.MCATALAN = row.community;
    F_PATINGRE(family, 1, wl);
    EXPECT_EQ(wl.MCUOBONIF, row.bonus) << row.why;
    EXPECT_EQ(wl.MCUOING, 5000_d - row.bonus) << row.why;
  }
}

TEST(WealthPayableTest, RealObligationPaysTheFullQuotaWithoutLimitOrDeductions) {
  store::Record header = Header(12);
  Set(header, "DECLAEXT", "1");
  store::Record own = Declarant(1, 12);
  Set(own, "PATCUOTR", 900000_d);
  Set(own, "CUOTAEXT", 900_d);
  Set(own, "BASEEXT", 1000000_d);
  FamilyData family({header, own}, {Item(1, "D ", 1700000_d)});
  WealthLiquidation wl;
  LiquidateWealth('1', family, wl);
  EXPECT_EQ(wl.MBASLIQ, 1000000_d);
  EXPECT_EQ(wl.MCUOINT, 5490.36_d);   // 2,506.86 + 331,500.25 x 0.90 % (2,983.5023)
  EXPECT_EQ(wl.MCUOING, wl.MCUOINT);  // no Madrid bonus either
  EXPECT_EQ(wl.MDEDEXT, 0_d);
  EXPECT_EQ(wl.MOBLDEC, "+");
}

// --- Finishing --------------------------------------------------------------

TEST(WealthFinishingTest, BothPassesStoreTheResultsAndTheFamilyTotals) {
  store::Record header = Header(13, true);
  Set(header, "ELEDECLAR", "S");
  Set(header, "PATIMPRES", "- ");
  store::Record one = Declarant(1, 13);
  Set(one, "PATGENER", 10000_d);  // a small income: the limit reduces the quota
  store::Record two = Declarant(2, 13);
  Set(two, "PATGENER", 1000000_d);
  FamilyData family({header, one, two}, {Item(0, "A ", 1600000_d, "PV"), Item(1, "D ", 1200000_d),
                                         Item(2, "DE", 50000_d)});
  WealthLiquidation wl;
  Result<FinishedWealthReturns> done = FinishWealthReturns(family, wl);
  ASSERT_TRUE(done.ok()) << done.status().message();
  ASSERT_EQ(done->declarants.size(), 2u);

  // Declarant 1: 800,000 + 1,200,000 = 2,000,000; liquidable 1,300,000;
  // Murcia 3,008.23 + 631,500.25 x 1.08 % (6,820.2027) = 9,828.43.
  const store::Record& r1 = *family.Declarant(1);
  EXPECT_EQ(r1.GetNumber("IMPOPAT"), 2000000_d);
  EXPECT_EQ(r1.GetNumber("BASEPAT"), 1300000_d);
  EXPECT_EQ(r1.GetNumber("CUOTAPAT"), 9828.43_d);
  EXPECT_EQ(r1.GetText("PATIMPRES"), "- ");
  // Limit 6,000 against 0 + 9,828.43: the excess 3,828.43 is under 80 %.
  EXPECT_EQ(done->declarants[0].MCUOING, 6000_d);
  EXPECT_EQ(r1.GetText("PATOBLIG"), "+");  // tax to pay, though not above 2,000,000

  // Declarant 2: 800,000 - 50,000; liquidable 50,000 at 0.24 %.
  const store::Record& r2 = *family.Declarant(2);
  EXPECT_EQ(r2.GetNumber("IMPOPAT"), 750000_d);
  EXPECT_EQ(r2.GetNumber("BASEPAT"), 50000_d);
  EXPECT_EQ(r2.GetNumber("CUOTAPAT"), 120_d);
  EXPECT_EQ(done->declarants[1].MCUOING, 120_d);
  EXPECT_TRUE(done->declarants[1].obliged);
  EXPECT_EQ(r2.GetText("PATOBLIG"), "+");

  const store::Record& h = *family.Header();
  EXPECT_EQ(h.GetNumber("IMPOPAT"), 2750000_d);
  EXPECT_EQ(h.GetNumber("BASEPAT"), 1350000_d);
  EXPECT_EQ(h.GetNumber("CUOTAPAT"), 9948.43_d);
  EXPECT_EQ(h.GetText("PATIMPRES"), "  ");  // until the user confirms
  EXPECT_EQ(done->total, 6120_d);
  ASSERT_TRUE(ConfirmWealthReturns(family).ok());
  EXPECT_EQ(family.Header()->GetText("PATIMPRES"), "- ");

  // The viewers' recomputation gives what the finishing stored.
  WealthLiquidation again;
  LiquidateWealth('1', family, again);
  EXPECT_EQ(again.MCUOING, done->declarants[0].MCUOING);
}

TEST(WealthFinishingTest, NothingToDeclareAndAMissingRecordIsNamed) {
  FamilyData empty({Header(1), Declarant(1, 1)}, {});
  WealthLiquidation wl;
  Result<FinishedWealthReturns> done = FinishWealthReturns(empty, wl);
  ASSERT_TRUE(done.ok());
  EXPECT_EQ(done->total, 0_d);
  EXPECT_FALSE(done->declarants[0].obliged);
  EXPECT_EQ(empty.Declarant(1)->GetText("PATOBLIG"), "-");

  FamilyData missing({Header(1, true), Declarant(1, 1)}, {});
  Result<FinishedWealthReturns> failed = FinishWealthReturns(missing, wl);
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.status().message().find("declarant 2"), std::string::npos);
}

}  // namespace
}  // namespace tribolex::calc
