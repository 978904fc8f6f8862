/*
 * Compares a declarant's income-tax and wealth figures of last year with this year's. ENTESTAD
 * opens last year's table and loads the family's current records, then loops. In each pass the
 * declarant prompt (where "+" switches between screen and printer) picks a declarant, and Figures
 * liquidates both years against the same family records into YearFigures. F_VISESTAD then writes
 * each line as a label, two values, their shares and the change through Visu, taking labels from
 * the "ES" block of the texts table. Printer output goes through ReportOutput, while on screen
 * NextScreenPage pauses between pages. A "-" or blank answer ends the loop and closes slot 6.
 */
#include "finish/entestad.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "calc/family_data.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "shell/declarant_select.h"
#include "shell/family_select.h"
#include "shell/program.h"
#include "shell/report_output.h"
#include "shell/scoped_key.h"
#include "shell/windows.h"
#include "store/index_spec.h"

namespace tribolex::finish {
namespace {

using platform::cp850_literals::operator""_cp850;

// Last year's table stays open in this slot from OpenPreviousYear until the end of ENTESTAD.
constexpr int kPreviousSlot = 6;
// The labels' part written before the first value in the text file.
constexpr shell::LabelPiece kLabelPiece{1, 38};

// A percentage for the statistic columns: rounded to a whole number, 4
// wide; blank when zero or when there is no base.
std::string Percent(Decimal part, Decimal whole) {
  if (whole.IsZero()) return std::string();
  // Example: part 1234 of whole 5000 gives 24.68, which rounds to 25 and is shown as "  25". A
  // share of 0.4 rounds to 0 and is shown blank.
  const int64_t rounded =
      (part * Decimal::FromInt(100) / whole).RoundHalfAwayFromZero(0).IntegerPart();
  if (rounded == 0) return std::string();
  char text[32];
  // Four columns wide; values over 9999 take more.
  std::snprintf(text, sizeof text, "%4lld", static_cast<long long>(rounded));
  return text;
}

// One line: the next label with both years, their shares and the change.
void Line(shell::Visu& visu, Decimal before, Decimal before_total, Decimal now, Decimal now_total) {
  // The change column takes the previous value as its base, so a zero previous value leaves it
  // blank. For example, 200 before and 250 now shows 25.
  visu.F_VISU(1, 1, 39, before, kLabelPiece);
  visu.F_VISU(0, 0, 51, Percent(before, before_total));
  visu.F_VISU(0, 0, 58, now);
  visu.F_VISU(0, 0, 70, Percent(now, now_total));
  visu.F_VISU(0, 0, 75, Percent(now - before, before));
}

// The income base of every share is slot 33 plus slot 35, both after AdjustForStatistic.
Decimal IncomeTotal(const YearFigures& y) { return y.A_LIQUI[33] + y.A_LIQUI[35]; }

// Slots 1 to 22 make the assets; slot 23 is taken off separately in F_VISESTAD to give the base.
Decimal Assets(const YearFigures& y) {
  Decimal total;
  for (int slot = 1; slot <= 22; ++slot) total += y.A_LIQUIPAT[slot];
  return total;
}

}  // namespace

// The order matters: slot 28 uses the new 27, and slot 33 uses the new 28 and the raised 30.
// Example: 25 = 1000 and 91, 92, 94 = 200, 50, 30 give 27 = 220 and 28 = 1220. Then 30 = 100 plus
// 148, 31, 149 = 10, 5, 5 gives 120, and with 32 = 20, slot 33 = 1080.
void AdjustForStatistic(calc::OneBased<Decimal, 226>& s) {
  s[6] -= s[7];
  s[27] = s[91] + s[92] - s[94];
  s[28] = s[25] + s[27];
  s[30] += s[148] + s[31] + s[149];
  s[33] = s[28] - s[30] - s[32];
  s[35] = s[93] - s[95];
}

void F_VISESTAD(shell::Visu& visu, shell::LabelSource& labels, const YearFigures& previous,
                const YearFigures& current, const std::function<bool()>& next_page) {
  visu.F_VISU(1, 1, 1, Decimal());
  // The label just written is kept so that every later screen page can start with it.
  const std::string heading = labels.Current();
  // On screen each page starts with the heading.
  auto new_page = [&] {
    // When printing, no pause is made here and the listing goes on.
    if (!visu.on_screen()) return true;
    if (!next_page()) return false;
    visu.F_VISU(0, 1, 1, heading);
    return true;
  };

  const Decimal before_total = IncomeTotal(previous);
  const Decimal now_total = IncomeTotal(current);
  auto income = [&](int slot) {
    Line(visu, previous.A_LIQUI[slot], before_total, current.A_LIQUI[slot], now_total);
  };
  // The slots follow the order of the labels in the block, not numeric order.
  for (int slot : {6, 13, 8, 9, 15, 17, 18, 20, 22, 23, 120, 111, 114, 25, 27, 28}) income(slot);
  if (!new_page()) return;
  if (visu.on_screen()) {
    labels.Skip(-1);  // the line of slot 28 heads the next page
    income(28);
  }
  for (int slot : {30, 32, 33, 35}) income(slot);
  // The total line shows 100 in both share columns, followed by the change of the totals.
  Line(visu, before_total, before_total, now_total, now_total);

  if (!new_page()) return;
  const Decimal before_assets = Assets(previous);
  const Decimal now_assets = Assets(current);
  auto wealth = [&](int slot) {
    Line(visu, previous.A_LIQUIPAT[slot], before_assets, current.A_LIQUIPAT[slot], now_assets);
  };
  for (int slot = 1; slot <= 18; ++slot) wealth(slot);
  if (!new_page()) return;
  for (int slot = 19; slot <= 22; ++slot) wealth(slot);
  // The base is the assets less slot 23. For example, assets 500 and slot 23 = 100 give a base of
  // 400, and the assets line then shows a share of 125.
  const Decimal before_base = before_assets - previous.A_LIQUIPAT[23];
  const Decimal now_base = now_assets - current.A_LIQUIPAT[23];
  Line(visu, before_assets, before_base, now_assets, now_base);
  wealth(23);
  Line(visu, before_base, before_base, now_base, now_base);
}

std::filesystem::path PreviousYearTable(shell::Program& p) {
  std::string folder = p.settings().MMEMDIRANT;
  // Trailing spaces are dropped; a setting of only spaces becomes empty, because npos + 1 wraps to
  // 0.
  folder.erase(folder.find_last_not_of(' ') + 1);
  return p.roots.Resolve("\\" + folder + "\\") / "RENTA16.DBF";
}

namespace {

// Opens last year's table in slot 6 with its indexes; false when missing or
// unreadable.
bool OpenPreviousYear(shell::Program& p) {
  const std::filesystem::path table = PreviousYearTable(p);
  std::error_code ec;
  // A missing table returns false before any work area is touched.
  if (!std::filesystem::exists(table, ec)) return false;
  const char* keys[][2] = {{"RENTA16.NDX", "str(RENTANUM,3)+str(DECLANUM,1)+APARTADO"},
                           {"IMPRE16.NDX", "str(RENTANUM,3)+APARTADO+str(DECLANUM,1)"},
                           {"PATRI16.NDX", "str(RENTANUM,3)+str(DECLANUM,1)+CLAVE"}};
  std::vector<store::IndexFile> indexes;
  for (const auto& [file, key] : keys) {
    auto key_def = store::IndexSpec::Parse(key);
    // A key expression that fails to parse also returns false before the table is opened.
    if (!key_def.ok()) return false;
    indexes.push_back({file, *key_def});
  }
  const int current = p.areas.current_slot();
  const bool opened = p.areas.Use(kPreviousSlot, table, "RENTA16", indexes).ok();
  (void)p.areas.TakeNotices();
  // The caller's selected area is put back whether or not the table opened.
  p.areas.Select(current);
  return opened;
}

// The elements of `family` in an open declaration table, in its key order.
std::vector<store::Record> FamilyElements(store::Area& renta, int family) {
  std::vector<store::Record> out;
  // Order 1 is RENTA16.NDX, the first index OpenPreviousYear attaches, whose key begins with the
  // family number.
  renta.SetOrder(1);
  const Decimal number = Decimal::FromInt(family);
  for (renta.Seek(calc::FamilyKey(family));
       !renta.Eof() && renta.Get().GetNumber("RENTANUM") == number; renta.Skip()) {
    out.push_back(renta.Get());
  }
  renta.ClearError();
  return out;
}

// The accumulation of declarant `d` over `elements` with the family's own
// records: the income slots as F_VISESTAD adjusts them and the wealth
// slots of its wealth liquidation.
YearFigures Figures(const std::vector<store::Record>& lista, std::vector<store::Record> elements,
                    char d, calc::Liquidation& liq) {
  // Both years are liquidated with this year's family records; only the elements differ.
  calc::FamilyData data(lista, std::move(elements));
  calc::ReturnScope scope{std::string(1, d), 1, 1, std::string(1, d)};
  calc::LiquidateBases(scope, data, liq);
  YearFigures y;
  // `liq` is the shared p.liquidation, which each call overwrites, so its slots are copied before
  // the next call.
  y.A_LIQUI = liq.A_LIQUI;
  AdjustForStatistic(y.A_LIQUI);
  calc::WealthLiquidation wealth;
  calc::LiquidateWealth(d, data, wealth);
  y.A_LIQUIPAT = wealth.A_LIQUIPAT;
  return y;
}

void ShowMode(shell::Program& p) {
  // MOPCION "2" means the screen and "3" means the printer.
  const bool screen = p.run().MOPCION == "2";
  shell::MenuBackground(p, screen ? " 1.7.- VISUALIZAR ESTADISTICA POR PANTALLA "
                                  : " 1.7.- VISUALIZAR ESTADISTICA POR IMPRESORA ");
  shell::ShowFamilyLine(p.screen);
  p.run().MMENSAJE = screen ? "/ [+ ] Por Impresora" : "/ [+ ] Por Pantalla ";
}

// The screen's page break: a key goes on, End stops.
bool NextScreenPage(shell::Program& p) {
  p.screen.ClearMessage();
  p.screen.Say(shell::kMessageRow, shell::kMessageCol,
               "VISUALIZANDO ESTADISTICA  / [Fin] Finaliza");
  // Only End stops the listing; any other key clears rows 3 to 21 and sets MLIN to 2, so the next
  // page starts below the heading row.
  if (p.screen.ReadKey() == platform::key::kEnd) return false;
  p.screen.Blank(3, 1, 21, 78);
  p.run().MLIN = 2;
  return true;
}

}  // namespace

void ENTESTAD(shell::Program& p) {
  shell::RunState& run = p.run();
  shell::Screen& s = p.screen;
  const bool previous_year = OpenPreviousYear(p);
  p.liquidation.MCLADEC = "S";
  p.liquidation.MOBLDEC = "-";
  // A leading "0" is dropped, so "012" becomes "12".
  run.MMENUVAL = run.MMENUDECLA.starts_with('0') ? run.MMENUDECLA.substr(1) : run.MMENUDECLA;
  run.MOPCION = "2";

  Result<calc::StoredFamily> family =
      calc::LoadFamily(p.areas.Select(shell::kSlotLista).table(),
                       p.areas.Select(shell::kSlotRenta).table(), run.MNUMERO);
  const std::vector<store::Record> lista =
      family.ok() ? family->data.lista() : std::vector<store::Record>();
  std::vector<store::Record> previous_elements;
  if (previous_year) {
    previous_elements = FamilyElements(p.areas.Select(kPreviousSlot), run.MNUMERO);
  }
  std::vector<store::Record> current_elements;
  if (family.ok()) {
    // The elements are gathered declarant by declarant, from 0 to 9.
    for (int d = 0; d <= 9; ++d) {
      const auto& e = family->data.Elements(d);
      current_elements.insert(current_elements.end(), e.begin(), e.end());
    }
  }

  for (;;) {
    ShowMode(p);
    // The screen is saved again after each switch, so the saved copy always shows the current
    // mode's title.
    run.MPANTAENTR = s.console().Save(2, 0, 24, 79);
    if (!previous_year) {
      shell::ShowFailure(s, "SIN DATOS DE 2016: EL AÑO ANTERIOR CUENTA COMO CERO"_cp850);
    }
    // A blank start value means that leaving the prompt without a choice ends the loop at the next
    // test.
    run.MDECLAR = " ";
    {
      // "+" switches between the screen and the printer.
      shell::ScopedKey plus(s, '+', [&p](shell::Screen& sc, shell::Field&, int) {
        p.run().MOPCION = p.run().MOPCION == "2" ? "3" : "2";
        sc.Beep();
        const bool screen = p.run().MOPCION == "2";
        sc.Blank(3, 1, 3, 78);
        shell::F_CENTRA(sc, 3, 1, 78,
                        screen ? " 1.7.- VISUALIZAR ESTADISTICA POR PANTALLA "
                               : " 1.7.- VISUALIZAR ESTADISTICA POR IMPRESORA ");
        p.run().MMENSAJE = screen ? "/ [+ ] Por Impresora" : "/ [+ ] Por Pantalla ";
        sc.Say(shell::kMessageRow, 45, p.run().MMENSAJE);
        p.run().MPANTAENTR = sc.console().Save(2, 0, 24, 79);
      });
      shell::F_DECLARAN(s, p.areas, "xx");
    }
    if (run.MDECLAR == "-" || run.MDECLAR == " ") break;
    const char d = run.MDECLAR[0];
    std::unique_ptr<shell::ReportOutput> out;
    if (run.MOPCION == "3") {
      out = shell::ReportOutput::Open(p, "ESTADIS.TXT");
      // When the output cannot be opened, the mode goes back to the screen and the prompt is shown
      // again.
      if (!out) {
        run.MOPCION = "2";
        continue;
      }
    }
    s.ClearMessage();
    s.Say(shell::kMessageRow, shell::kMessageCol, "CALCULANDO . . .");
    const YearFigures before =
        previous_year ? Figures(lista, previous_elements, d, p.liquidation) : YearFigures();
    const YearFigures now = Figures(lista, current_elements, d, p.liquidation);

    store::Area& texto = p.areas.Select(shell::kSlotTexto);
    texto.SetOrder(1);
    shell::TextTableLabels labels(texto);
    // Positioning one record before "ES" makes the first F_VISU that advances land on the first
    // statistic label.
    labels.PositionBefore("ES");
    shell::Visu visu(s, labels, out ? &out->page() : nullptr);
    s.ClearMessage();
    if (run.MOPCION == "2") {
      s.Blank(3, 1, 21, 78);
      s.Say(shell::kMessageRow, shell::kMessageCol, "VISUALIZANDO ESTADISTICA  / [Fin] Finaliza");
      run.MLIN = 2;
    } else {
      s.Say(shell::kMessageRow, shell::kMessageCol, "IMPRIMIENDO ESTADISTICA");
      run.MLIN = -1;  // the heading on the sheet's first row
      store::Area& families = p.areas.Select(shell::kSlotLista);
      families.GoTo(run.MREGISLIS);
      std::string name = run.MNOMBRE;
      // The last record whose DECLANUM equals the chosen digit gives the name; if none matches,
      // MNOMBRE is kept.
      for (const store::Record& r : lista) {
        if (shell::IntField(r, "DECLANUM") == d - '0') name = r.GetText("DECLANOM");
      }
      visu.F_VISU(0, 1, 1,
                  "ESTADISTICA DE : " + Str(run.MNUMERO, 3) + "/ " + d + ".- " +
                      shell::DeclarantLabel(families.Get(), d) + " " + name);
      visu.F_VISU(0, 1, 1, std::string());
    }
    F_VISESTAD(visu, labels, before, now, [&p] { return NextScreenPage(p); });
    if (out) {
      (void)out->Close(!out->to_text_file());
    } else {
      // The last screen page stays shown until a key is pressed; End has no further effect here.
      NextScreenPage(p);
    }
    p.areas.Select(shell::kSlotLista);
  }
  run.MMENSAJE.clear();
  // Slot 6 is closed even when opening it failed.
  p.areas.Close(kPreviousSlot);
  p.areas.Select(shell::kSlotLista);
  s.ClearMessage();
}

}  // namespace tribolex::finish
