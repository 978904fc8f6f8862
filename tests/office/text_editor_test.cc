#include "office/text_editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "shell/run_state.h"
#include "shell/settings.h"

namespace tribolex::office {
namespace {

using Lines = std::vector<std::string>;

struct Edited {
  Lines lines;
  int row, col;
  bool ended;  // a key ended the editing
  int beeps;
};

// Applies `keys` to an editor 10 wide and 4 high holding `text`.
Edited Apply(const Lines& text, const std::string& keys) {
  auto steps = platform::ParseKeyScript(keys);
  EXPECT_TRUE(steps.ok()) << keys;
  std::FILE* out = std::tmpfile();
  platform::HeadlessConsole console({}, out);
  shell::RunState run;
  shell::Settings settings;
  shell::Screen s(console, run, settings);
  TextEditor editor(7, 16, 4, 10);
  editor.SetText(text);
  bool ended = false;
  for (int k : *steps) ended = ended || !editor.Key(s, k);
  std::fclose(out);
  return {editor.Lines(), editor.cursor_row(), editor.cursor_col(), ended, s.beep_count()};
}

TEST(TextEditor, KeysChangeTheTextAsTheirHelpSays) {
  const struct {
    const char* what;
    Lines text;
    const char* keys;
    Lines expected;
    int row, col;
  } rows[] = {
      {"typing and Enter", {}, "Hola<Enter>mundo", {"Hola", "mundo"}, 1, 5},
      {"inserting inside a line", {"abc"}, "<Right>X", {"aXbc"}, 0, 2},
      {"lines wrap at a blank as typed",
       {},
       "uno dos tres cuatro",
       {"uno dos", "tres", "cuatro"},
       2,
       6},
      {"a word longer than the width is cut", {}, "abcdefghijkl", {"abcdefghij", "kl"}, 1, 2},
      {"typing after a full line goes on after its last character",
       {"abcdefghij"},
       "<End>k",
       {"abcdefghij", "k"},
       1,
       1},
      {"Enter splits the line", {"abcd"}, "<Right><Right><Enter>", {"ab", "cd"}, 1, 0},
      {"Bs at the start joins with the line above", {"ab", "cd"}, "<Down><Bs>", {"abcd"}, 0, 2},
      {"Del at the end joins the line below", {"ab", "cd"}, "<End><Del>", {"abcd"}, 0, 2},
      {"Ctrl+Y deletes the line", {"a", "b", "c"}, "<Down><C-Y>", {"a", "c"}, 1, 0},
      {"Ctrl+T deletes the word right of the cursor",
       {"uno dos tres"},
       "<Right><Right><Right><Right><C-T>",
       {"uno", "tres"},
       0,
       4},
      {"Ctrl+B refills a paragraph shortened by deleting",
       {},
       "uno dos tres cuatro<C-Home><C-T><C-B>",
       {"dos tres", "cuatro"},
       0,
       0},
      {"Esc changes nothing", {"abc"}, "<Esc>", {"abc"}, 0, 0},
  };
  for (const auto& row : rows) {
    const Edited e = Apply(row.text, row.keys);
    EXPECT_EQ(e.lines, row.expected) << row.what;
    EXPECT_EQ(e.row, row.row) << row.what;
    EXPECT_EQ(e.col, row.col) << row.what;
    EXPECT_FALSE(e.ended) << row.what;
  }
  EXPECT_EQ(Apply({"abc"}, "<Esc>").beeps, 1);
  EXPECT_TRUE(Apply({"abc"}, "x<C-W>").ended);
}

TEST(TextEditor, CursorKeysMoveByLinePageAndText) {
  Lines text;
  for (int i = 0; i < 10; ++i) text.push_back("linea " + std::to_string(i));
  const struct {
    const char* keys;
    int row, col;
  } rows[] = {
      {"<PgDn>", 4, 0},  // one window of four lines
      {"<PgDn><PgUp>", 0, 0},
      {"<C-PgDn>", 9, 7},  // end of the text
      {"<C-PgDn><C-PgUp>", 0, 0},
      {"<C-PgDn><C-Home>", 0, 0},
      {"<End>", 0, 7},
      {"<End><Home>", 0, 0},
      {"<Down><Down><Up>", 1, 0},
      {"<Up>", 0, 0},            // stays on the first line
      {"<C-PgDn><Down>", 9, 7},  // and on the last
      {"<Down><Left>", 0, 7},    // Left at the start goes to the end of the line above
  };
  for (const auto& row : rows) {
    const Edited e = Apply(text, row.keys);
    EXPECT_EQ(e.row, row.row) << row.keys;
    EXPECT_EQ(e.col, row.col) << row.keys;
    EXPECT_EQ(e.lines, text) << row.keys;
  }
}

}  // namespace
}  // namespace tribolex::office
