// The shipped sample families, imported, finished and liquidated through the
// batch commands; every slot of A_LIQUI is checked against figures worked out
// by hand from the 2017 rules (the working is in the tables).

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "app/json_value.h"
#include "app/red.h"
#include "platform/clock.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "platform/viewer.h"
#include "shipped/sample_families.h"
#include "shipped/shipped_files.h"
#include "store/decimal.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

// One expected figure of the A_LIQUI object: the slot number, the amount as decimal text, and the
// hand working that goes into the failure message.
struct Slot {
  // Slot number from 1 to 226; the test turns it into the member name with std::to_string and
  // asserts that no Case lists the same slot twice.
  int slot;
  // Parsed by Amount before the comparison, so the figures are compared as Decimal values rather
  // than as text; text that Decimal::Parse rejects records a failure of its own.
  const char* value;
  const char* how;  // the working, printed when the slot differs
};

// One parameter of SamplesTest: the sample file to import, the family and declarant set to
// calculate, and every output the test checks (A_LIQUI slots, printed pages, the three rates and
// MOBLDEC).
struct Case {
  // Shown by PrintTo and turned into the gtest name by the instantiation's generator, which
  // replaces every character that is not a letter or digit with an underscore, so names should
  // stay distinct after that replacement.
  const char* name;
  // Joined onto the source tree by Sample(); several cases share one file, and each case imports
  // it again into its own empty folder.
  const char* file;  // under data/samples
  // Family number, passed to the calc command as a positional argument after the folder.
  int family;
  // Passed verbatim after --declarants.
  const char* declarants;  // "1", "2" (individual) or "12" (joint)
  // Compared as text with the MOBLDEC member; the cases use "+" where a declaration is due and "-"
  // where it is not, as with the pensioner.
  const char* mobldec;     // obligation to declare
  // Page numbers from 1 to 22, since the test requires A_PAGINA to hold exactly 22 items; any page
  // not listed must be "0".
  std::vector<int> pages;  // A_PAGINA elements set to 1
  // MTIPMEDA, MTIPMEDB, MTIPMEDC: trunc(quota x 10000 / slot 34) / 100 of
  // the state, regional and combined general quotas less their minimums.
  std::array<const char*, 3> rates;
  // Order does not matter, because the test loads these into a map keyed by slot.
  std::vector<Slot> slots;  // every slot not listed must be 0
};

// gtest finds this overload by argument-dependent lookup, so a failing parameter is reported by
// its name and declarants rather than as a byte dump of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " (" << c.declarants << ")"; }

// Pages printed for every return: 1 and 11 to 16; 2 with employment (flag
// 1) or first-group capital income (flag 3); 3 with a property not used as
// the habitual residence (flag 2).
const std::vector<int> kEmploymentPages = {1, 2, 11, 12, 13, 14, 15, 16};
// Adds page 3 for the common-property family, whose rented flat is not the habitual residence.
const std::vector<int> kPropertyPages = {1, 2, 3, 11, 12, 13, 14, 15, 16};

// (a) Single employee in Madrid (code 12), born 1984, one payer.
const Case kSingleEmployee = {
    "single employee",
    "family1_single_employee.json",
    1,
    "1",
    "+",
    kEmploymentPages,
    {"9.46", "9.04", "18.50"},
    {
        {1, "30000.00", "A V4 gross wages"},
        {5, "1905.00", "A V10 social security"},
        {79, "4500.00", "A V2 withholding"},
        {87, "4500.00", "withholdings: slot 79"},
        {153, "2000.00", "other expenses, below 30000 - 1905 = 28095"},
        {6, "26095.00", "28095 - 2000; slot 7 = 0 since 28095 > 14450"},
        {25, "26095.00", "general income = slot 6"},
        {28, "26095.00", "general base, no gains"},
        {33, "26095.00", "general liquidable base, no reductions"},
        {34, "26095.00", "= slot 33, no earlier negative bases"},
        {40, "5550.00", "personal minimum, under 65"},
        {43, "5550.00", "regional personal minimum (code 12 is not 4)"},
        {118, "5550.00", "state minimum absorbed by the general base"},
        {177, "5550.00", "regional minimum absorbed by the general base"},
        {53, "2997.00", "state: 2112.75 + (26095 - 20200) x 0.15 = 2112.75 + 884.25"},
        {96, "20200.00", "state bracket floor"},
        {107, "2112.75", "state quota at the floor"},
        {109, "0.15", "state marginal rate"},
        {26, "527.25", "state quota of the minimum: 5550 x 0.095"},
        {54, "2887.14", "Madrid: 1771.56 + round((26095 - 17707.20) x 0.133) = 1771.56 + 1115.58"},
        {106, "17707.20", "Madrid bracket floor"},
        {108, "1771.56", "Madrid quota at the floor"},
        {110, "0.133", "Madrid marginal rate"},
        {36, "527.25", "Madrid quota of the minimum: 5550 x 0.095"},
        {50, "4829.64", "gross quota: (2997.00 - 527.25) + (2887.14 - 527.25)"},
        {134, "2469.75", "state liquid quota: 2997.00 - 527.25"},
        {133, "2359.89", "regional liquid quota: 2887.14 - 527.25"},
        {74, "4829.64", "liquid quota: 2469.75 + 2359.89"},
        {78, "4829.64", "resulting quota, no further items"},
        {88, "329.64", "differential quota: 4829.64 - 4500.00"},
        {220, "329.64", "result: to pay"},
    }};

