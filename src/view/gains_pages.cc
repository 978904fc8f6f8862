// Pages 8 to 10: entities under attribution and imputations, imputed income
// and fund gains, capital gains. Items of a list stand side by side, one
// column per position of the sheet.
#include <algorithm>
#include <functional>

#include "shell/picture.h"
#include "view/pages.h"

namespace tribolex::view {
namespace {

using namespace tribolex::decimal_literals;

// Left column of each position of the sheet; index 0 is unused because positions run from 1, so
// position 1 starts at column 28, 2 at 40 and 3 at 52.
constexpr int kColumn[] = {0, 28, 40, 52};

// A position counts as filled unless its regime code is two blanks or "00". Row leaves the column
// of any other position blank.
bool Filled(const shell::ElementBuffers& b, int p) {
  return b.A_REGIM[p] != "  " && b.A_REGIM[p] != "00";
}

// Σ E.f over positions 1 to 3 and the summary row.
Decimal Sum(const shell::ElementBuffers& b, int f) {
  // Elements 4 and 5 are left out, so the total covers the three sheet positions plus element 6.
  return b.E(1, f) + b.E(2, f) + b.E(3, f) + b.E(6, f);
}

// One line with a value for each filled position of the sheet.
void Row(PageContext& c, int positions, const std::function<shell::VisuValue(int p)>& value) {
  const shell::ElementBuffers& b = c.lists.buffers();
  // The line is started before any value is written, so a sheet with no filled position still
  // takes its one line and later lines keep their place.
  c.Line();
  for (int p = 1; p <= positions; ++p) {
    // `value` is called only for filled positions, and Also puts its result on the line just
    // started.
    if (Filled(b, p)) c.Also(kColumn[p], value(p));
  }
}

// A row holding value field f of each position of the sheet.
void Field(PageContext& c, int positions, int f) {
  const shell::ElementBuffers& b = c.lists.buffers();
  Row(c, positions, [&b, f](int p) { return b.E(p, f); });
}

// A row holding each position's A_DECLA code.
void Owners(PageContext& c, int positions) {
  const shell::ElementBuffers& b = c.lists.buffers();
  Row(c, positions, [&b](int p) { return b.A_DECLA[p]; });
}

// A row holding `length` characters of each position's text, starting at character `from`.
void Texts(PageContext& c, int positions, int from, int length) {
  const shell::ElementBuffers& b = c.lists.buffers();
  Row(c, positions, [&b, from, length](int p) { return b.Text(p, from, length); });
}

// The 18 lines of a list of gains, three a sheet (F_VIS_F3); false when End
// was pressed. `name` is the pair of text pieces naming each gain.
bool F_VIS_F3(PageContext& c, const char* filter, int first_length, int second_from) {
  // Loads sheet MPAGACTU of the "F3" list, three elements a sheet and filtered by `filter`. This
  // must come before any row reads the buffers.
  c.lists.F_IMPRLIN(c.MMENUVIS, "F3", 3, filter, c.MPAGACTU);
  const shell::ElementBuffers& b = c.lists.buffers();
  // The column 67 totals are written only on the first sheet, so a list that runs over several
  // sheets shows its totals once.
  const bool first = c.MPAGACTU == 1;
  // The lines add up to 18: two blank lines, the owner row and two text rows, four fields, a blank
  // line, seven fields and a closing blank line.
  c.Line();
  c.Line();
  Owners(c, 3);
  Texts(c, 3, 1, first_length);
  Texts(c, 3, second_from, 11);
  for (int f : {1, 25, 2, 3}) Field(c, 3, f);
  c.Line();
  for (int f : {6, 8, 11, 12, 15}) Field(c, 3, f);
  // Also adds to the line Field has just written, so the total of field 15 stands beside that row.
  if (first) c.Also(67, Sum(b, 15));
  Field(c, 3, 4);
  Field(c, 3, 5);
  if (first) c.Also(67, Sum(b, 5));
  c.Line();
  // Wait is true when End was pressed, and negating it gives this function's result.
  return !c.Wait();
}

}  // namespace

void VISURO7(PageContext& c) {
  const std::string& who = c.MMENUVIS;
  // Each count bounds the sheets that show that list. Raising MPAGCOMP makes RunPage run the page
  // again for every further sheet either list needs.
  const int entities = c.lists.F_CONTAELE(who, "D6", 2, "D6");
  const int imputations = c.lists.F_CONTAELE(who, "E2", 2, "E2");
  c.MPAGCOMP = std::max({c.MPAGCOMP, entities, imputations});
  // The E2 block needs section 14 and a current sheet within the E2 count. It also decides how the
  // D6 block ends.
  const bool e2 = c.liq.A_APARTADO[14] > 0 && c.MPAGACTU <= imputations;
  if (c.liq.A_APARTADO[9] > 0) {
    c.lists.F_IMPRLIN(who, "D6", 2, "D6", c.MPAGACTU);
    const shell::ElementBuffers& b = c.lists.buffers();
    auto both = [&b](int f) { return b.E(1, f) + b.E(2, f); };
    c.Line();
    Owners(c, 2);
    Row(c, 2, [&b](int p) {
      // Characters 28 to 36 hold the identifier. When they are all blank, the first 12 characters
      // are shown instead.
      const std::string nif = b.Text(p, 28, 9);
      return nif.find_first_not_of(' ') == std::string::npos ? b.Text(p, 1, 12) : nif;
    });
    Row(c, 2, [&b](int p) {
      // Field 1 is shown fixed with 6 and 2 only when it is positive; zero or less leaves the
      // column blank.
      return b.E(p, 1) > 0_d ? shell::VisuValue(Fixed(b.E(p, 1), 6, 2)) : std::string();
    });
    for (int f = 2; f <= 11; ++f) {
      Field(c, 2, f);
      if (f == 5) c.Also(67, c.L(16));
      if (f == 6) c.Also(67, c.L(161));
      if (f == 7) c.Also(67, c.L(183));
      if (f == 11) c.Also(67, c.L(17));
    }
    // When End is pressed at a pause, the rest of the page is dropped.
    if (c.Wait()) return;
    c.Line();
    for (int p = 1; p <= 2; ++p) {
      // The single character at text position 37 is shown in brackets at column 36 for position 1
      // and 48 for position 2.
      if (Filled(b, p)) c.Also(24 + 12 * p, "[" + b.Text(p, 37, 1) + "]");
    }
    for (int f : {12, 13, 31, 32, 33, 34, 15}) Field(c, 2, f);
    c.Also(67, c.L(18));
    if (c.Wait()) return;
    for (int f : {16, 17}) {
      Field(c, 2, f);
      // The total covers positions 1 and 2 only, with no summary element.
      c.Also(67, both(f));
    }
    for (int f : {18, 19, 20, 21, 22, 35, 23, 24, 25}) Field(c, 2, f);
    if (c.Wait()) return;
    for (int f : {29, 30}) {
      Field(c, 2, f);
      c.Also(67, both(f));
    }
    Field(c, 2, 27);
    c.Also(67, c.L(160));
    if (c.on_screen() || !e2) {
      c.Skip(1);
    } else {
      c.Line();
    }
  } else {
    // The D6 block writes 37 lines. That is one blank, the owner row, two rows, ten fields, one
    // blank, seven fields, two fields, nine fields, two fields, field 27 and the closing line.
    // Skipping the same count keeps the E2 block in its place.
    c.Skip(37);
  }
  if (!e2) return;
  c.lists.F_IMPRLIN(who, "E2", 2, "E2", c.MPAGACTU);
  const shell::ElementBuffers& b = c.lists.buffers();
  auto both = [&b](int f) { return b.E(1, f) + b.E(2, f); };
  c.Line();
  c.Line();
  Owners(c, 2);
  Texts(c, 2, 46, 10);
  // Field 10 equal to 1 shows "APR.CUENTAS"; any other value shows "CIERRE EJE.".
  Row(c, 2, [&b](int p) { return std::string(b.E(p, 10) == 1_d ? "APR.CUENTAS" : "CIERRE EJE."); });
  c.Line();
  Field(c, 2, 1);
  c.Also(67, c.L(23));
  c.Line();
  for (int f = 2; f <= 5; ++f) {
    Field(c, 2, f);
    c.Also(67, both(f));
  }
  c.Line();
  Field(c, 2, 7);
  c.Also(67, c.L(85));
  if (c.Wait()) return;
}

void VISURO8(PageContext& c) {
  const std::string& who = c.MMENUVIS;
  const calc::OneBased<int, 41>& section = c.liq.A_APARTADO;
  const int e3 = c.lists.F_CONTAELE(who, "E3", 2, "E3");
  const int e5 = c.lists.F_CONTAELE(who, "E5", 2, "E5");
  // The page also runs as many sheets as the "F3" lists with filter "7" (two a sheet) and filter
  // "5" (three a sheet) need.
  c.MPAGCOMP = std::max({c.MPAGCOMP, e3, e5, c.lists.F_CONTAELE(who, "F3", 2, "7"),
                         c.lists.F_CONTAELE(who, "F3", 3, "5")});
  const bool first = c.MPAGACTU == 1;
  // An imputation list of two a sheet: `lines` in all, the slot beside E.3.
  auto imputation = [&](const char* code, int slot, bool label_before_amounts) {
    c.lists.F_IMPRLIN(who, code, 2, code, c.MPAGACTU);
    c.Line();
    c.Line();
    Owners(c, 2);
    Texts(c, 2, 1, 11);
    Texts(c, 2, 12, 11);
    if (label_before_amounts) c.Line();
    Field(c, 2, 1);
    Field(c, 2, 2);
    Field(c, 2, 3);
    c.Also(67, c.L(slot));
    c.Line();
    return !c.Wait();
  };
  // E3 shows only with section 15 and a sheet within its count; past the count the sheet skips the
  // block's 9 lines.
  if (section[15] > 0 && c.MPAGACTU <= e3) {
    if (!imputation("E3", 120, false)) return;
  } else {
    c.Skip(9);
  }
  // E4 and F2 are loaded whole with F_VISULIN rather than by sheet, so they show only on the first
  // sheet.
  if (first && section[16] > 0) {
    c.lists.F_VISULIN(who, "E4", 2, "E4");
    const shell::ElementBuffers& b = c.lists.buffers();
    c.Line();
    c.Line(30, b.A_DECLA[1]);
    c.Line(30, b.Text(1, 1, 30));
    c.Line(30, b.Text(1, 31, 30));
    c.Line();
    c.Slots(67, {111, 112, 113});
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(9);
  }
  if (section[17] > 0 && c.MPAGACTU <= e5) {
    if (!imputation("E5", 114, true)) return;
  } else {
    c.Skip(10);
  }
  if (first && section[19] > 0) {
    c.lists.F_VISULIN(who, "F2", 3, "F2");
    const shell::ElementBuffers& b = c.lists.buffers();
    // Each value is the sum of field f over the three positions and the summary element.
    auto S = [&b](int f) { return Sum(b, f); };
    c.Line();
    c.Line();
    c.Line(40, S(11));
    c.Also(67, S(12));
    c.Line(28, S(13));
    c.Also(40, S(14));
    c.Also(52, S(10));
    c.Also(67, S(15));
    c.Line(67, S(16));
    c.Line(67, S(24));
    c.Line();
    c.Line();
    c.Line(40, S(18));
    c.Also(67, S(19));
    c.Line(28, S(20));
    c.Also(40, S(21));
    c.Also(52, S(22));
    c.Also(67, S(23));
    c.Line();
    c.Line();
    // The F2 block is 19 lines: two blank, four lines of totals, two blank, two more, two blank,
    // these six and a closing blank. That is the count Skip(19) keeps.
    for (int f : {6, 25, 7, 8, 9, 17}) c.Line(67, S(f));
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(19);
  }
  if (section[40] > 0) {
    // This is the "F3" list with filter "7", two a sheet: two blank lines, owners, field 30 and a
    // blank, 5 lines in all.
    c.lists.F_IMPRLIN(who, "F3", 2, "7", c.MPAGACTU);
    c.Line();
    c.Line();
    Owners(c, 2);
    Field(c, 2, 30);
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(5);
  }
  if (section[36] > 0) {
    // Gain names are taken from characters 1 to 9 and from 10 on.
    if (!F_VIS_F3(c, "5", 9, 10)) return;
  } else {
    c.Skip(18);
  }
}

void VISURO9(PageContext& c) {
  const std::string& who = c.MMENUVIS;
  const calc::OneBased<int, 41>& section = c.liq.A_APARTADO;
  const int gains4 = c.lists.F_CONTAELE(who, "F3", 2, "4");
  const int f4_3 = c.lists.F_CONTAELE(who, "F4", 3, "3");
  const int f4_4 = c.lists.F_CONTAELE(who, "F4", 3, "4");
  c.MPAGCOMP = std::max({c.MPAGCOMP, c.lists.F_CONTAELE(who, "F3", 3, "3"),
                         c.lists.F_CONTAELE(who, "F3", 3, "8"), gains4, f4_3, f4_4});
  const bool first = c.MPAGACTU == 1;
  if (section[25] > 0) {
    // Filters "3" and "8" take the name from characters 1 to 11 and from 12 on.
    if (!F_VIS_F3(c, "3", 11, 12)) return;
  } else {
    c.Skip(18);
  }
  if (section[41] > 0) {
    if (!F_VIS_F3(c, "8", 11, 12)) return;
  } else {
    c.Skip(18);
  }
  if (section[21] > 0 && c.MPAGACTU <= gains4) {
    c.lists.F_IMPRLIN(who, "F3", 2, "4", c.MPAGACTU);
    const shell::ElementBuffers& b = c.lists.buffers();
    // Only positions 1 and 2 and the summary element are added, since this list holds two a sheet.
    auto sum2 = [&b](int f) { return b.E(1, f) + b.E(2, f) + b.E(6, f); };
    // A position counts as named when any of its first 11 characters is not blank. An unnamed
    // position shows no dates.
    auto named = [&b](int p) {
      return b.Text(p, 1, 11).find_first_not_of(' ') != std::string::npos;
    };
    auto date = [&](int p, int f) -> shell::VisuValue {
      if (!named(p)) return std::string();
      // The field holds a day offset counted from MRENPERINI plus one. For example, offset 0 gives
      // the day after MRENPERINI, and offset 30 gives 31 days after it.
      const int64_t day = c.p.run().MRENPERINI.DayNumber() + 1 + b.E(p, f).IntegerPart();
      return shell::FormatDate(Date::FromDayNumber(day), c.p.screen.four_digit_years());
    };
    c.Line();
    c.Line();
    Owners(c, 2);
    Texts(c, 2, 1, 11);
    Texts(c, 2, 12, 11);
    Row(c, 2, [&b](int p) {
      // Field 27 is shown only when character 31 is '1' or '3'.
      const char kind = b.Text(p, 31, 1)[0];
      return kind == '1' || kind == '3' ? shell::VisuValue(Digit(b.E(p, 27))) : std::string();
    });
    Row(c, 2, [&b](int p) { return std::string(b.Text(p, 32, 1) == "+" ? "APLAZADO" : ""); });
    Row(c, 2, [&](int p) { return date(p, 18); });
    Row(c, 2, [&](int p) { return date(p, 17); });
    for (int f : {1, 25, 26, 2, 3, 4, 5}) Field(c, 2, f);
    if (first) c.Also(67, sum2(5));
    if (c.Wait()) return;
    // With the nine lines above, the seven fields and these thirteen, the closing blank makes the
    // 30 lines of Skip(30).
    for (int f : {6, 7, 8, 9, 16, 10, 11, 20, 12, 24, 13, 14, 15}) Field(c, 2, f);
    if (first) c.Also(67, sum2(15));
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(30);
  }
  if (section[23] > 0) {
    c.Line();
    // Each sub-list shows only up to its own sheet count. Past that count it skips its lines: 5
    // for "F4"/"3" and 7 for "F4"/"4". With the leading blank line this gives the 13 of Skip(13).
    if (c.MPAGACTU <= f4_3) {
      c.lists.F_IMPRLIN(who, "F4", 3, "3", c.MPAGACTU);
      c.Line();
      Owners(c, 3);
      Texts(c, 3, 1, 11);
      Texts(c, 3, 12, 11);
      Field(c, 3, 2);
      // The buffers are read again because F_IMPRLIN has just reloaded them for this sheet.
      if (first) c.Also(67, Sum(c.lists.buffers(), 2));
    } else {
      c.Skip(5);
    }
    if (c.MPAGACTU <= f4_4) {
      c.lists.F_IMPRLIN(who, "F4", 3, "4", c.MPAGACTU);
      c.Line();
      c.Line();
      Owners(c, 3);
      Texts(c, 3, 1, 11);
      Texts(c, 3, 12, 11);
      Field(c, 3, 3);
      if (first) c.Also(67, Sum(c.lists.buffers(), 3));
      c.Line();
    } else {
      c.Skip(7);
    }
    if (c.Wait()) return;
  } else {
    c.Skip(13);
  }
}

}  // namespace tribolex::view
