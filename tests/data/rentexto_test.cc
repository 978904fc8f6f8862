// The shipped text table: special records, screen pages and the regional
// deduction lines, checked against the places where the program writes
// over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "data/shipped_table_util.h"
#include "store/decimal.h"

namespace tribolex::shipped {
namespace {

using testing::InstalledTable;

// Fixture over RENTEXTO.DBF whose records are addressed by 0-based physical index; Block groups
// records by key and Row turns a page and screen row of a group into one record's text, so the
// tests can check labels against screen coordinates.
class RentextoTest : public ::testing::Test {
 protected:
  // A fatal failure here ends the test before the body runs, so no helper below ever indexes an
  // empty record list.
  void SetUp() override { ASSERT_NE(rentexto.table, nullptr); }

  // CLAVE is returned untrimmed, so two-character keys keep their trailing space and callers must
  // pass keys such as "0 " or "A " exactly as stored.
  std::string Key(size_t i) const { return rentexto.records[i].GetText("CLAVE"); }
  std::string Text(size_t i) const { return rentexto.records[i].GetText("TEXTO"); }

  // 0-based indexes of the records with key `key`, in physical order.
  std::vector<size_t> Block(const std::string& key) const {
    // Rebuilt by a full scan on each call; Row calls this once per line it reads.
    std::vector<size_t> block;
    for (size_t i = 0; i < rentexto.records.size(); ++i) {
      // Physical order is kept, so block[0] is the earliest record with the key.
      if (Key(i) == key) block.push_back(i);
    }
    return block;
  }

  // Body line of screen row `row` (5..21) of page `page` of group `key`,
  // as the screen shows it from column 1.
  std::string Row(const std::string& key, int page, int row) const {
    // Each page takes 18 records: a title, then body lines for rows 5..21 at offsets 1..17; e.g.
    // page 1, row 5 gives 18 * 1 + (5 - 4) = 19. at() throws if the group is too short, and gtest
    // reports that as a failure.
    return Text(Block(key).at(18 * page + (row - 4)));
  }