// (b) Couple in Catalonia (code 9), both employed, children born 2010 and
// 2016 living with both (relation 0, living-with 0). Individual returns
// share each child half and half; the joint return counts them whole.
const Case kCoupleFirst = {
    "couple, first declarant",
    "family2_couple_two_children.json",
    2,
    "1",
    "+",
    kEmploymentPages,
    {"8.49", "8.65", "17.15"},
    {
        {1, "32000.00", "A V4"},
        {5, "2032.00", "A V10"},
        {79, "5200.00", "A V2"},
        {87, "5200.00", "slot 79"},
        {153, "2000.00", "other expenses"},
        {6, "27968.00", "32000 - 2032 - 2000; slot 7 = 0 (29968 > 14450)"},
        {25, "27968.00", "= slot 6"},
        {28, "27968.00", "general base"},
        {33, "27968.00", "no reductions in an individual return"},
        {34, "27968.00", "= slot 33"},
        {40, "5550.00", "personal minimum"},
        {43, "5550.00", "regional personal minimum"},
        {41, "3950.00",
         "children at share 0.50: 1st round(2400 x 0.5) = 1200, 2nd round(2700 x 0.5) = 1350, "
         "under three (born 2016) round(2800 x 0.5) = 1400"},
        {176, "3950.00", "the same regional amounts (code 9)"},
        {118, "9500.00", "5550 + 3950, under the base"},
        {177, "9500.00", "5550 + 3950"},
        {53, "3277.95", "state: 2112.75 + (27968 - 20200) x 0.15 = 2112.75 + 1165.20"},
        {96, "20200.00", "state floor"},
        {107, "2112.75", "state quota at the floor"},
        {109, "0.15", "state rate"},
        {26, "902.50", "state quota of the minimum: 9500 x 0.095"},
        {54, "3561.37",
         "Catalonia: 2124.86 + round((27968 - 17707.20) x 0.14) = 2124.86 + 1436.51"},
        {106, "17707.20", "Catalonia floor"},
        {108, "2124.86", "Catalonia quota at the floor"},
        {110, "0.14", "Catalonia rate"},
        {36, "1140.00", "Catalonia quota of the minimum: 9500 x 0.12"},
        {50, "4796.82", "(3277.95 - 902.50) + (3561.37 - 1140.00)"},
        {134, "2375.45", "3277.95 - 902.50"},
        {133, "2421.37", "3561.37 - 1140.00"},
        {74, "4796.82", "2375.45 + 2421.37"},
        {78, "4796.82", "resulting quota"},
        {88, "-403.18", "4796.82 - 5200.00"},
        {220, "-403.18", "result: refund"},
    }};

