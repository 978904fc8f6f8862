/*
 * Edits or totals the elements of three sections chosen by e.MAPARTADO: "OD", "DC", and any other
 * code handled as "DA". In summing mode, DATOSOD adds up the section and draws totals in that
 * section's layout. Otherwise it loops once per element. Each pass splits MTEXTO into sub-fields,
 * builds the section's form, runs it as one group, closes the key window if it is open, and asks
 * F_FINALELE whether to stop. Field lambdas capture the Date variables and the KeyWindow by
 * reference, so these live in DATOSOD across passes; Sub() grows A_TEXTOELE on demand.
 */
#include "entry/datosod.h"

#include <algorithm>
#include <string>

#include "entry/deduction_rules.h"
#include "entry/element_fields.h"
#include "entry/nif.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/picture.h"
#include "shell/windows.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
using shell::Screen;

namespace {

constexpr const char* kAmount = "9999,999.99";
// Sixteen keys, one per line of the window drawn by F_WHENCOMP.
constexpr const char* kComplementaryKeys = "0123456789ABCDEF";

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

int CommunityOf(IncomeEntry& e) {
  // When MDECLAR is "2", the MCONYUCOM value is used instead of MCOMUNIDAD.
  const shell::RunState& r = e.run();
  return r.MDECLAR == "2" ? r.MCONYUCOM : r.MCOMUNIDAD;
}

std::string& Sub(IncomeEntry& e, size_t n) {  // 1-based
  // Example: with two sub-fields, Sub(e, 4) adds two empty strings and returns the fourth.
  if (e.A_TEXTOELE.size() < n) e.A_TEXTOELE.resize(n);
  return e.A_TEXTOELE[n - 1];
}

shell::Condition Help(IncomeEntry& e, int mode, std::string text) {
  return [&e, mode, text] { return shell::F_WHEN(e.s(), mode, text); };
}

// A text sub-field with the NIF check over the `width` characters shown
// (sub-field 4 of "DA" is wider than the NIF it holds in Valencia).
void AddNif(IncomeEntry& e, size_t sub, int col, int width, const char* picture, std::string help) {
  // The check runs on a copy padded to the shown width. The result is written back no shorter than
  // the text stored before, so a wider stored sub-field keeps its tail.
  shell::F_GET(e.s(), 5, col, SubFieldOf(e, sub - 1, width), picture, Help(e, 1, help),
               [&e, sub, width] {
                 std::string& field = Sub(e, sub);
                 const size_t stored = field.size();
                 std::string nif = PadTo(field, width);
                 const bool ok = F_NIF(nif);
                 field = PadTo(nif, static_cast<int>(std::max(stored, nif.size())));
                 return ok;
               });
}

void AddText(IncomeEntry& e, size_t sub, int row, int col, int width, const char* picture,
             std::string help) {
  // No validation: the text is stored as typed.
  shell::F_GET(e.s(), row, col, SubFieldOf(e, sub - 1, width), picture, Help(e, 1, help), {});
}

// A one-character code valid only with one of `valid`.
void AddCode(IncomeEntry& e, size_t sub, int row, int col, const char* picture, std::string help,
             std::string valid) {
  shell::F_GET(e.s(), row, col, SubFieldOf(e, sub - 1, 1), picture, Help(e, 1, help),
               [&e, sub, valid] { return valid.find(Sub(e, sub)[0]) != std::string::npos; });
}

void AddDescription(IncomeEntry& e, int col, int width, std::string help) {
  // The description always sits on row 5; its validation goes through F_ELIMINA(0), the path the
  // help text gives for cancelling with a blank.
  shell::F_GET(e.s(), 5, col, SubFieldOf(e, 0, width), "@!", Help(e, 1, help),
               [&e] { return e.F_ELIMINA(0); });
}

// --- "OD" -------------------------------------------------------------------

void ShowStateDeductions(IncomeEntry& e, const Amounts& a) {
  // Each deduction goes in column 67 of its StateLine's row; the same routine serves one element
  // or A_SUM.
  for (const StateLine& l : StateLines()) e.s().Say(l.row, 67, Money(AmountAt(a, l.deduction)));
}

// The help text for a base entry number; bases with no limit shown get an empty help.
const char* BaseHelp(int base) {
  switch (base) {
    case 1:
      return ". Máximo 12.080,00";
    case 2:
      return ". Máxim. 9.040,00";
    case 3:
    case 4:
      return ". Máximo conjunto 9.040,00";
    case 5:
      return ". Máximo 50.000,00";
    case 6:
      return ". Límites B.Imp.<24.107,20 : 9.040,00 ";
    default:
      return "";
  }
}

void AddGiftRate(IncomeEntry& e, int k, int row, const char* help, bool (*valid)(Decimal)) {
  // The rate must pass its own rule before F_OD recomputes the deductions; a refused rate leaves
  // them unchanged.
  shell::F_GET(e.s(), row, 41, AmountOf(e, k), "99.9", Help(e, 1, platform::Utf8ToCp850(help)),
               [&e, k, valid] { return valid(AmountAt(e.A_ELEMENTO, k)) && F_OD(e); });
}

void StateForm(IncomeEntry& e, Date& date) {
  Screen& s = e.s();
  AddDescription(e, 16, 12, "En blanco anula/Descripción/Extranjero NI"_cp850);
  AddCode(e, 6, 5, 50, "#", "[1] Préstamo/[3] Ref.Catastral"_cp850, " 13");
  AddText(e, 4, 5, 58, 20, "@!", "Código de la Cuenta/Refer.Catastral"_cp850);
  // An unparsable stored date becomes Date(); F_VALFECHA writes the edited date back into
  // sub-field 2.
  date = shell::ParseDate(Sub(e, 2)).value_or(Date());
  shell::F_GET(s, 6, 16, date, "", Help(e, 1, "Viv.Habitual: Fecha Adquis./Obras/Depósito."_cp850),
               [&e, &date] { return F_VALFECHA(e, date); });
  shell::F_GET(s, 6, 30, SubFieldOf(e, 2, 10), "@!",
               Help(e, 1, "N.I.F. del Promotor/Constructor/Arrendador/Empresa"),
               [&e] { return F_NIF(Sub(e, 3)); });
  shell::F_GET(s, 6, 49, AmountOf(e, 30), kAmount,
               Help(e, 4, ". Importe pagado al Promotor/Constructor/Arrendador"), {});
  shell::F_GET(s, 6, 68, AmountOf(e, 29), "999.99",
               Help(e, 4, ". Porcentaje: Préstamo invertido/Participación deducción"_cp850), {});
  for (const StateLine& l : StateLines()) {
    // Bases 12 and 13 are each preceded by their gift rate (entries 27 and 28, rows 20 and 21).
    if (l.base == 12) {
      AddGiftRate(e, 27, 20, ". Tipo aplicable>150: 35.0/40.0->Reiteración de donaciones ",
                  ValidFirstGiftRate);
    } else if (l.base == 13) {
      AddGiftRate(e, 28, 21, ". Tipo aplicable>150: 30.0/35.0->Reiteración de donaciones ",
                  ValidSecondGiftRate);
    }
    // Every base is read at column 51, and every change re-runs F_OD.
    shell::F_GET(s, l.row, 51, AmountOf(e, l.base), kAmount,
                 Help(e, 4, platform::Utf8ToCp850(BaseHelp(l.base))), [&e] { return F_OD(e); });
  }
  // Draws the stored deductions before any field is edited.
  ShowStateDeductions(e, e.A_ELEMENTO);
}

void StateTotals(IncomeEntry& e) {
  // The bases are summed into column 51 and the deductions into column 67, as on the form.
  for (const StateLine& l : StateLines()) e.s().Say(l.row, 51, Money(AmountAt(e.A_SUM, l.base)));
  ShowStateDeductions(e, e.A_SUM);
}

// --- "DC" -------------------------------------------------------------------

// The amounts of "DC" in the order of the form: row, left entry (0 none) at
// column 36, right entry at column 67.
struct ComplementaryRow {
  // A left of 0 means the row has only a right entry, as on rows 11 and 15..18.
  int row, left, right;
};
constexpr ComplementaryRow kComplementaryRows[] = {
    {7, 1, 2},    {8, 3, 4},    {9, 24, 25}, {10, 30, 19}, {11, 0, 6},  {12, 7, 8},
    {13, 20, 21}, {14, 22, 23}, {15, 0, 9},  {16, 0, 15},  {17, 0, 13}, {18, 0, 14},
};

// The key window, open while the key is edited.
struct KeyWindow {
  // The flag keeps the window from being opened again each time the key field is re-entered; Close
  // does nothing when it is already shut.
  bool open = false;
  void Close(Screen& s) {
    if (open) shell::F_CIERCUAD(s);
    open = false;
  }
};

void ComplementaryForm(IncomeEntry& e, KeyWindow& window) {
  Screen& s = e.s();
  AddDescription(e, 18, 30, "En blanco anula");
  // A single digit: the number of operations.
  shell::F_GET(s, 5, 76, SubFieldOf(e, 1, 1), "9",
               Help(e, 1, "Nº Operaciones Rég.Especial fusión entidades no residentes"_cp850), {});
  AddCode(e, 3, 6, 36, "#", "[+] Pérdida deducciones D.A.45.2a y .3 Viv.Habit."_cp850, " +");
  for (const ComplementaryRow& r : kComplementaryRows) {
    if (r.left != 0) shell::F_GET(s, r.row, 36, AmountOf(e, r.left), kAmount, Help(e, 4, ""), {});
    shell::F_GET(s, r.row, 67, AmountOf(e, r.right), kAmount, Help(e, 4, ""), {});
  }
  shell::F_GET(
      s, 20, 34, SubFieldOf(e, 3, 1), "!",
      [&e, &window] {
        // F_WHENCOMP always returns true, so the first visit marks the window open.
        if (!window.open) window.open = F_WHENCOMP(e);
        return shell::F_WHEN(e.s(), 1, "Claves de Complementaria");
      },
      [&e, &window] {
        const char key = Sub(e, 4)[0];
        // A blank or unknown key is refused with no message, and the window stays open.
        if (key == ' ' || std::string(kComplementaryKeys).find(key) == std::string::npos) {
          return false;
        }
        // Closed only on an accepted key; DATOSOD closes it again after the form in case the group
        // ended with it open.
        window.Close(e.s());
        return true;
      });
  shell::F_GET(s, 20, 67, AmountOf(e, 26), kAmount, Help(e, 4, ""), {});
  shell::F_GET(s, 21, 55, SubFieldOf(e, 4, 13), "#############",
               Help(e, 1, "Núm.Justificante si Rectificación Autoliquidación"_cp850), {});
}

void ComplementaryTotals(IncomeEntry& e) {
  for (const ComplementaryRow& r : kComplementaryRows) {
    if (r.left != 0) e.s().Say(r.row, 36, Money(AmountAt(e.A_SUM, r.left)));
    e.s().Say(r.row, 67, Money(AmountAt(e.A_SUM, r.right)));
  }
  e.s().Say(20, 67, Money(AmountAt(e.A_SUM, 26)));
}

// --- "DA" -------------------------------------------------------------------

void ShowRegionalSum(IncomeEntry& e, const Amounts& a, int n) {
  // Nothing is drawn for 0 lines or 15 and more. Example: n = 5 puts the label at row 12, column
  // 56, and the sum at row 12, column 67.
  if (n == 0 || n >= 15) return;
  e.s().Say(n + 7, 56, "SUMA [568]");
  e.s().Say(n + 7, 67, Money(RegionalSum(a, n)));
}

void RegionalTextFields(IncomeEntry& e, int community, Date& visa, Date& registration) {
  Screen& s = e.s();
  AddDescription(e, 18, 20, "En blanco anula /NIF extranjero /Descripción"_cp850);
  // Communities 1..12 and 17 get the NIF of the landlord in sub-field 2; the switch below then
  // adds each community's own sub-field.
  if ((community >= 1 && community <= 12) || community == 17) {
    AddNif(e, 2, 40, 10, "@!", "N.I.F. del arrendador");
  }
  switch (community) {
    case 1:
      AddText(e, 4, 5, 52, 20, "@!", "Código Cuenta de Cotización"_cp850);
      break;
    case 5:
      AddText(e, 4, 5, 52, 20, "@!", "Referencia Catastral");
      break;
    case 6:
      AddNif(e, 3, 51, 10, "@!", "N.I.F. constructor");
      break;
    case 8: {
      AddNif(e, 3, 51, 10, "@!", "N.I.F. de otras deducciones");
      const std::string& dates = Sub(e, 4);
      // The first 8 characters hold the visa date; the registration date is read only when at
      // least 16 are stored.
      visa = shell::ParseDate(dates.substr(0, 8)).value_or(Date());
      registration =
          shell::ParseDate(dates.size() >= 16 ? dates.substr(8, 8) : "").value_or(Date());
      // Both date fields share one store, so editing either rewrites both dates in sub-field 4.
      auto store = [&e, &visa, &registration] { return F_VALFECDA(e, visa, registration); };
      shell::F_GET(s, 5, 62, visa, "", Help(e, 1, "Viv.Habitual: Fecha Visado"), store);
      shell::F_GET(s, 5, 71, registration, "", Help(e, 1, "Autoempleo: Fecha Alta"), store);
      break;
    }
    case 11:
      AddText(e, 4, 5, 52, 20, "@!", "Código O.V.Industria"_cp850);
      break;
    case 16:
      AddText(e, 3, 5, 52, 10, "!!!!!", "Código del Municipio vivienda"_cp850);
      break;
    case 17:
      AddNif(e, 3, 52, 10, "@!", "N.I.F. del arrendador por desplazamiento");
      AddNif(e, 4, 64, 10, "!!!!!!!!!!", "N.I.F. del constructor");
      break;
    default:
      break;
  }
}

void RegionalEntryForm(IncomeEntry& e, Date& visa, Date& registration) {
  Screen& s = e.s();
  const int community = CommunityOf(e);
  RegionalTextFields(e, community, visa, registration);
  // The community decides whether the rent amounts 29 and 30 appear, how many lines there are, and
  // where each amount goes.
  const RegionalForm form = RegionalFormOf(community);
  if (form.rents) {
    shell::F_GET(s, 6, 36, AmountOf(e, 29), kAmount,
                 Help(e, 4, ". Cantidades satisfechas al arrendador"), {});
    shell::F_GET(s, 6, 49, AmountOf(e, 30), kAmount,
                 Help(e, 4, ". Arrendamientos con derecho a deducción"_cp850), {});
  }
  const int n = form.lines;
  for (const AmountPlace& p : form.places) {
    // n is captured by value, so each amount redraws the sum for this community's line count.
    shell::F_GET(s, p.row, p.col, AmountOf(e, p.k), kAmount, Help(e, 4, ""),
                 [&e, n] { return F_DA(e, n); });
  }
  ShowRegionalSum(e, e.A_ELEMENTO, n);
}

// --- The procedure ----------------------------------------------------------

std::span<const TextField> LayoutOf(std::string_view code) {
  if (code == "OD") return kStateDeductionLayout;
  if (code == "DC") return kComplementaryLayout;
  // Any section other than "OD" and "DC" is split as "DA".
  return kRegionalLayout;
}

void ShowTotals(IncomeEntry& e) {
  e.s().Blank(5, 11, 5, 78);
  e.ShowTotalsLabel(5, 11);
  if (e.MAPARTADO == "OD") {
    StateTotals(e);
  } else if (e.MAPARTADO == "DC") {
    ComplementaryTotals(e);
  } else {
    F_DASUM(e);
  }
}

}  // namespace