  InstalledTable rentexto{"RENTEXTO.DBF"};
};

TEST_F(RentextoTest, RecordOneIsFirstInKeyOrderAndHoldsTheFamilyCounter) {
  // Indexes 0..n-1 are sorted by key instead of the records themselves, so the position of
  // physical record 0 can be read afterwards.
  std::vector<size_t> order(rentexto.records.size());
  std::iota(order.begin(), order.end(), 0);
  // stable_sort keeps ties in physical order, so record 0 stays first even when other records
  // share its key.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Key(a) < Key(b); });
  EXPECT_EQ(order.front(), 0u);
  // Columns 60-62 hold a right-aligned three-character counter, and the shipped value is zero.
  EXPECT_EQ(Text(0).substr(60, 3), "  0");
  EXPECT_EQ(Text(0).substr(42, 18), std::string(18, ' '));  // untouched by the concepts
  // Also requires at least 16 records.
  ASSERT_GE(rentexto.records.size(), 16u);                  // records 12 and 16 are lock tokens
}

TEST_F(RentextoTest, RecordsOneToNineHoldTheInvoiceConcepts) {
  for (size_t i = 0; i < 9; ++i) {
    // Layout checked below: concept text at 0-29, a VAT flag at 30, a withholding flag at 31, and
    // a ten-character amount at 32-41.
    const std::string text = Text(i);
    EXPECT_NE(text.substr(0, 30), std::string(30, ' ')) << "concept " << i + 1;
    EXPECT_NE(std::string("+-").find(text[30]), std::string::npos) << "VAT flag " << i + 1;
    EXPECT_NE(std::string("+-").find(text[31]), std::string::npos) << "withholding " << i + 1;
    auto amount = Decimal::Parse(text.substr(32, 10));
    ASSERT_TRUE(amount.has_value()) << "amount " << i + 1;
    // A point at index 39 leaves exactly two digits (40, 41) inside the ten-character amount
    // field.
    EXPECT_EQ(text[39], '.') << "two decimals " << i + 1;
  }
}

// Every screen page is a title record followed by 17 body lines.
TEST_F(RentextoTest, PagesAreTitlePlusSeventeenLines) {
  // Maps each screen group key to its number of pages; only "1 " has two, so its block must hold
  // 36 records.
  const std::map<std::string, size_t> pages = {
      {"0 ", 1}, {"1 ", 2}, {"A ", 1}, {"D1", 1}, {"D2", 1}, {"D4", 1}, {"D5", 1}, {"OD", 1},
      {"B ", 1}, {"C1", 1}, {"C2", 1}, {"J1", 1}, {"J2", 1}, {"J3", 1}, {"p0", 1}, {"dc", 1},
      {"D6", 1}, {"E3", 1}, {"E4", 1}, {"E5", 1}, {"DA", 1}, {"fa", 1}};
  for (const auto& [key, count] : pages) {
    std::vector<size_t> block = Block(key);
    // An exact size check, so a stray extra record under a page key fails here and not as a
    // shifted row later.
    ASSERT_EQ(block.size(), 18 * count) << key;
    for (size_t k = 1; k < block.size(); ++k) {
      // The records must also be physically consecutive; Row relies on this when it counts offsets
      // inside a block.
      EXPECT_EQ(block[k], block[k - 1] + 1) << key << " is not consecutive";
    }
    for (size_t p = 0; p < count; ++p) {
      // The first record of each 18-record page is its title and must hold some non-space text.
      EXPECT_NE(Text(block[18 * p]).find_first_not_of(' '), std::string::npos)
          << key << " page " << p + 1 << " has no title";
    }
  }
}

TEST_F(RentextoTest, IncomeMenuLeavesRoomForTheDataMarks) {
  // Thirteen codes per column, one for each of rows 8..20, indexed by row - 8.
  const char* left[] = {"A ", "B1", "B2", "C ", "E1", "E2", "E4",
                        "E5", "E6", "F1", "F2", "F3", "F4"};
  const char* right[] = {"G1", "G2", "G3", "G4", "I1", "I2", "I3",
                         "I4", "M4", "M5", "OD", "DC", "DA"};
  for (int row = 8; row <= 20; ++row) {
    const std::string line = Row("0 ", 0, row);
    // Columns 0-1 and 37-38 stay blank because the screen writes its data marks there.
    EXPECT_EQ(line.substr(0, 2), "  ") << row;
    EXPECT_EQ(line.substr(37, 2), "  ") << row;
    // The bracketed code takes columns 2-5, e.g. row 8 must show "[A ]".
    EXPECT_EQ(line.substr(2, 4), std::string("[") + left[row - 8] + "]") << row;
    EXPECT_EQ(line.substr(39, 4), std::string("[") + right[row - 8] + "]") << row;
    // The last non-space character must come before index 78. An all-blank line would give npos
    // and fail, so this also requires text on the row.
    EXPECT_EQ(line.find_last_not_of(' ') < 78, true) << row;
  }
}

TEST_F(RentextoTest, WealthMenuLeavesRoomForTheDataMarks) {
  for (int row = 8; row <= 20; ++row) {
    const std::string line = Row("p0", 0, row);
    // Row 20 has no left-hand entry, so only its right column is checked.
    if (row < 20) {
      EXPECT_EQ(line.substr(0, 2), "  ") << row;
      EXPECT_EQ(line[2], '[') << row;
    }
    EXPECT_EQ(line.substr(37, 2), "  ") << row;
    EXPECT_EQ(line[39], '[') << row;
  }
  EXPECT_EQ(Row("p0", 0, 20).substr(39, 4), "[DC]");
}

// A screen field: row is used to pick the line and to label failures, column is 1-based and width
// counts characters.
struct Field {
  int row;
  int column;
  int width;
};

void ExpectBlank(const std::string& line, const Field& field, const std::string& what) {
  // Turns the 1-based column into a 0-based offset; e.g. column 20 width 8 compares substr(19, 8)
  // with eight spaces. A line that ends inside the field gives a shorter substring and fails the
  // check.
  EXPECT_EQ(line.substr(field.column - 1, field.width), std::string(field.width, ' '))
      << what << " row " << field.row << " column " << field.column;
}

// The labels of the cover pages leave every form field free.
TEST_F(RentextoTest, CoverPageLabelsLeaveTheFieldsFree) {
  const Field first[] = {
      {5, 20, 8},   {11, 4, 1}, {11, 7, 10},  {11, 18, 35}, {11, 57, 1}, {11, 62, 1}, {11, 68, 2},
      {11, 74, 1},  {14, 2, 5}, {14, 9, 29},  {14, 40, 7},  {14, 49, 2}, {14, 55, 2}, {14, 61, 2},
      {14, 66, 10}, {16, 4, 5}, {16, 12, 18}, {16, 32, 18}, {16, 55, 1}, {16, 68, 1}, {20, 4, 75}};
  for (const Field& field : first) ExpectBlank(Row("1 ", 0, field.row), field, "first page");
  // Rows 20 and 21 hold 61-character fields from column 18.
  std::vector<Field> second = {{20, 18, 61}, {21, 18, 61}};
  // Rows 7..12 each hold a full-width field from column 3.
  for (int n = 1; n <= 6; ++n) second.push_back({n + 6, 3, 76});
  // Rows 15..18 each hold a 64-character field from column 5.
  for (int n = 1; n <= 4; ++n) second.push_back({n + 14, 5, 64});
  for (const Field& field : second) ExpectBlank(Row("1 ", 1, field.row), field, "second page");
}

TEST_F(RentextoTest, EmploymentLabelsLeaveTheFieldsFree) {
  const Field fields[] = {{5, 12, 16},  {8, 3, 30},   {8, 37, 1},   {8, 46, 1},   {8, 51, 11},
                          {8, 67, 11},  {10, 6, 20},  {10, 27, 11}, {10, 39, 11}, {10, 51, 11},
                          {10, 67, 11}, {11, 67, 11}, {12, 67, 11}, {13, 67, 11}, {14, 30, 11},
                          {14, 55, 2},  {14, 67, 11}, {15, 67, 11}, {16, 55, 11}, {17, 55, 11},
                          {18, 55, 11}, {19, 55, 11}, {20, 67, 11}, {21, 67, 11}};
  for (const Field& field : fields) ExpectBlank(Row("A ", 0, field.row), field, "employment");
}

// Section and invoice screens: the places where the screens write values.
TEST_F(RentextoTest, SectionAndInvoiceLabelsLeaveTheFieldsFree) {
  std::vector<Field> direct = {{7, 3, 11}, {7, 15, 11}, {17, 51, 11}};
  for (int row = 8; row <= 21; ++row) {
    // Row 13 has no field at column 27 on the direct-estimation page.
    if (row != 13) direct.push_back({row, 27, 11});
  }
  for (int row = 7; row <= 21; ++row) direct.push_back({row, 68, 11});
  // The simplified page reuses every direct field and adds two on row 15.
  std::vector<Field> simplified = direct;
  simplified.push_back({15, 40, 2});
  simplified.push_back({15, 56, 11});
  std::vector<Field> modules = {{6, 6, 10},  {14, 35, 10}, {15, 35, 10}, {16, 35, 10}, {17, 35, 10},
                                {18, 6, 4},  {18, 17, 4},  {18, 28, 4},  {19, 6, 10},  {19, 17, 4},
                                {19, 28, 4}, {20, 35, 10}, {16, 51, 11}};
  for (int row : {8, 9, 10, 11, 12, 13, 16, 17, 18, 21}) modules.push_back({row, 68, 11});
  // Columns 1-44 of rows 7..13 are left entirely blank for the module lines.
  for (int row = 7; row <= 13; ++row) modules.push_back({row, 1, 44});  // module lines
  std::vector<Field> agricultural = {
      {5, 52, 11},  {5, 68, 11},  {7, 52, 11},  {7, 68, 11},  {9, 68, 11},  {10, 68, 11},
      {13, 68, 11}, {14, 64, 1},  {14, 68, 11}, {15, 63, 2},  {15, 68, 11}, {16, 68, 11},
      {17, 68, 11}, {19, 47, 12}, {19, 68, 11}, {20, 68, 11}, {21, 68, 11}};
  // Rows 6..21 keep a 26-character field at column 14.
  for (int row = 6; row <= 21; ++row) agricultural.push_back({row, 14, 26});  // income to yield
  // Seven four-character fields on row 12, at columns 45, 50, ..., 75.
  for (int column = 45; column <= 75; column += 5) agricultural.push_back({12, column, 4});
  std::vector<Field> state = {{5, 11, 3},  {5, 16, 12}, {5, 50, 1}, {5, 58, 20}, {6, 16, 8},
                              {6, 30, 10}, {6, 49, 11}, {6, 68, 6}, {20, 41, 4}, {21, 41, 4}};
  for (int row : {8, 9, 10, 11, 12, 13, 17, 18, 19, 20, 21}) {
    state.push_back({row, 51, 11});
    state.push_back({row, 67, 11});
  }
  std::vector<Field> savings = {{5, 11, 3},   {5, 18, 60},  {8, 39, 11},
                                {12, 27, 11}, {12, 39, 11}, {18, 67, 11},
                                {19, 67, 11}, {20, 67, 11}, {21, 67, 11}};
  std::vector<Field> general = {{5, 11, 3},   {5, 18, 60},  {13, 67, 11}, {14, 67, 11},
                                {15, 67, 11}, {16, 67, 11}, {17, 67, 11}};
  for (int row = 7; row <= 16; ++row) {
    for (int column : {51, 67}) {
      savings.push_back({row, column, 11});
      // general shares the rows 7..12 pairs with savings; only savings continues to row 16.
      if (row <= 12) general.push_back({row, column, 11});
    }
  }
  const std::vector<Field> property = {
      {5, 11, 3},   {5, 15, 2},   {5, 18, 60},  {7, 23, 6},   {7, 41, 6},   {8, 56, 1},
      {8, 77, 1},   {9, 56, 1},   {9, 63, 15},  {10, 56, 1},  {10, 63, 15}, {11, 67, 11},
      {12, 51, 11}, {12, 67, 11}, {13, 27, 11}, {13, 44, 11}, {13, 67, 11}, {14, 44, 11},
      {15, 67, 11}, {16, 67, 11}, {17, 67, 11}, {18, 44, 11}, {18, 67, 11}, {19, 44, 11},
      {19, 67, 11}, {20, 67, 11}, {21, 67, 11}};
  std::vector<Field> pensions = {{5, 11, 3}, {5, 15, 45}, {5, 61, 10}};
  for (int row = 10; row <= 16; ++row) pensions.push_back({row, 55, 11});
  for (int row : {10, 11, 13, 14, 15, 16}) pensions.push_back({row, 67, 11});
  const std::vector<Field> compensatory = {{5, 11, 3}, {9, 67, 11}, {11, 67, 11}};
  const std::vector<Field> child_support = {{5, 11, 3}, {10, 67, 11}};
  std::vector<Field> wealth_tax = {{5, 65, 10}, {11, 44, 13}};
  for (int row : {8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 20, 21}) {
    wealth_tax.push_back({row, 65, 13});
  }
  std::vector<Field> attributed = {{7, 3, 11},   {7, 15, 11},  {9, 67, 11},
                                   {10, 67, 11}, {13, 67, 11}, {14, 67, 11},
                                   {15, 51, 11}, {20, 67, 11}, {21, 67, 11}};
  for (int row : {8, 11, 12}) {
    for (int column : {27, 39, 51, 67}) attributed.push_back({row, column, 11});
  }
  for (int row = 16; row <= 19; ++row) {
    attributed.push_back({row, 27, 11});
    attributed.push_back({row, 51, 11});
  }
  const std::vector<Field> imputed = {{5, 11, 3}, {9, 67, 11}, {10, 67, 11}, {11, 67, 11}};
  const std::vector<Field> image_rights = {{5, 11, 3}, {10, 67, 11}, {11, 67, 11}, {12, 67, 11}};
  const std::vector<Field> regional = {
      {5, 11, 3}, {5, 18, 20}, {5, 40, 10}, {5, 51, 28}, {6, 1, 59}};
  std::vector<Field> invoice = {{6, 19, 5},   {6, 34, 13},  {6, 49, 12},  {8, 19, 60},
                                {17, 39, 2},  {17, 50, 13}, {17, 65, 13}, {18, 39, 2},
                                {18, 50, 13}, {18, 65, 13}, {19, 65, 13}, {21, 4, 75}};
  for (int row = 13; row <= 15; ++row) {
    // Each invoice line holds a 30-character description, two one-character flags and a
    // 13-character amount.
    for (auto [column, width] : {std::pair{2, 30}, {53, 1}, {60, 1}, {65, 13}}) {
      invoice.push_back({row, column, width});
    }
  }
  // Each page is checked on its first page only (page 0) against its own field list.
  const std::pair<const char*, const std::vector<Field>*> pages[] = {
      {"D1", &direct},  {"D2", &simplified}, {"D4", &modules}, {"D5", &agricultural},
      {"OD", &state},   {"DA", &regional},   {"fa", &invoice}, {"B ", &property},
      {"C1", &savings}, {"C2", &general}};
  for (const auto& [key, fields] : pages) {
    for (const Field& field : *fields) ExpectBlank(Row(key, 0, field.row), field, key);
  }
  // The three invoice lines share the pattern saved from row 14.
  EXPECT_EQ(Row("fa", 0, 13), Row("fa", 0, 14));
  EXPECT_EQ(Row("fa", 0, 15), Row("fa", 0, 14));
}

// Wealth key groups: 18 records each; records 3-18 fill rows 5-20 of the
// list screen, where items go on rows 8-17 and the total on row 19.
TEST_F(RentextoTest, WealthKeyGroupsLeaveTheListRowsFree) {
  for (const char* key : {"a ", "b ", "c1", "c ", "d ", "e ", "h ", "k "}) {
    std::vector<size_t> block = Block(key);
    ASSERT_EQ(block.size(), 18u) << key;
    // Record 3 of a group (index 2) fills row 5, so a screen row maps to index row - 3; e.g. row 8
    // reads block[5].
    auto list_row = [&](int row) { return Text(block[row - 3]); };
    for (int row = 8; row <= 17; ++row) {
      // Columns 2-77 must be blank on every item row.
      ExpectBlank(list_row(row), {row, 2, 76}, key);  // every field and the value
    }
    ExpectBlank(list_row(19), {19, 62, 2}, key);   // form box
    ExpectBlank(list_row(19), {19, 65, 13}, key);  // total
  }
}

// Statistics: a heading and 46 labels, none reaching the value columns.
TEST_F(RentextoTest, StatisticLabelsStopBeforeTheValues) {
  std::vector<size_t> block = Block("ES");
  ASSERT_EQ(block.size(), 47u);
  // 47 records spanning 46 positions means the block has no gaps.
  EXPECT_EQ(block.back() - block.front(), 46u);
  // k starts at 1 to skip the heading. Row 0 in the Field below only labels failures.
  for (size_t k = 1; k < block.size(); ++k) {
    // Columns 38-80 must stay blank on every label line.
    ExpectBlank(Text(block[k]), {0, 38, 43}, "ES");
  }
}

// The 201 lines of "ca" in community order; each block's heading fits
// before the row-6 amounts and its lines leave the amount columns free.
TEST_F(RentextoTest, RegionalLinesFollowTheCommunityLayouts) {
  std::vector<size_t> block = Block("ca");
  ASSERT_EQ(block.size(), 201u);
  // The span check makes the 201 lines consecutive, and the community offsets below tile them
  // exactly (185 + 16 = 201).
  EXPECT_EQ(block.back() - block.front(), 200u);
  struct Community {
    // skip is the block offset of the community's heading line; lines counts the heading plus its
    // deduction lines.
    int skip;
    int lines;
    std::vector<int> left_amount_rows;  // rows with an amount at column 36
    std::vector<int> right_free_rows;   // rows without an amount at column 67
  };
  const Community communities[] = {
      {0, 16, {}, {}},                                                 // Andalucía
      {16, 16, {19, 20, 21}, {21}},                                    // Aragón
      {32, 16, {}, {}},                                                // Asturias
      {48, 12, {}, {}},                                                // Illes Balears
      {60, 16, {20, 21}, {}},                                          // Canarias
      {76, 10, {15}, {}},                                              // Cantabria
      {86, 14, {}, {}},                                                // Castilla-La Mancha
      {100, 16, {9, 16, 18, 19, 20}, {}},                              // Castilla y León
      {116, 12, {}, {}},                                               // Cataluña
      {128, 13, {}, {}},                                               // Extremadura
      {141, 14, {}, {}},                                               // Galicia
      {155, 12, {}, {}},                                               // Madrid
      {167, 10, {}, {}},                                               // Región de Murcia
      {177, 8, {}, {}},                                                // La Rioja
      {185, 16, {7, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21}, {}},  // C. Valenciana
  };
  for (const Community& c : communities) {
    const std::string heading = Text(block[c.skip]);
    // The heading's last non-space character must sit at index 33 or earlier.
    EXPECT_EQ(heading.find_last_not_of(' ') < 34, true) << heading;
    for (int line = 2; line <= c.lines; ++line) {
      const int row = line + 5;
      const std::string text = Text(block[c.skip + line - 1]);
      auto has = [](const std::vector<int>& rows, int r) {
        return std::find(rows.begin(), rows.end(), r) != rows.end();
      };
      // The right amount column (66-78) must be blank unless the row is listed as free of an
      // amount there.
      if (!has(c.right_free_rows, row)) ExpectBlank(text, {row, 66, 13}, heading);
      // The left column 35-47 is checked only on rows that carry an amount there; on other rows
      // labels may run across it.
      if (has(c.left_amount_rows, row)) ExpectBlank(text, {row, 35, 13}, heading);
      // Every line after the heading must carry some text.
      EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << heading << " line " << line;
    }
  }
}

}  // namespace
}  // namespace tribolex::shipped