// The spouse earns little: the employment reduction takes all her net
// income, and the joint return is the better choice (-905.50 against
// -403.18 + 0.00).
const Case kCoupleSecond = {
    "couple, spouse",
    "family2_couple_two_children.json",
    2,
    "2",
    "-",
    kEmploymentPages,
    {"0", "0", "0"},
    {
        {1, "5000.00", "A V4 part-time wages, no withholding"},
        {5, "317.50", "A V10"},
        {153, "2000.00", "other expenses, below 5000 - 317.50 = 4682.50"},
        {7, "2682.50",
         "4682.50 <= 11250 and stored base 2682.50 - N 2682.50 = 0 <= 6500: 3700, "
         "at most N = 4682.50 - 2000"},
        {40, "5550.00", "personal minimum (born 1981)"},
        {43, "5550.00", "regional personal minimum"},
        {41, "3950.00", "children at share 0.50, as for the first declarant"},
        {176, "3950.00", "regional descendants"},
        // Slots 6, 25, 28, 33, 34: 4682.50 - 2000 - 2682.50 = 0; no base absorbs
        // the minimums (118, 177 = 0) and every quota is 0: nothing to pay or refund.
    }};

// Both spouses of the same sample in one return (declarants "12"): their wages and contributions
// are added, the withholding is only the first declarant's, and the children count whole.
const Case kCoupleJoint = {
    "couple, joint return",
    "family2_couple_two_children.json",
    2,
    "12",
    "+",
    kEmploymentPages,
    {"7.41", "7.27", "14.68"},
    {
        {1, "37000.00", "32000 + 5000"},
        {5, "2349.50", "2032 + 317.50"},
        {79, "5200.00", "the first declarant's withholding"},
        {87, "5200.00", "slot 79"},
        {153, "2000.00", "one allowance for the joint return"},
        {6, "32650.50", "37000 - 2349.50 - 2000; slot 7 = 0 (34650.50 > 14450)"},
        {25, "32650.50", "= slot 6"},
        {28, "32650.50", "general base"},
        {42, "3400.00", "joint-taxation reduction with a spouse"},
        {29, "3400.00", "applied in full to the general base"},
        {33, "29250.50", "32650.50 - 3400"},
        {34, "29250.50", "= slot 33"},
        {40, "5550.00", "personal minimum"},
        {43, "5550.00", "regional personal minimum"},
        {41, "7900.00", "children whole: 2400 + 2700 + 2800 (under three)"},
        {176, "7900.00", "regional descendants"},
        {118, "13450.00", "5550 + 7900"},
        {177, "13450.00", "5550 + 7900"},
        {53, "3470.33",
         "state: 2112.75 + round((29250.50 - 20200) x 0.15) = 2112.75 + round(1357.575)"},
        {96, "20200.00", "state floor"},
        {107, "2112.75", "state quota at the floor"},
        {109, "0.15", "state rate"},
        {26, "1302.75", "state minimum: 1182.75 + (13450 - 12450) x 0.12"},
        {54, "3740.92",
         "Catalonia: 2124.86 + round((29250.50 - 17707.20) x 0.14) = 2124.86 + 1616.06"},
        {106, "17707.20", "Catalonia floor"},
        {108, "2124.86", "Catalonia quota at the floor"},
        {110, "0.14", "Catalonia rate"},
        {36, "1614.00", "Catalonia minimum: 13450 x 0.12"},
        {50, "4294.50", "(3470.33 - 1302.75) + (3740.92 - 1614.00)"},
        {134, "2167.58", "3470.33 - 1302.75"},
        {133, "2126.92", "3740.92 - 1614.00"},
        {74, "4294.50", "2167.58 + 2126.92"},
        {78, "4294.50", "resulting quota"},
        {88, "-905.50", "4294.50 - 5200.00"},
        {220, "-905.50", "result: refund"},
    }};

