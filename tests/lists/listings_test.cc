/*
 * Checks the informative listings along two paths. List runs the batch list command on a shared
 * office folder of 60 families and returns its status and its Windows-1252 text. RunScreen drives
 * the ENTRALIS screen with scripted keys and splits the console output into dumped screens at form
 * feeds. Golden files pin whole listings; the other tests match single lines with regular
 * expressions through ItemLines and HasLine. Office() builds the folder only once for the whole
 * program, so files left there by one test (LISTOTAL.TXT, the RENALFAB work table) are seen by
 * later ones, and some tests remove or create them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/list_command.h"
#include "lists/entralis.h"
#include "lists/office_folder.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"
#include "shell/program.h"
#include "shell/settings_file.h"
#include "store/table.h"
#include "support/golden.h"
#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace tribolex::lists::testing {
namespace {

namespace fs = std::filesystem;

// Many counts below come from six blocks of ten families. For example, three pending returns per
// ten plus a child in families 5, 25 and 45 gives 6 x 3 + 3 = 21.
constexpr int kFamilies = 60;

// The office of office_folder.h with 60 families, built once.
const fs::path& Office() {
  // The TempFolder is static as well, so it outlives `dir`. The lambda runs BuildOffice only on
  // the first call.
  static ::tribolex::testing::TempFolder folder;
  static const fs::path dir = [] {
    const fs::path d = folder.path() / "RENTA17";
    BuildOffice(d, kFamilies);
    return d;
  }();
  return dir;
}

struct Listed {
  int status;
  std::string out;  // Windows-1252, as the text file
  std::string err;
};

// Prepends the command word and the folder, so List({"6", "--alpha"}) runs "list <office> 6
// --alpha". The fixed clock makes the head read 02-05-18.
Listed List(std::vector<std::string> args, const fs::path& dir = Office()) {
  args.insert(args.begin(), {"list", dir.string()});
  std::ostringstream out, err;
  platform::FixedClock clock(Date{2018, 5, 2});
  const int status = shell::RunList(args, out, err, clock);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each '\n' but keeps any '\r'. The printer tests rely on this when they expect
  // lines ending in "\r".
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadText(const fs::path& file) {
  // Read in binary mode so carriage returns, form feeds and Windows-1252 bytes arrive unchanged.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of a listing that match `pattern`.
std::vector<std::string> ItemLines(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  const std::regex item(pattern);
  for (const std::string& line : Lines(text)) {
    // regex_search matches anywhere in the line, so the patterns that must match a line's start
    // begin with "^".
    if (std::regex_search(line, item)) out.push_back(line);
  }
  return out;
}

bool HasLine(const std::string& text, const std::string& pattern) {
  return !ItemLines(text, pattern).empty();
}

TEST(ListingsTest, EveryListingInBothOrdersAndARangeMatchesItsGoldenFile) {
  const struct {
    const char* golden;
    std::vector<std::string> args;
  } rows[] = {
      {"unfinished.txt", {"1"}},
      {"unfinished_by_name.txt", {"1", "--alpha"}},
      {"pending.txt", {"2"}},
      {"pending_by_name.txt", {"2", "--alpha"}},
      {"printed.txt", {"4"}},
      {"printed_by_name.txt", {"4", "--alpha"}},
      {"all_declarants.txt", {"6"}},
      {"all_declarants_by_name.txt", {"6", "--alpha"}},
      {"all_declarants_15_to_27.txt", {"6", "--from", "15", "--to", "27"}},
      {"pending_amounts.txt", {"7"}},
      {"data_request.txt", {"8"}},
      {"data_request_from_40.txt", {"8", "--from", "40"}},
  };
  // SCOPED_TRACE names the golden file in any failure of that row. A nonzero status stops the test
  // with the command's error text.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.golden);
    const Listed listed = List(row.args);
    ASSERT_EQ(listed.status, 0) << listed.err;
    ::tribolex::testing::ExpectGolden(listed.out, "tests/lists/golden", row.golden);
  }
}

TEST(ListingsTest, ReturnsGoToThePendingOrThePrintedListingByTheirOwnPrintMark) {
  // Both listings are taken once and then searched for every row below.
  const std::string pending = List({"2"}).out, printed = List({"4"}).out;
  const struct {
    const char* line;  // family, declarant
    bool pending;
  } rows[] = {
      {"^ +3 +1 ", true},   // individual, pending
      {"^ +4 +1 ", false},  // individual, printed: the first declarant's return counts
      {"^ +5 +1 ", false},  // separate: declarant 1 printed...
      {"^ +5 +2 ", true},   // ...the spouse pending
      {"^ +5 +3 ", true},   // ...the filing child pending
      {"^ +6 +0 ", true},   // joint: the header is the return
      {"^ +7 +0 ", false},
  };
  for (const auto& row : rows) {
    // Each return listed must be in exactly one of the two listings, chosen by its own mark.
    EXPECT_EQ(HasLine(pending, row.line), row.pending) << row.line;
    EXPECT_EQ(HasLine(printed, row.line), !row.pending) << row.line;
  }
  // Simplified returns are not ordinary ones; unfinished families are in neither.
  for (const char* absent : {"^ +8 +1 ", "^ +1 +1 ", "^ +2 +0 ", "^ +9 +0 "}) {
    EXPECT_FALSE(HasLine(pending, absent)) << absent;
    EXPECT_FALSE(HasLine(printed, absent)) << absent;
  }
  // Each ten families hold three pending returns (3, the spouse of 5, 6)
  // and three printed ones (4, declarant 1 of 5, 7); 5, 25 and 45 add a child.
  EXPECT_TRUE(HasLine(pending, "^ +21 +DECLARACIONES PENDIENTES$")) << pending;
  EXPECT_TRUE(HasLine(printed, "^ +18 +DECLARACIONES IMPRESAS$")) << printed;
}

TEST(ListingsTest, UnfinishedListingCountsArchivedFamiliesApart) {
  const std::string text = List({"1"}).out;
  EXPECT_TRUE(HasLine(text, "^ +9 .* DISCO RENTA_3$"));
  EXPECT_TRUE(HasLine(text, "^ +1 .* SIN ACABAR$"));
  EXPECT_FALSE(HasLine(text, "^ +10 "));  // not activated
  EXPECT_FALSE(HasLine(text, "^ +3 "));   // finished
  // Families 1 and 2 of each ten are counted, 9 is listed but not counted.
  EXPECT_TRUE(HasLine(text, "^ +12 +TOTAL INACABADAS$")) << text;
  // 18 listed lines = 6 x (families 1, 2 and 9), of which the 12 in families 1 and 2 are counted.
  EXPECT_EQ(ItemLines(text, "(SIN ACABAR|DISCO RENTA_[0-9]+)$").size(), 18u);
}

TEST(ListingsTest, AlphabeticalOrderSortsEveryLineByNameAndKeepsTheFamilyStatus) {
  const std::string text = List({"6", "--alpha"}).out;
  std::vector<std::string> names;
  std::vector<std::string> lines = ItemLines(text, "^ +[0-9]+/[0-9] ");
  for (const std::string& line : lines) {
    // The name occupies columns 21-55 of an item line. Trailing blanks are cut so that padding
    // does not affect the order.
    const std::string name = line.substr(21, 35);
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  // Both orders must hold the same number of declarant lines, so sorting neither drops nor adds
  // any.
  ASSERT_EQ(lines.size(), ItemLines(List({"6"}).out, "^ +[0-9]+/[0-9] ").size());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // A declarant of a family not yet activated shows the family's status
  // here, unlike in number order where only the header line does.
  EXPECT_TRUE(HasLine(text, "^ +10/1 .*SIN ACTIVAR$"));
  EXPECT_TRUE(HasLine(text, "^ +11/1 .*SIN ACABAR$"));
  const std::string numeric = List({"6"}).out;
  EXPECT_TRUE(HasLine(numeric, "^ +10/0 .*SIN ACTIVAR$"));
  EXPECT_TRUE(HasLine(numeric, "^ +10/1 [^|]*[A-Z]$"));  // the name only
  EXPECT_FALSE(HasLine(numeric, "^ +10/1 .*SIN ACTIVAR"));
  // Individual and separate families list their declarants, not the header.
  EXPECT_FALSE(HasLine(numeric, "^ +3/0 "));
  EXPECT_FALSE(HasLine(numeric, "^ +5/0 "));
  EXPECT_TRUE(HasLine(numeric, "^ +5/1 .*ORDIN. IMPRESA$"));
  EXPECT_TRUE(HasLine(numeric, "^ +8/1 .*SIMPL. PENDIENTE$"));
}

TEST(ListingsTest, TheTextFileCarriesWindowsLettersAndBlanksTheBoxCharacters) {
  const std::string text = List({"6"}).out;
  EXPECT_NE(text.find("MU\xD1OZ"), std::string::npos);  // Ñ
  EXPECT_EQ(text.find("MU\xA5OZ"), std::string::npos);  // not code page 850
  EXPECT_TRUE(HasLine(text, "^ {60}R E N T A$"));       // "│" blanked, trimmed
  EXPECT_NE(text.find("     Fecha : 02-05-18\n"), std::string::npos);
  // 123 item lines, more than two pages of 58, under one head and no sheets.
  EXPECT_EQ(ItemLines(text, "Fecha : ").size(), 1u);
  // 123 declarant lines sit under a single head and with no form feed: unlike the printer output,
  // the text file is not split into pages.
  EXPECT_EQ(ItemLines(text, "^ +[0-9]+/[0-9] ").size(), 123u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 0);
}

TEST(ListingsTest, PendingAmountsListTheCarriedAndTheNewLossesOfEachReturn) {
  const std::string text = List({"7"}).out;
  const std::vector<std::string> lines = Lines(text);
  // Collects, for every line matching `head`, that line and those after it up to the next line
  // starting with "   ---". If several lines match, their blocks are joined; if none match, the
  // result is empty.
  auto block = [&](const std::string& head) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!std::regex_search(lines[i], std::regex(head))) continue;
      for (size_t j = i; j < lines.size() && !lines[j].starts_with("   ---"); ++j) {
        out += lines[j] + "\n";
      }
    }
    return out;
  };
  const std::string f3 = block("^ +3 +1 ");
  // Family 3 carries savings losses (nothing to offset them against) and
  // general losses beyond what this year's income absorbs.
  EXPECT_NE(f3.find("2013-2014 P\xE9rd.P.Ahorro NO subor./preferen..    1,500.00"),
            std::string::npos)
      << f3;
  EXPECT_TRUE(std::regex_search(
      f3,
      std::regex("2013-2014 P\xE9rdidas patrimoniales P.General . +4[0-9],[0-9]{3}\\.[0-9]{2}")))
      << f3;
  EXPECT_NE(block("^ +5 +2 ").find("2017      P\xE9rd.P.Ahorro NO subor./preferen..    2,000.00"),
            std::string::npos);
  EXPECT_TRUE(std::regex_search(
      block("^ +6 +CONJUNTA "),
      std::regex("2013-2014 Base Liquidable General negativa . +[345][0-9],[0-9]{3}\\.[0-9]{2}")))
      << text;
  // Returns with nothing pending print nothing.
  EXPECT_TRUE(block("^ +4 +1 ").empty());
  EXPECT_TRUE(block("^ +5 +1 ").empty());
  EXPECT_TRUE(HasLine(text, "^ +18 +DECLARACIONES LISTADAS$")) << text;
}

TEST(ListingsTest, NothingToListOrBadRequestsSayWhy) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;  // part of the message
  } rows[] = {
      {{"7", "--from", "1", "--to", "2"}, 0, "¡ NO HAY RENTAS ACABADAS !"},
      {{"4", "--from", "1", "--to", "3"}, 0, "¡ NO HAY RENTAS IMPRESAS !"},  // 3 pending
      {{"1", "--from", "61"}, 0, "¡ NO HAY INACABADAS !"},
      {{"6", "--from", "500", "--to", "998"}, 0, "¡ NO HAY DECLARANTES !"},
      {{"6", "--from", "20", "--to", "10"}, 2, "LIMITES NO VALIDOS"},
      {{"3"}, 2, "usage"},
      {{"7", "--alpha"}, 2, "usage"},
      {{"6", "--to", "1000"}, 2, "usage"},
  };
  for (const auto& row : rows) {
    const Listed listed = List(row.args);
    EXPECT_EQ(listed.status, row.status) << row.args[0];
    EXPECT_TRUE(listed.out.empty()) << listed.out;
    EXPECT_NE(listed.err.find(row.err), std::string::npos) << listed.err;
  }
}

TEST(ListingsTest, TheWorkTableIsLeftEmptyAndAHolderOfItRefusesTheListing) {
  ASSERT_EQ(List({"6", "--alpha"}).status, 0);
  // After an alphabetical listing the work table is left behind with zero records and no index
  // file.
  EXPECT_FALSE(fs::exists(Office() / "RENALFAB.NDX"));
  {
    auto table = store::Table::Open(Office() / "RENALFAB.DBF", store::OpenMode::kExclusive);
    ASSERT_TRUE(table.ok()) << table.status().ToString();
    EXPECT_EQ((*table)->record_count(), 0u);
    // While this test holds RENALFAB.DBF exclusively, the command exits 1. Once the scope closes
    // the table, the last check shows that listing works again.
    const Listed busy = List({"6"});
    EXPECT_EQ(busy.status, 1);
    EXPECT_NE(busy.err.find("another workstation is printing a listing"), std::string::npos);
  }
  EXPECT_EQ(List({"6"}).status, 0);
}

// ENTRALIS driven by keys on the office folder with `settings`; returns the
// screens dumped (the last one at the end).
struct ScreenRun {
  std::vector<std::vector<std::string>> screens;
  std::vector<fs::path> viewed;
};
// Blanks MMEMAVISO, sets MMEMCONFIR to "-", and puts the fixed date, the page length and the
// option letter into the run state. If the keys cannot be parsed, ENTRALIS runs with no keys at
// all.
ScreenRun RunScreen(char option, const std::string& keys, shell::Settings settings) {
  auto steps = platform::ParseKeyScript(keys);
  EXPECT_TRUE(steps.ok());
  // The console writes its dumps to an unnamed temporary file, which is read back after the run.
  std::FILE* out = std::tmpfile();
  platform::HeadlessConsole console(steps.ok() ? *steps : std::vector<int>{}, out);
  shell::RunState run;
  settings.MMEMAVISO = "";
  settings.MMEMCONFIR = "-";
  shell::Screen screen(console, run, settings);
  screen.ResetConfirm();
  platform::FixedClock clock(Date{2018, 5, 2});
  run.MFECHA = clock.Today();
  run.MLONG = settings.MMEMPAGINA;
  run.MOPCION = std::string(1, option);
  store::WorkAreas areas;
  EXPECT_TRUE(shell::OpenDataTables(areas, Office()).ok());
  calc::Liquidation liq;
  platform::RecordingViewer viewer;
  shell::Program p{screen, areas, liq, clock, viewer, Office(), platform::DriveRoots(Office()), {}};
  try {
    ENTRALIS(p);
    // ENTRALIS is expected to end by running out of keys. If this ReadKey returns instead of
    // throwing, a key was left unused.
    console.ReadKey();  // the keys must end here
    ADD_FAILURE() << "keys left over";
  } catch (const platform::KeysExhausted&) {
  }
  // Closes what this run opened before the shared folder is used again.
  areas.CloseAll();
  ScreenRun result;
  result.viewed = viewer.opened();
  std::rewind(out);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  std::vector<std::string> page;
  for (const std::string& line : Lines(text)) {
    // A line holding only "\f" ends a screen. Lines after the last "\f" belong to no dump and are
    // dropped.
    if (line == "\f") {
      result.screens.push_back(page);
      page.clear();
    } else {
      page.push_back(line);
    }
  }
  return result;
}

TEST(ListingsScreenTest, AStartAboveTheEndIsRefusedAndTheFileIsTheBatchText) {
  shell::Settings settings;
  settings.MMEMIMPWIN = "+";
  // Removed first so that the file checked below can only come from this run.
  fs::remove(Office() / "LISTOTAL.TXT");
  // From 27 to 15 (refused), to 27 instead, by number, go on.
  const ScreenRun run = RunScreen('6', "27<Enter>15<Enter><Dump>27<Enter><Dump>- <Dump>", settings);
  ASSERT_EQ(run.screens.size(), 4u);
  EXPECT_NE(run.screens[0][10].find("¡ LIMITES NO VALIDOS !"), std::string::npos);
  EXPECT_EQ(run.screens[1][10], "");
  EXPECT_NE(run.screens[1][8].find("Desde el Cliente :   27"), std::string::npos);
  // The expected text goes through code page 850 and back, so it holds only characters the screen
  // can show.
  EXPECT_NE(run.screens[1][9].find(
                platform::Cp850ToUtf8(platform::Utf8ToCp850("Hasta \"     \"    :   27"))),
            std::string::npos)
      << run.screens[1][9];
  ASSERT_EQ(run.viewed.size(), 1u);
  EXPECT_EQ(run.viewed[0], Office() / "LISTOTAL.TXT");
  // The screen writes the same bytes as the batch command given the same limits, 27 to 27.
  EXPECT_EQ(ReadText(Office() / "LISTOTAL.TXT"), List({"6", "--from", "27", "--to", "27"}).out);
}

TEST(ListingsScreenTest, AnotherWorkstationListingRefusesTheListing) {
  // A listing run first so that RENALFAB.DBF exists to be held open exclusively.
  ASSERT_EQ(List({"1"}).status, 0);  // the first listing creates the work table
  auto table = store::Table::Open(Office() / "RENALFAB.DBF", store::OpenMode::kExclusive);
  ASSERT_TRUE(table.ok());
  const ScreenRun run = RunScreen('1', "<Enter><Enter>- <Dump>", shell::Settings());
  ASSERT_EQ(run.screens.size(), 2u);
  EXPECT_NE(run.screens[0][23].find("¡ HAY OTRO USUARIO EN LISTADOS. NO PUEDE CONTINUAR"),
            std::string::npos)
      << run.screens[0][23];
  EXPECT_TRUE(run.viewed.empty());
}

// Port mode: every page is a sheet with its own head, MLONG - 14 item lines.
TEST(ListingsScreenTest, PrinterPagesHoldThePageLengthLessFourteenItemLines) {
  const struct {
    int page_length;
    std::vector<size_t> items_per_page;  // 123 declarant lines in all
  } rows[] = {{72, {58, 58, 7}}, {66, {52, 52, 19}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.page_length);
    ::tribolex::testing::TempFolder folder;
    shell::Settings settings;
    settings.MMEMIMPWIN = "-";
    settings.MMEMIMPRE = "-";
    settings.MMEMPAGINA = row.page_length;
    // The port is a plain file, so the bytes sent to the printer can be read afterwards.
    settings.MMEMPUERTO = (folder.path() / "printer.out").string();
    const ScreenRun run = RunScreen('6', "<Enter><Enter>- ", settings);
    const std::string bytes = ReadText(settings.MMEMPUERTO);
    // The output begins with ESC 'C', the page length as a single byte and a CR. The rest is split
    // into sheets at each form feed.
    const std::string control = {'\x1b', 'C', static_cast<char>(row.page_length), '\r'};
    ASSERT_TRUE(bytes.starts_with(control));
    std::vector<std::string> sheets;
    std::string sheet;
    for (char c : bytes.substr(control.size())) {
      if (c == '\f') {
        sheets.push_back(sheet);
        sheet.clear();
      } else {
        sheet += c;
      }
    }
    EXPECT_EQ(sheet, "");  // the last sheet is ejected
    ASSERT_EQ(sheets.size(), row.items_per_page.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
      const std::vector<std::string> lines = Lines(sheets[i]);
      ASSERT_GT(lines.size(), 4u);
      EXPECT_EQ(lines[1], "     Fecha : 02-05-18" + std::string(39, ' ') +
                              "P\xA0gina :  " + std::to_string(i + 1) + "\r");
      EXPECT_EQ(lines[3], "             \x0F\x0E 4.6.- LISTADO TOTAL DE DECLARANTES \x12\x14\r");
      EXPECT_EQ(ItemLines(sheets[i], "^ +[0-9]+/[0-9] ").size(), row.items_per_page[i]);
      // No sheet may hold more lines than the configured page length.
      EXPECT_LE(lines.size(), static_cast<size_t>(row.page_length));
    }
  }
}

// On the printer a block of listing 7 is underlined: its last line is
// printed a second time with underscores, the text kept.
TEST(ListingsScreenTest, PrinterUnderlinesTheLastLineOfEachBlock) {
  ::tribolex::testing::TempFolder folder;
  shell::Settings settings;
  settings.MMEMIMPWIN = "-";
  settings.MMEMIMPRE = "-";
  settings.MMEMPUERTO = (folder.path() / "printer.out").string();
  // The limits are 3 to 3, so only family 3's block is printed.
  RunScreen('7', "3<Enter>3<Enter> ", settings);
  const std::vector<std::string> lines = Lines(ReadText(settings.MMEMPUERTO));
  const auto general = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("P\x82rdidas patrimoniales P.General") != std::string::npos;
  });
  ASSERT_NE(general, lines.end());
  // A bare CR, with no line feed, comes before the 74 underscores, so they are printed over the
  // same line.
  EXPECT_TRUE(general->ends_with("\r   " + std::string(74, '_') + "\r")) << *general;
  // The comparison is guarded, so a missing following line compares as empty instead of reading
  // past the end.
  EXPECT_EQ(general + 1 < lines.end() ? general[1] : "",
            "                         1     DECLARACIONES LISTADAS\r");
  // The output ends with a form feed, ejecting the last sheet.
  EXPECT_TRUE(lines.back().starts_with("\f"));
}

// Main menu [4], listing [6] of the real program, into the text file.
TEST(ListingsProgramTest, MainMenuOptionFourPrintsTheListingChosen) {
  shell::Settings settings;
  settings.MMEMIMPWIN = "+";
  // Saved into RENMEMOR.MEM so that the program launched below starts with output to the text
  // file.
  ASSERT_TRUE(shell::SaveSettings(Office() / "RENMEMOR.MEM", settings).ok());
  fs::remove(Office() / "LISTOTAL.TXT");
  const auto run = ::tribolex::testing::RunHeadless("x46<Enter><Enter>- <Dump>", Office().string());
  // The headless run is expected to end with exit status 3.
  EXPECT_EQ(run.exit_status, 3);
  ASSERT_FALSE(run.screens.empty());
  EXPECT_NE(run.screens[0][3].find("4.- LISTADOS INFORMATIVOS"), std::string::npos)
      << run.screens[0][3];
  // The same text as the batch command's but for the date of the head.
  auto undated = [](const std::string& text) {
    // Only the date in the head may differ between the two runs, so it is masked in both texts
    // before comparing.
    return std::regex_replace(text, std::regex("Fecha : [0-9-]+"), "Fecha :");
  };
  EXPECT_EQ(undated(ReadText(Office() / "LISTOTAL.TXT")), undated(List({"6"}).out));
}

}  // namespace
}  // namespace tribolex::lists::testing