bool F_OD(IncomeEntry& e) {
  // The deductions are recomputed into A_ELEMENTO from the bases and rates before they are shown.
  StateDeductionsOf(e.A_ELEMENTO);
  ShowStateDeductions(e, e.A_ELEMENTO);
  return true;
}

bool F_VALFECHA(IncomeEntry& e, Date date) {
  // The date is formatted and padded to the 8 characters that StateForm parses back.
  Sub(e, 2) = PadTo(shell::FormatDate(date, false), 8);
  return true;
}

bool F_VALFECDA(IncomeEntry& e, Date visa, Date registration) {
  // Two 8-character dates in a 20-character sub-field, laid out as the parsing in
  // RegionalTextFields expects.
  Sub(e, 4) = PadTo(shell::FormatDate(visa, false) + shell::FormatDate(registration, false), 20);
  return true;
}

bool F_WHENCOMP(IncomeEntry& e) {
  static constexpr const char* kKeys[] = {
      "[0] Solicitud de rectificación",  "[1] Por atrasos de trabajo",
      "[2] Devolución cláusula suelo",   "[3] Pérdida condición contribu.",
      "[4] Traslado resid.rentas ptes.", "[5] Traslado resid.gananc.ptes.",
      "[6] Traslado resid.UE socios",    "[7] No efecto cambio C.Autónoma",
      "[8] Disposición antic.prev.soc.", "[9] Disposición patrim.protegi.",
      "[A] Incumpli.reinver.viv.habi.",  "[B] Incumpli.reinver.r.vitali.",
      "[C] Incumpli.accio.trabajadores", "[D] Pérdida exención despido",
      "[E] Adquis.valo.pérdida patrim.", "[F] Otros supuestos complemen.",
  };
  Screen& s = e.s();
  // Sixteen keys between the title box and the message box at its foot.
  shell::F_ABRECUAD(s, 3, 46, 24, 79, " CLAVES DE COMPLEMENTARIA ");
  // The keys fill rows 6..21.
  int row = 6;
  for (const char* line : kKeys) s.Say(row++, 47, platform::Utf8ToCp850(line));
  return true;
}