// (c) Pensioner in the Balearic Islands (code 4), born 1941 (75 or more),
// a retirement pension (type "1"), single payer: not obliged to declare.
const Case kPensioner = {
    "pensioner over 75",
    "family3_pensioner.json",
    3,
    "1",
    "-",
    kEmploymentPages,
    {"5.45", "5.25", "10.70"},
    {
        {1, "18500.00", "A V4 pension"},
        {79, "1200.00", "A V2"},
        {87, "1200.00", "slot 79"},
        {153, "2000.00", "other expenses"},
        {6, "16500.00", "18500 - 2000; slot 7 = 0 (18500 > 14450)"},
        {25, "16500.00", "= slot 6"},
        {28, "16500.00", "general base"},
        {33, "16500.00", "general liquidable base"},
        {34, "16500.00", "= slot 33"},
        {40, "8100.00", "5550 + 1150 (65 or more) + 1400 (75 or more)"},
        {43, "8910.00", "code 4: 6105 + 1265 + 1540"},
        {118, "8100.00", "state minimum absorbed"},
        {177, "8910.00", "regional minimum absorbed"},
        {53, "1668.75", "state: 1182.75 + (16500 - 12450) x 0.12 = 1182.75 + 486.00"},
        {96, "12450.00", "state floor"},
        {107, "1182.75", "state quota at the floor"},
        {109, "0.12", "state rate"},
        {26, "769.50", "8100 x 0.095"},
        {54, "1713.75", "Balearics: 950.00 + (16500 - 10000) x 0.1175 = 950.00 + 763.75"},
        {106, "10000.00", "Balearics floor"},
        {108, "950.00", "Balearics quota at the floor"},
        {110, "0.1175", "Balearics rate"},
        {36, "846.45", "8910 x 0.095 (first bracket, up to 10000)"},
        {50, "1766.55", "(1668.75 - 769.50) + (1713.75 - 846.45)"},
        {134, "899.25", "1668.75 - 769.50"},
        {133, "867.30", "1713.75 - 846.45"},
        {74, "1766.55", "899.25 + 867.30"},
        {78, "1766.55", "resulting quota"},
        {88, "566.55", "1766.55 - 1200.00"},
        {220, "566.55", "result: to pay"},
    }};

// (d) Couple in Andalusia (code 1) with common property (declarant 0): a
// rented flat (gross 7200, expenses 1200, net 6000) and a joint savings
// account (interest 320.00, withholding 60.80). Each spouse takes half of
// each common record; the wife has no income of her own.
const Case kCommonFirst = {
    "common property, first declarant",
    "family4_common_property.json",
    4,
    "1",
    "+",
    kPropertyPages,
    {"8.84", "8.99", "17.84"},
    {
        {1, "24000.00", "A V4"},
        {5, "1524.00", "A V10"},
        {79, "3000.00", "A V2"},
        {80, "30.40", "C1 V1 60.80 x 0.50"},
        {87, "3030.40", "3000.00 + 30.40"},
        {10, "160.00", "C1 V8 320.00 x 0.50"},
        {11, "160.00", "no expenses"},
        {102, "3600.00", "B V9 7200 x 0.50"},
        {103, "3000.00", "B V19 6000 x 0.50"},
        {153, "2000.00", "other expenses"},
        {6, "20476.00", "24000 - 1524 - 2000; slot 7 = 0 (22476 > 14450)"},
        {25, "23476.00", "20476 + 3000 net rent"},
        {28, "23476.00", "general base"},
        {33, "23476.00", "general liquidable base"},
        {34, "23476.00", "= slot 33"},
        {37, "160.00", "savings base: interest"},
        {39, "160.00", "savings liquidable base"},
        {40, "5550.00", "personal minimum"},
        {43, "5550.00", "regional personal minimum"},
        {118, "5550.00", "absorbed by the general base"},
        {177, "5550.00", "absorbed by the general base"},
        {53, "2604.15", "state: 2112.75 + (23476 - 20200) x 0.15 = 2112.75 + 491.40"},
        {96, "20200.00", "state floor"},
        {107, "2112.75", "state quota at the floor"},
        {109, "0.15", "state rate"},
        {26, "527.25", "5550 x 0.095"},
        {54, "2666.40", "Andalusia: 2175.00 + (23476 - 20200) x 0.15 = 2175.00 + 491.40"},
        {106, "20200.00", "Andalusia floor"},
        {108, "2175.00", "Andalusia quota at the floor"},
        {110, "0.15", "Andalusia rate"},
        {36, "555.00", "5550 x 0.10"},
        {55, "15.20", "savings, state: 160 x 0.095"},
        {56, "15.20", "savings, regional: 160 x 0.095"},
        {50, "4218.70", "(2604.15 - 527.25) + (2666.40 - 555.00) + 15.20 + 15.20"},
        {134, "2092.10", "2604.15 - 527.25 + 15.20"},
        {133, "2126.60", "2666.40 - 555.00 + 15.20"},
        {74, "4218.70", "2092.10 + 2126.60"},
        {78, "4218.70", "resulting quota"},
        {88, "1188.30", "4218.70 - 3030.40"},
        {220, "1188.30", "result: to pay"},
    }};

