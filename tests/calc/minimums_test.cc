#include "calc/minimums.h"

#include <gtest/gtest.h>

#include "household.h"

namespace tribolex::calc {
namespace {

using namespace decimal_literals;
using testing::Household;

// The minimums of declarant `declarant` (0: the joint liquidation).
Liquidation Minimums(Household& h, int declarant) {
  const FamilyData family = h.Build();
  Liquidation liq;
  liq.MCOMUNIDAD = static_cast<int>(family.Header()->GetNumber("COMUNIDAD").IntegerPart());
  const bool joint = declarant == 0;
  const store::Record* taxpayer = joint ? family.Header() : family.Declarant(declarant);
  ComputeMinimums(family, *taxpayer, joint, declarant, liq);
  return liq;
}

TEST(MinimumsTest, PersonalMinimumByAgeAndCommunity) {
  struct Case {
    int comunidad;
    Date birth;
    Decimal state, regional;
  } cases[] = {
      {12, {1980, 1, 1}, 5550_d, 5550_d},
      {12, {1952, 12, 31}, 6700_d, 6700_d},  // 65 within the year
      {12, {1942, 1, 1}, 8100_d, 8100_d},    // 75
      {4, {1980, 1, 1}, 5550_d, 5550_d},     // Balears under 65: the common amount
      {4, {1947, 3, 3}, 6700_d, 7370_d},     // Balears at 70: 6105 + 1265
      {4, {1937, 3, 3}, 8100_d, 8910_d},     // and at 80: + 1540
      {12, {}, 5550_d, 5550_d},              // no birth date: no age increase
      {4, {}, 5550_d, 5550_d},
  };
  for (const auto& c : cases) {
    Household h(c.comunidad, c.birth);
    const Liquidation liq = Minimums(h, 1);
    EXPECT_EQ(liq.A_LIQUI[40], c.state) << c.comunidad << " " << c.birth.year;
    EXPECT_EQ(liq.A_LIQUI[43], c.regional) << c.comunidad << " " << c.birth.year;
  }
}

TEST(MinimumsTest, DisabilityOfTheTaxpayer) {
  struct Case {
    int comunidad;
    const char* dis;
    Decimal state, regional;
  } cases[] = {
      {12, "", 0_d, 0_d},          {12, "1", 3000_d, 3000_d}, {12, "2", 6000_d, 6000_d},
      {12, "3", 12000_d, 12000_d}, {4, "1", 3000_d, 3300_d},  {4, "3", 12000_d, 13200_d},
  };
  for (const auto& c : cases) {
    Household h(c.comunidad);
    (void)h.Declarant(1).SetText("DECLADIS", c.dis);
    const Liquidation liq = Minimums(h, 1);
    EXPECT_EQ(liq.A_LIQUI[45], c.state) << c.comunidad << " " << c.dis;
    EXPECT_EQ(liq.A_LIQUI[202], c.regional) << c.comunidad << " " << c.dis;
  }
}

TEST(MinimumsTest, JointReductionAndTheSpouse) {
  Household single;
  single.Child(1, "-", "0", {2010, 1, 1}, "1");
  EXPECT_EQ(Minimums(single, 0).A_LIQUI[42], 2150_d);

  Household unmarried;
  unmarried.Child(1, "-", "3", {2010, 1, 1}, "1");
  EXPECT_EQ(Minimums(unmarried, 0).A_LIQUI[42], 0_d);

  Household couple(4, {1970, 1, 1});
  couple.Spouse({1940, 1, 1}, "1");  // 77
  const Liquidation joint = Minimums(couple, 0);
  EXPECT_EQ(joint.A_LIQUI[42], 3400_d);
  EXPECT_EQ(joint.A_LIQUI[40], 5550_d + 1150_d + 1400_d);
  EXPECT_EQ(joint.A_LIQUI[43], 5550_d + 1265_d + 1540_d);
  EXPECT_EQ(joint.A_LIQUI[45], 3000_d);
  EXPECT_EQ(joint.A_LIQUI[202], 3300_d);
  EXPECT_EQ(Minimums(couple, 1).A_LIQUI[42], 0_d);  // individual: no joint reduction

  Household undated;
  undated.Spouse({});
  EXPECT_EQ(Minimums(undated, 0).A_LIQUI[40], 5550_d);
}

TEST(MinimumsTest, DescendantsByOrderOfBirthWithShares) {
  struct Case {
    const char* what;
    int comunidad;
    int declarant;                                       // 0: joint
    std::vector<std::pair<Date, const char*>> children;  // birth, living with
    Decimal state, regional;
  } cases[] = {
      // clang-format off
      // Shared by the couple, individual return: half of 2400, of 2700 and
      // of the under-three 2800.
      {"two children, individual", 12, 1, {{{2010, 5, 5}, "0"}, {{2016, 5, 5}, "0"}},
       1200_d + 1350_d + 1400_d, 1200_d + 1350_d + 1400_d},
      {"eldest first whatever the entry order", 12, 0, {{{2012, 1, 1}, "0"}, {{2005, 1, 1}, "0"}},
       2400_d + 2700_d, 2400_d + 2700_d},
      {"twins take the share of the first entered", 12, 1,
       {{{2012, 1, 1}, "1"}, {{2012, 9, 9}, "0"}}, 2400_d + 2700_d, 2400_d + 2700_d},
      {"third child in Madrid", 12, 0,
       {{{2005, 1, 1}, "0"}, {{2007, 1, 1}, "0"}, {{2009, 1, 1}, "0"}}, 9100_d, 9500_d},
      {"third child in Balears", 4, 0,
       {{{2005, 1, 1}, "0"}, {{2007, 1, 1}, "0"}, {{2009, 1, 1}, "0"}}, 9100_d, 9500_d},
      {"third child elsewhere", 1, 0,
       {{{2005, 1, 1}, "0"}, {{2007, 1, 1}, "0"}, {{2009, 1, 1}, "0"}}, 9100_d, 9100_d},
      {"fourth and fifth in Balears", 4, 0,
       {{{2001, 1, 1}, "0"},
        {{2003, 1, 1}, "0"},
        {{2005, 1, 1}, "0"},
        {{2007, 1, 1}, "0"},
        {{2009, 1, 1}, "0"}},
       2400_d + 2700_d + 4000_d + 4500_d + 4500_d, 2400_d + 2700_d + 4400_d + 4950_d + 4950_d},
      {"living with the other spouse", 12, 1, {{{2010, 1, 1}, "2"}}, 0_d, 0_d},
      {"not claimed, joint", 12, 0, {{{2010, 1, 1}, "-"}}, 0_d, 0_d},
      {"25 or older", 12, 0, {{{1992, 1, 1}, "0"}}, 0_d, 0_d},
      {"no birth date", 12, 0, {{{}, "0"}}, 0_d, 0_d},
      // clang-format on
  };
  for (const auto& c : cases) {
    Household h(c.comunidad);
    int n = 0;
    for (const auto& [birth, living] : c.children) h.Child(++n, "-", "0", birth, living);
    const Liquidation liq = Minimums(h, c.declarant);
    EXPECT_EQ(liq.A_LIQUI[41], c.state) << c.what;
    EXPECT_EQ(liq.A_LIQUI[176], c.regional) << c.what;
  }
}

TEST(MinimumsTest, DescendantDetails) {
  // Deceased in the year: a flat 2400, outside the order of birth.
  Household deceased;
  deceased.Child(1, "-", "0", {2005, 1, 1}, "0", "", {2017, 3, 1});
  deceased.Child(2, "-", "0", {2008, 1, 1}, "0");
  EXPECT_EQ(Minimums(deceased, 0).A_LIQUI[41], 2400_d + 2400_d);

  // Adopted within three years: the under-three amount.
  Household adopted;
  adopted.Child(1, "-", "0", {2010, 1, 1}, "0", "", {}, {2016, 2, 2});
  EXPECT_EQ(Minimums(adopted, 0).A_LIQUI[41], 2400_d + 2800_d);

  // A disabled child over 25 counts, with the disability minimum.
  Household disabled(4);
  disabled.Child(1, "-", "0", {1980, 1, 1}, "1", "3");
  const Liquidation liq = Minimums(disabled, 1);
  EXPECT_EQ(liq.A_LIQUI[41], 2400_d);
  EXPECT_EQ(liq.A_LIQUI[45], 12000_d);
  EXPECT_EQ(liq.A_LIQUI[202], 13200_d);

  // Shared custody: half for the parent it lives with; half in a joint
  // return unless the child's own base exceeds 1800.
  Household custody;
  custody.Child(1, "-", "6", {2010, 1, 1}, "1");
  EXPECT_EQ(Minimums(custody, 1).A_LIQUI[41], 1200_d);
  EXPECT_EQ(Minimums(custody, 0).A_LIQUI[41], 1200_d);
}

TEST(MinimumsTest, FilingChildByItsStoredBaseAndObligation) {
  struct Case {
    Decimal basegen;
    const char* obldec;
    int declarant;
    Decimal expected;
  } cases[] = {
      {8000_d, "-", 1, 2400_d},
      {8000.01_d, "-", 1, 0_d},  // base above 8000: no minimum
      {5000_d, "+", 1, 0_d},     // obliged to file: not in the parents' individual returns
      {5000_d, "+", 0, 2400_d},  // but in the joint one
  };
  for (const auto& c : cases) {
    Household h;
    h.Child(1, "+", "0", {2000, 1, 1}, "1");
    (void)h.Declarant(3).SetNumber("BASEGEN", c.basegen);
    (void)h.Declarant(3).SetText("OBLDEC", c.obldec);
    EXPECT_EQ(Minimums(h, c.declarant).A_LIQUI[41], c.expected)
        << c.basegen.ToString() << " " << c.obldec << " " << c.declarant;
  }
  Household h;
  h.Child(1, "+", "0", {2000, 1, 1}, "1");
  (void)h.Declarant(3);
  EXPECT_EQ(Minimums(h, 3).A_LIQUI[41], 0_d);  // a filing child has no descendants
  EXPECT_EQ(Minimums(h, 3).A_LIQUI[40], 5550_d);
}

TEST(MinimumsTest, OtherRelativesShareByRed) {
  // A grandchild shared with two other taxpayers: a third of 2400, exactly.
  Household grandchild;
  grandchild.Relative(1, "1", {2010, 1, 1}, "0", 2);
  EXPECT_EQ(Minimums(grandchild, 0).A_LIQUI[41], 800_d);
  EXPECT_EQ(Minimums(grandchild, 1).A_LIQUI[41], 400_d);  // half of the third

  // An ascendant aged 77 living with the declarant, shared by three.
  Household ascendant(4);
  ascendant.Relative(1, "5", {1940, 1, 1}, "1", 2);
  Liquidation liq = Minimums(ascendant, 1);
  EXPECT_EQ(liq.A_LIQUI[44], 383.33_d + 466.67_d);
  EXPECT_EQ(liq.A_LIQUI[201], 383.33_d + 466.67_d);

  // A disabled ascendant under 65 qualifies through the disability.
  Household disabled(4);
  disabled.Relative(1, "5", {1960, 1, 1}, "1", 0, "1");
  liq = Minimums(disabled, 1);
  EXPECT_EQ(liq.A_LIQUI[44], 1150_d);
  EXPECT_EQ(liq.A_LIQUI[45], 3000_d);
  EXPECT_EQ(liq.A_LIQUI[202], 3300_d);

  // Without a birth date an ascendant is not taken to be 65.
  Household undated;
  undated.Relative(1, "5", {}, "1", 0);
  EXPECT_EQ(Minimums(undated, 1).A_LIQUI[44], 0_d);

  // A negative count of other persons counts as none.
  Household negative;
  negative.Relative(1, "5", {1940, 1, 1}, "1", -1);
  EXPECT_EQ(Minimums(negative, 1).A_LIQUI[44], 2550_d);

  // Living with the other spouse: nothing for this declarant.
  Household elsewhere;
  elsewhere.Relative(1, "5", {1940, 1, 1}, "2", 0);
  EXPECT_EQ(Minimums(elsewhere, 1).A_LIQUI[44], 0_d);
}

}  // namespace
}  // namespace tribolex::calc