bool F_DA(IncomeEntry& e, int n) {
  ShowRegionalSum(e, e.A_ELEMENTO, n);
  return true;
}

void F_DASUM(IncomeEntry& e) {
  // The community is looked up again here, so the totals follow the same layout as the entry form.
  const RegionalForm form = RegionalFormOf(CommunityOf(e));
  if (form.rents) {
    e.s().Say(6, 36, Money(AmountAt(e.A_SUM, 29)));
    e.s().Say(6, 49, Money(AmountAt(e.A_SUM, 30)));
  }
  for (const AmountPlace& p : form.places) e.s().Say(p.row, p.col, Money(AmountAt(e.A_SUM, p.k)));
  ShowRegionalSum(e, e.A_SUM, form.lines);
}

void DATOSOD(IncomeEntry& e) {
  Screen& s = e.s();
  shell::RunState& run = e.run();
  // Summing mode: no fields are edited.
  if (run.MPASA == " ") {
    e.F_SUMAS(kDeductionAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kDeductionAmounts);
  // first holds the "OD" date or the "DA" visa date; second holds the "DA" registration date.
  Date first, second;
  KeyWindow window;
  for (;;) {
    // Splitting again on each pass means the sub-fields always come from the current element's
    // MTEXTO.
    e.A_TEXTOELE = SplitTexto(e.MTEXTO, LayoutOf(e.MAPARTADO));
    // The gift rates are normalized before the form shows them.
    if (e.MAPARTADO == "OD") NormalizeGiftRates(e.A_ELEMENTO);
    s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
    if (e.MAPARTADO == "OD") {
      StateForm(e, first);
    } else if (e.MAPARTADO == "DC") {
      ComplementaryForm(e, window);
    } else {
      RegionalEntryForm(e, first, second);
    }
    e.F_GRUPO();
    window.Close(s);
    // For "OD", the deductions are recomputed when MPASA is "+" or MELIMINA no longer holds "-".
    if (e.MAPARTADO == "OD" && (run.MPASA == "+" || e.MELIMINA != "-")) F_OD(e);
    // When F_FINALELE returns true, the entry screen saved in MPANTAENTR is restored and the loop
    // ends.
    if (e.F_FINALELE(10, kDeductionAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    // The next pass runs with MPASA set to "-".
    run.MPASA = "-";
  }
  // The totals are drawn after FollowTotals.
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