// The spouse holds only her halves of the common records. Her personal minimum is larger than her
// general base, so the remainder is set against the savings base, which is why slots 119, 178, 179
// and 180 are non-zero here.
const Case kCommonSecond = {"common property, spouse",
                            "family4_common_property.json",
                            4,
                            "2",
                            "+",
                            kPropertyPages,
                            {"0", "0", "0"},
                            {
                                {80, "30.40", "half the interest withholding"},
                                {87, "30.40", "slot 80"},
                                {10, "160.00", "half the interest"},
                                {11, "160.00", "no expenses"},
                                {102, "3600.00", "half the gross rent (obliged: rental income)"},
                                {103, "3000.00", "half the net rent"},
                                {25, "3000.00", "no employment: allowances 0, slot 7 0"},
                                {28, "3000.00", "general base"},
                                {33, "3000.00", "general liquidable base"},
                                {34, "3000.00", "= slot 33"},
                                {37, "160.00", "savings base"},
                                {39, "160.00", "savings liquidable base"},
                                {40, "5550.00", "personal minimum (born 1972)"},
                                {43, "5550.00", "regional personal minimum"},
                                {118, "3000.00", "the general base absorbs 3000 of 5550"},
                                {177, "3000.00", "likewise"},
                                {119, "160.00", "the savings base absorbs 160 of the other 2550"},
                                {178, "160.00", "likewise"},
                                {53, "285.00", "state: 3000 x 0.095"},
                                {109, "0.095", "state rate, first bracket"},
                                {26, "285.00", "state minimum quota: 3000 x 0.095"},
                                {54, "300.00", "Andalusia: 3000 x 0.10"},
                                {110, "0.1", "Andalusia rate, first bracket"},
                                {36, "300.00", "3000 x 0.10"},
                                {55, "15.20", "savings state: 160 x 0.095"},
                                {56, "15.20", "savings regional"},
                                {179, "15.20", "minimum in the savings base, state"},
                                {180, "15.20", "minimum in the savings base, regional"},
                                {88, "-30.40", "no quota; withholding 30.40 refunded"},
                                {220, "-30.40", "result: refund"},
                            }};

// The joint return reads each common record once for each spouse, so every half is counted twice;
// for example, interest of 160.00 twice gives 320.00 in slots 10 and 37.
const Case kCommonJoint = {
    "common property, joint return",
    "family4_common_property.json",
    4,
    "12",
    "+",
    kPropertyPages,
    {"8.74", "8.88", "17.63"},
    {
        {1, "24000.00", "A V4"},
        {5, "1524.00", "A V10"},
        {79, "3000.00", "A V2"},
        {80, "60.80", "30.40 twice (common records read for each spouse)"},
        {87, "3060.80", "3000.00 + 60.80"},
        {10, "320.00", "160.00 twice"},
        {11, "320.00", "no expenses"},
        {102, "7200.00", "3600 twice"},
        {103, "6000.00", "3000 twice"},
        {153, "2000.00", "other expenses"},
        {6, "20476.00", "24000 - 1524 - 2000"},
        {25, "26476.00", "20476 + 6000"},
        {28, "26476.00", "general base"},
        {42, "3400.00", "joint-taxation reduction"},
        {29, "3400.00", "applied to the general base"},
        {33, "23076.00", "26476 - 3400"},
        {34, "23076.00", "= slot 33"},
        {37, "320.00", "savings base"},
        {39, "320.00", "savings liquidable base"},
        {40, "5550.00", "personal minimum"},
        {43, "5550.00", "regional personal minimum"},
        {118, "5550.00", "absorbed by the general base"},
        {177, "5550.00", "absorbed by the general base"},
        {53, "2544.15", "state: 2112.75 + (23076 - 20200) x 0.15 = 2112.75 + 431.40"},
        {96, "20200.00", "state floor"},
        {107, "2112.75", "state quota at the floor"},
        {109, "0.15", "state rate"},
        {26, "527.25", "5550 x 0.095"},
        {54, "2606.40", "Andalusia: 2175.00 + 431.40"},
        {106, "20200.00", "Andalusia floor"},
        {108, "2175.00", "Andalusia quota at the floor"},
        {110, "0.15", "Andalusia rate"},
        {36, "555.00", "5550 x 0.10"},
        {55, "30.40", "320 x 0.095"},
        {56, "30.40", "320 x 0.095"},
        {50, "4129.10", "(2544.15 - 527.25) + (2606.40 - 555.00) + 30.40 + 30.40"},
        {134, "2047.30", "2016.90 + 30.40"},
        {133, "2081.80", "2051.40 + 30.40"},
        {74, "4129.10", "2047.30 + 2081.80"},
        {78, "4129.10", "resulting quota"},
        {88, "1068.30", "4129.10 - 3060.80"},
        {220, "1068.30", "result: to pay"},
    }};

