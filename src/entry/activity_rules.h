#pragma once

#include <array>
#include <string>
#include <string_view>

#include "entry/amounts.h"
#include "entry/element_text.h"

namespace tribolex::entry {

// Business activities, stored codes "D1", "D2" (direct assessment), "D4"
// (modules) and "D5" (agricultural coefficients): 31 amounts each.
inline constexpr int kActivityAmounts = 31;

// Description sub-fields, in A_TEXTOELE order (1-based numbers in the
// comments).
// "D1"/"D2": 1 name, 2 activity code "###.##", 3 kept, 4 kind (60), 5 cash
// basis "+" (59), 6 raised provision "+" (58), 7 kept (61..70).
inline constexpr TextField kDirectLayout[] = {{1, 27}, {28, 6}, {34, 24}, {60, 1},
                                              {59, 1}, {58, 1}, {61, 10}};
// "D4": 1 name, 2 activity code, 3..5 kept, 6 cash basis "+" (60), 7 the
// activity chosen among those sharing the code, "1" or "2" at 61 (blank:
// the first), then kept.
inline constexpr TextField kModulesLayout[] = {{1, 27},  {28, 6}, {34, 5}, {39, 5},
                                               {44, 16}, {60, 1}, {61, 10}};
// "D5": 1 name, 2 class (28..32), 3 processing "+" (33), 4 reduced
// coefficients "+" (34), 5..9 correction indexes, 10 modified coefficient
// (55..59), 11 cash basis "+" (60), 12 and 13 correction indexes (20..27),
// 14 always blank (19).
inline constexpr TextField kFarmLayout[] = {{1, 18}, {28, 5}, {33, 1}, {34, 1}, {35, 4},
                                            {39, 4}, {43, 4}, {47, 4}, {51, 4}, {55, 5},
                                            {60, 1}, {20, 4}, {24, 4}, {19, 1}};

// The low-income reduction of the activities from the sum S of the
// declarant's other incomes: 1,620.00 up to 8,000.00, then falling by 0.405
// per euro to 0 at 12,000.00; 0 for S <= 0 or above 12,000.00.
Decimal LowIncomeReduction(Decimal other_income);

// "D1"/"D2" computation after leaving entry `left` (0: outside a field).
// Sets entries 21 ("D2": the provision, 5 % of the net, 10 % for farming
// with sub-field 6 "+", at most 2,000.00, none when entry 24 is above 0),
// 26 (30 % of entry 25 when it is left) and 30 (net income).
struct DirectLines {
  Decimal income, expenses, net;  // net before the provision
  int rate = 0;                   // "D2": provision rate applied, 5 or 10
};
DirectLines DirectCompute(Amounts& a, int left, bool simplified, bool farming_raised);

// "D4": the modules of an activity and the excess threshold (0: the
// activity has no excess index).
struct ModuleRow {
  std::string code;  // IAE as stored
  std::string name;  // CON2
  std::array<std::string, 7> names;
  std::array<Decimal, 7> yields{};
  Decimal excess;
  int count() const;  // modules whose yield is not 0 (they come first)
};

// "D4" computation after leaving entry `left` (nothing for 30). Entries
// 11..17 are the yields of the modules (units x yield per unit), 22 the net
// yield after the indexes (special 18, small size 8, season 9, excess 1.30
// above the threshold when entry 8 is 1, new activity 10), 21 the general
// reduction of 5 %, 26 30 % of entry 25, 30 the net income.
struct ModuleLines {
  Decimal modules;  // sum of the modules' yields
  Decimal minored;  // less entries 19 and 20
  bool excess = false;
};
ModuleLines ModulesCompute(Amounts& a, int left, const ModuleRow& row);

// Largest amounts the "D4" form can hold: a module's yield ("99,999.99")
// and the net yield ("999,999.99").
inline constexpr Decimal kMaxModuleYield = Decimal::FromCents(9999999);
inline constexpr Decimal kMaxNetYield = Decimal::FromCents(99999999);

// "D4" entries the indexes must hold: 18 in 0 < x <= 1, 8 and 9 not 0, 10
// one of 1, 0.80, 0.90, 0.60, 0.70; anything else becomes 1.
void NormalizeModuleIndexes(Amounts& a);
bool IsNewActivityIndex(Decimal v);

// "D5" computation after leaving a field: `left` is the entry number of an
// amount, or, with `index` true, any correction index. Entry 18 is the sum
// of each group's income times its coefficient, 20 the yield after the
// correction indexes, 17 the general reduction of 5 %, 29 the reduction of
// entry 23 percent, 26 30 % of entry 25, 30 the net income.
struct FarmLines {
  std::array<Decimal, 16> products{};  // each group's income x coefficient
  Decimal incomes;                     // sum of the 16 incomes
  Decimal minored;                     // entry 18 - 21 - 24 - 19
  Decimal after_reductions;            // entry 20 - 17 - 29 - 22
};
FarmLines FarmCompute(Amounts& a, int left, bool index, const std::array<Decimal, 16>& coefficients,
                      const std::array<Decimal, 7>& indexes);

// The correction indexes of a "D5" description in the order they multiply
// (sub-fields 5, 6, 7, 8, 12, 9, 13); blank or 0 reads as 1.
std::array<Decimal, 7> FarmIndexes(const std::vector<std::string>& subfields);

}  // namespace tribolex::entry
