/*
 * Draws the title screen and edits the distributor line on it. REDTITUL paints the frames, then
 * the product name MVERSION in block letters built from a five-by-five glyph table in which '#'
 * marks a filled cell. F_DISTRIBU edits MMEMDISTRI at the same row and column where REDTITUL shows
 * it, and saves the settings straight away.
 */
#include "app/title_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/cp850.h"
#include "shell/field_routines.h"

namespace tribolex::shell {
namespace {

using platform::cp850_literals::operator""_cp850;

constexpr char kShade = '\xB0';  // ░
constexpr char kBlock = '\xDB';  // █
constexpr int kDistributorRow = 21;
constexpr int kDistributorCol = 21;

// Five rows of five columns per letter of the product name.
struct Glyph {
  char letter;
  std::array<const char*, 5> rows;
};
constexpr Glyph kGlyphs[] = {
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'R', {"#### ", "#   #", "#### ", "#  # ", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "#####"}},
    {'B', {"#### ", "#   #", "#### ", "#   #", "#### "}},
    {'O', {" ### ", "#   #", "#   #", "#   #", " ### "}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#####"}},
    {'E', {"#####", "#    ", "#### ", "#    ", "#####"}},
    {'X', {"#   #", " # # ", "  #  ", " # # ", "#   #"}},
};

// A letter without a glyph gives nullptr; DrawBlockLetters then leaves its cell empty but keeps
// its width.
const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.letter == c) return &g;
  }
  return nullptr;
}

// The name in block letters from `top`, centred in columns 1-78.
void DrawBlockLetters(Screen& s, int top, const std::string& name) {
  // Each letter takes five columns plus a one-column gap, less the trailing gap. An eight-letter
  // name is 8*6-1 = 47 columns wide and starts at column (80-47)/2 = 16.
  const int width = static_cast<int>(name.size()) * 6 - 1;
  const int left = (80 - width) / 2;
  for (int row = 0; row < 5; ++row) {
    for (size_t i = 0; i < name.size(); ++i) {
      const Glyph* g = FindGlyph(name[i]);
      if (!g) continue;
      for (int col = 0; col < 5; ++col) {
        if (g->rows[row][col] == '#') {
          s.Say(top + row, left + static_cast<int>(i) * 6 + col, std::string(1, kBlock),
                Tone::kTitle);
        }
      }
    }
  }
}

}  // namespace

void REDTITUL(Screen& s) {
  s.Blank(0, 0, 24, 79);
  // The outer box is drawn first with MMARCO plus the shade character. It is drawn again with
  // MMARCO alone after the bottom box at rows 22 to 24.
  s.Box(2, 0, 24, 79, s.run().MMARCO + kShade, Tone::kTitle);
  DrawBlockLetters(s, 6, s.run().MVERSION);
  const std::string version = " Vs. 1.0w64 Entrada de Datos ";
  s.Say(14, (80 - static_cast<int>(version.size())) / 2, version, Tone::kTitle);
  s.Box(22, 0, 24, 79, s.run().MMARCO, Tone::kTitle);
  s.Box(2, 0, 24, 79, s.run().MMARCO, Tone::kTitle);
  const std::string& distri = s.settings().MMEMDISTRI;
  // An empty or all-blank distributor is not shown.
  if (distri.find_first_not_of(' ') != std::string::npos) {
    s.Say(kDistributorRow, kDistributorCol, distri, Tone::kField);
  }
}

bool F_DISTRIBU(Program& p) {
  Screen& s = p.screen;
  std::string& distri = s.settings().MMEMDISTRI;
  // An empty distributor becomes 40 blanks. It is then cut or padded to end before column 78: from
  // column 21 that allows at most 57 columns, so 40 stays 40.
  if (distri.empty()) distri = std::string(40, ' ');
  const int width = std::min<int>(static_cast<int>(distri.size()), 78 - kDistributorCol);
  distri.resize(width, ' ');
  F_GET(s, kDistributorRow, kDistributorCol, distri, "");
  // The edit is read before the save, so the saved settings hold the edited text.
  s.Read();
  Status saved = p.SaveSettings();
  s.Say(kDistributorRow, kDistributorCol, distri, Tone::kField);
  if (!saved.ok()) ShowFailure(s, "NO SE PUDO GUARDAR LA CONFIGURACION");
  // Returns true even when the save failed; the failure is only shown.
  return true;
}

}  // namespace tribolex::shell