// Gives each parameter its own scratch folder. The import command writes into that folder, and the
// calc command then reads from it in the same test.
class SamplesTest : public ::testing::TestWithParam<Case> {
 protected:
  // The folder is only named and emptied here, not created; RunImport receives the path.
  void SetUp() override {
    // The process id keeps test binaries running at the same time apart, and the fixture's address
    // adds a second part to the name within one process.
    dir_ = fs::temp_directory_path() / ("tribolex-samples-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    // Removes anything an earlier run left under the same name, so the import always starts from
    // an empty folder.
    fs::remove_all(dir_);
  }
  // gtest calls TearDown after failed assertions as well, so the folder is removed whether the
  // case passes or fails.
  void TearDown() override { fs::remove_all(dir_); }

  // TRIBOLEX_SOURCE_DIR is fixed at build time, so the samples are read from the source tree
  // rather than from an installed copy.
  static fs::path Sample(const char* file) {
    return fs::path(TRIBOLEX_SOURCE_DIR) / "data" / "samples" / file;
  }

  // Scratch folder for one parameter, set by SetUp and removed by TearDown.
  fs::path dir_;
};

// Parses decimal text for a comparison. On bad text it records a non-fatal failure that names the
// text and returns a default Decimal, so the remaining slots are still checked.
Decimal Amount(const std::string& text) {
  auto d = Decimal::Parse(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Decimal());
}

// Imports the sample, calculates it with --finish, parses the JSON from standard output, then
// checks all 226 liquidation slots, the 22 page flags, the three average rates and the obligation
// flag.
TEST_P(SamplesTest, FinishedLiquidationMatchesTheHandWorking) {
  const Case& c = GetParam();
  std::ostringstream out, err;
  // The error stream goes into the failure message, so a rejected sample file shows why it was
  // rejected.
  ASSERT_EQ(RunImport({"import", dir_.string(), Sample(c.file).string()}, out, err), 0)
      << err.str();
  // Clears the import's output so that only the calc command's JSON is parsed; err is kept, so a
  // later failure also shows anything import reported.
  out.str("");
  ASSERT_EQ(RunCalc({"calc", dir_.string(), std::to_string(c.family), "--declarants", c.declarants,
                     "--finish"},
                    out, err),
            0)
      << err.str();
  // A parse failure stops the test with the parser's status text.
  auto json = ParseJson(out.str());
  ASSERT_TRUE(json.ok()) << json.status().ToString();
  const JsonValue* liqui = json->Find("A_LIQUI");
  ASSERT_NE(liqui, nullptr);
  // An exact count, so a slot added to or dropped from the output fails here before any value is
  // compared.
  ASSERT_EQ(liqui->members.size(), 226u);

  // The pointers refer to GetParam()'s Case, which lives for the whole test.
  std::map<int, const Slot*> expected;
  for (const Slot& s : c.slots) {
    // emplace returns false in .second when the key is already present, so a Case that lists a
    // slot twice stops the test.
    ASSERT_TRUE(expected.emplace(s.slot, &s).second) << "slot " << s.slot << " listed twice";
  }
  // Walks every slot rather than only the listed ones. For example, kCoupleSecond lists no slot 6,
  // so her slot 6 must equal the default Decimal.
  for (int slot = 1; slot <= 226; ++slot) {
    const JsonValue* got = liqui->Find(std::to_string(slot));
    ASSERT_NE(got, nullptr) << slot;
    auto it = expected.find(slot);
    // Unlisted slots are compared against a default Decimal; listed ones against their parsed
    // value.
    const Decimal want = it == expected.end() ? Decimal() : Amount(it->second->value);
    // EXPECT rather than ASSERT, so a single run reports every slot that differs, each with its
    // working or "0 (not listed)".
    EXPECT_EQ(Amount(got->text), want)
        << "slot " << slot << ": got " << got->text << ", worked "
        << (it == expected.end() ? "0 (not listed)" : it->second->how);
  }

  // A_PAGINA is an array, so the page flags are read from items by position, not looked up by
  // member name.
  const JsonValue* pages = json->Find("A_PAGINA");
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->items.size(), 22u);
  for (int page = 1; page <= 22; ++page) {
    // A page is expected to be printed exactly when the Case lists it.
    const bool want = std::find(c.pages.begin(), c.pages.end(), page) != c.pages.end();
    // Item index is page - 1; the flags are compared as the text "1" or "0".
    EXPECT_EQ(pages->items[page - 1].text, want ? "1" : "0") << "page " << page;
  }
  // Same order as Case::rates: state, regional, combined.
  const char* kRates[] = {"MTIPMEDA", "MTIPMEDB", "MTIPMEDC"};
  for (int i = 0; i < 3; ++i) {
    const JsonValue* rate = json->Find(kRates[i]);
    ASSERT_NE(rate, nullptr) << kRates[i];
    // Compared as Decimal values, so the cases' "0" matches however the output writes zero.
    EXPECT_EQ(Amount(rate->text), Amount(c.rates[i])) << kRates[i];
  }
  const JsonValue* mobldec = json->Find("MOBLDEC");
  ASSERT_NE(mobldec, nullptr);
  // Compared as exact text, "+" or "-".
  EXPECT_EQ(mobldec->text, c.mobldec);
}

// Eight runs over four sample files; the two couples and the common-property family each appear as
// first declarant, spouse and joint return.
INSTANTIATE_TEST_SUITE_P(Samples, SamplesTest,
                         ::testing::Values(kSingleEmployee, kCoupleFirst, kCoupleSecond,
                                           kCoupleJoint, kPensioner, kCommonFirst, kCommonSecond,
                                           kCommonJoint),
                         [](const auto& info) {
                           // For example, "couple, first declarant" becomes
                           // "couple__first_declarant".
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // The cast to unsigned char keeps bytes above 127 within the range
                             // isalnum accepts.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// The quotas stored by finishing, per families-table record, are the
// results worked out above (slot 220; nothing in slot 143).
TEST(SampleFamiliesTest, AFreshFolderReceivesTheSamplesFinished) {
  // Only the process id makes the name unique, and remove_all clears anything left from an earlier
  // run with the same id.
  const fs::path dir =
      fs::temp_directory_path() / ("tribolex-samples-install-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Shipped files first, then templates, then the sample families, so the samples are installed
  // into a folder that already holds both.
  ASSERT_TRUE(InstallShippedFiles(dir, shipped::ShippedFiles()).ok());
  ASSERT_TRUE(InstallTemplates(dir).ok());
  // Four families, one for each entry of kStored below.
  ASSERT_EQ(shipped::SampleFamilies().size(), 4u);
  Status s = InstallSampleFamilies(dir);
  ASSERT_TRUE(s.ok()) << s.ToString();

  // Expected CUOTA for each DECLANUM of one family; in these tables 0 is the joint record and 1
  // and 2 are the individual declarants.
  struct Stored {
    int family;
    std::vector<std::pair<int, const char*>> quotas;  // DECLANUM, CUOTA
  };
  // Each quota repeats slot 220 of a parameterized case; for example family 4, declarant 2 is
  // kCommonSecond's -30.40, and family 2, declarant 2 is 0.00 because every quota of kCoupleSecond
  // is zero.
  const Stored kStored[] = {
      {1, {{1, "329.64"}}},
      {2, {{0, "-905.50"}, {1, "-403.18"}, {2, "0.00"}}},
      {3, {{1, "566.55"}}},
      {4, {{0, "1068.30"}, {1, "1188.30"}, {2, "-30.40"}}},
  };
  // Each family is exported on its own, and its records are read back from the JSON.
  for (const Stored& want : kStored) {
    std::ostringstream out, err;
    ASSERT_EQ(RunExport({"export", dir.string(), std::to_string(want.family)}, out, err), 0)
        << err.str();
    auto doc = ParseJson(out.str());
    ASSERT_TRUE(doc.ok());
    std::map<int, std::string> quotas;
    for (const JsonValue& record : doc->Find("records")->items) {
      const JsonValue* cuota = record.Find("CUOTA");
      // A record without CUOTA is stored as empty text, which then goes through Amount like any
      // other quota.
      quotas[std::stoi(record.Find("DECLANUM")->text)] = cuota ? cuota->text : "";
    }
    // Only the declarants listed in kStored are checked; any other records in the export are
    // ignored.
    for (const auto& [declarant, quota] : want.quotas) {
      EXPECT_EQ(Amount(quotas[declarant]), Amount(quota))
          << "family " << want.family << " declarant " << declarant;
    }
  }
  fs::remove_all(dir);
}

// Starts the program on `folder` (empty: the default working folder) up to
// the main menu prompt.
void StartToMainMenu(const std::string& folder) {
  // The one scripted key 'x' gets past the first screen. The throw of KeysExhausted, caught below,
  // is what ends the run at the next read.
  platform::HeadlessConsole console(*platform::ParseKeyScript("x"), nullptr);
  RunState run;
  // New run state and settings on every call, so one start carries nothing over to the next.
  Settings settings;
  Screen screen(console, run, settings);
  // A fixed clock, so anything the program dates comes out the same on every run.
  platform::FixedClock clock(Date{2018, 5, 2});
  // Handed in through the options, so any viewer call goes to this recording object.
  platform::RecordingViewer viewer;
  RedOptions options;
  options.folder = folder;
  // Runs without a terminal, through the scripted console above.
  options.headless = true;
  options.clock = &clock;
  options.viewer = &viewer;
  // Only KeysExhausted is caught; any other exception still reaches the test.
  try {
    (void)RED(screen, options);
  } catch (const platform::KeysExhausted&) {
  }
}

// Returns RunExport's exit status and, when json is given, copies the exported text into it; the
// error text is dropped.
int ExportStatus(const fs::path& dir, int family, std::string* json = nullptr) {
  std::ostringstream out, err;
  const int status = RunExport({"export", dir.string(), std::to_string(family)}, out, err);
  if (json) *json = out.str();
  return status;
}

// Only the first start on the default folder brings the samples: a named
// folder stays empty, and a sample family the user has since replaced is
// left as it is at the next start.
TEST(SampleFamiliesTest, OnlyTheDefaultFolderIsGivenTheSamplesOnce) {
  // Stands in for the user's data folder once XDG_DATA_HOME points at it.
  const fs::path home =
      fs::temp_directory_path() / ("tribolex-samples-home-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path named = home / "named";
  // A start on a named folder goes through the same path but must not bring the samples.
  StartToMainMenu(named.string());
  // Exit status 1: family 1 cannot be exported because nothing was installed there.
  EXPECT_EQ(ExportStatus(named, 1), 1);

  // Saved before overriding, so the original value, or its absence, can be restored at the end.
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  // Where the program is expected to place its default folder under XDG_DATA_HOME.
  const fs::path folder = home / "tribolex" / "RENTA17";
  // The empty folder argument selects the default folder, so this first start installs the
  // samples.
  StartToMainMenu("");
  for (int family = 1; family <= 4; ++family) {
    std::string json;
    EXPECT_EQ(ExportStatus(folder, family, &json), 0) << family;
    // A CUOTA member shows that the family was stored finished, not only imported.
    EXPECT_NE(json.find("\"CUOTA\""), std::string::npos) << json;
  }
  // Importing the sample again replaces family 1 with an unfinished copy, which stands for a
  // user's own change.
  std::ostringstream out, err;
  ASSERT_EQ(
      RunImport(
          {"import", folder.string(),
           (fs::path(TRIBOLEX_SOURCE_DIR) / "data/samples/family1_single_employee.json").string()},
          out, err),
      0);
  std::string json;
  ASSERT_EQ(ExportStatus(folder, 1, &json), 0);
  // Checks the replacement itself before the second start, so the check after that start tests
  // only the start.
  EXPECT_EQ(json.find("\"CUOTA\""), std::string::npos) << "replaced, not finished";
  // A second start must not install the samples again over the user's family 1.
  StartToMainMenu("");
  ASSERT_EQ(ExportStatus(folder, 1, &json), 0);
  // Had the samples been installed again, family 1 would be finished and carry a CUOTA.
  EXPECT_EQ(json.find("\"CUOTA\""), std::string::npos) << "installed again";
  // Puts XDG_DATA_HOME back as found: the old value if there was one, otherwise unset.
  if (old) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  fs::remove_all(home);
}

}  // namespace
}  // namespace tribolex::shell
