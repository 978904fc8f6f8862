/*
 * Runs the entry of the gain and loss sections "F2" to "F5". DATOSH either sums every element and
 * shows the totals, or loops over the elements until F_FINALELE ends the loop. For each element it
 * splits the text into sub-fields, reads the section's form and hands the element on. Each form is
 * laid out from AmountPlace tables and read with F_GET, using pre-edit help and validation
 * callbacks, with F_GRUPO between groups of fields. For "F2" and "F3", the validation F_INCRE
 * recomputes the derived entries through ComputeNotFromTransfer or ComputeTransfer after each
 * field and redraws them. "F3" keeps its window and blank-date state in a TransferForm that lives
 * for one element.
 */
#include "entry/datosh.h"

#include <span>
#include <string>

#include "entry/amounts.h"
#include "entry/element_fields.h"
#include "entry/gain_rules.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/picture.h"
#include "shell/windows.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
using shell::Screen;

namespace {

constexpr const char* kAmount = "9999,999.99";
// The kind keys F_VARIBIEN accepts, one character each.
constexpr const char* kKinds = "0123456789D";

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

// --- Layouts ----------------------------------------------------------------

// "F2": the prize lines, the other-gain lines, and the amounts only typed.
constexpr AmountPlace kPrizes[] = {{11, 7, 39}, {12, 7, 67}, {13, 8, 27},
                                   {14, 8, 39}, {10, 8, 51}, {16, 9, 67}};
// Each place gives an entry, a row and a column, and the array order is the reading order, so
// entries need not ascend.
constexpr AmountPlace kOtherGains[] = {
    {18, 12, 39}, {19, 12, 67}, {20, 13, 27}, {21, 13, 39}, {22, 13, 51}};
// These places are passed to AddAmounts with computed false, so typing them triggers no
// recomputation.
constexpr AmountPlace kTypedGains[] = {{6, 16, 67}, {25, 17, 67}, {7, 18, 67},
                                       {8, 19, 67}, {9, 20, 67},  {17, 21, 67}};

// "F4": imputations of earlier years, then the grid of pending balances.
constexpr AmountPlace kImputations[] = {{2, 8, 67}, {3, 9, 67}, {7, 10, 67}};
// Entries 11 to 30 laid out in rows of up to four at columns 31, 43, 55 and 67; rows 15 and 18
// hold two each.
constexpr AmountPlace kBalances[] = {{11, 14, 31}, {12, 14, 43}, {13, 14, 55}, {14, 14, 67},
                                     {15, 15, 31}, {16, 15, 43}, {17, 17, 31}, {18, 17, 43},
                                     {19, 17, 55}, {20, 17, 67}, {21, 18, 31}, {22, 18, 43},
                                     {23, 20, 31}, {24, 20, 43}, {25, 20, 55}, {26, 20, 67},
                                     {27, 21, 31}, {28, 21, 43}, {29, 21, 55}, {30, 21, 67}};

// "F5": three blocks.
constexpr AmountPlace kFirstBlock[] = {
    {1, 8, 51}, {2, 9, 51}, {3, 10, 51}, {4, 11, 51}, {5, 12, 51}};
constexpr AmountPlace kSecondBlock[] = {
    {13, 8, 67}, {14, 9, 67}, {15, 10, 67}, {16, 11, 67}, {17, 12, 67}};
constexpr AmountPlace kThirdBlock[] = {{7, 15, 67},  {8, 16, 67},  {9, 17, 67},
                                       {10, 18, 67}, {11, 19, 67}, {12, 20, 67}};

// "F3": the sums of the totals screen.
constexpr AmountPlace kTransferSums[] = {{29, 7, 36},  {1, 9, 67},   {3, 10, 67},  {4, 11, 67},
                                         {5, 12, 67},  {6, 13, 67},  {7, 14, 36},  {16, 14, 67},
                                         {8, 15, 67},  {9, 16, 67},  {10, 17, 67}, {12, 18, 67},
                                         {13, 19, 67}, {14, 20, 67}, {15, 21, 67}};

// "F3": the gain fields, in the order they are read.
constexpr AmountPlace kGainFields[] = {{7, 14, 36},  {16, 14, 67}, {25, 15, 36}, {8, 15, 67},
                                       {26, 16, 36}, {9, 16, 67},  {11, 18, 36}, {12, 18, 67},
                                       {24, 19, 36}, {13, 19, 67}, {15, 21, 67}};

// Situations of a property (entry 27), as shown at (5, 70).
const char* SituationLabel(int situation) {
  switch (situation) {
    case 1:
      return "EN ESPAÑA";
    case 2:
      return "P.VAS/NAV";
    case 3:
      return "SIN REFER";
    case 4:
      return "EN EXTRAN";
  }
  // Any other value, such as the 0 kept for a kind that is not real estate, gives an empty label.
  return "";
}

Decimal At(const IncomeEntry& e, int k) { return AmountAt(e.A_ELEMENTO, k); }

std::string& Sub(IncomeEntry& e, size_t i) {  // 0-based
  // Pads the list with single blanks up to index i and turns an empty sub-field into one blank.
  // Callers can then read [0] or compare with " " without a size check; a list of two asked for
  // index 2 gains a third element " ".
  if (e.A_TEXTOELE.size() <= i) e.A_TEXTOELE.resize(i + 1, " ");
  if (e.A_TEXTOELE[i].empty()) e.A_TEXTOELE[i] = " ";
  return e.A_TEXTOELE[i];
}

// The asset kind is the first character of sub-field 1, a blank when nothing was typed.
char KindOf(IncomeEntry& e) { return Sub(e, 1)[0]; }

// True when the run passes "+" or MELIMINA is no longer the "-" that DATOSH sets. F_INCRE then
// redraws the results without recomputing from the typed amounts or refusing anything.
bool OnlyShowing(IncomeEntry& e) { return e.run().MPASA == "+" || e.MELIMINA != "-"; }

void SayAmounts(Screen& s, const Amounts& a, std::span<const AmountPlace> places) {
  for (const AmountPlace& p : places) s.Say(p.row, p.col, Money(AmountAt(a, p.k)));
}

// An amount with the calculator; `valid` may be empty.
void AddAmount(IncomeEntry& e, const AmountPlace& p, shell::Condition valid = {},
               std::string help = "") {
  Screen& s = e.s();
  shell::F_GET(
      s, p.row, p.col, AmountOf(e, p.k), kAmount, [&s, help] { return shell::F_WHEN(s, 4, help); },
      std::move(valid));
}

void AddAmounts(IncomeEntry& e, std::span<const AmountPlace> places, bool computed) {
  // With `computed`, each field validates through F_INCRE with its own entry number, so leaving
  // any of them redraws the derived amounts; without it the field has no check.
  for (const AmountPlace& p : places) {
    AddAmount(
        e, p,
        computed ? shell::Condition([&e, k = p.k] { return F_INCRE(e, k); }) : shell::Condition());
  }
}

void AddDescription(IncomeEntry& e) {
  Screen& s = e.s();
  // The description is sub-field 0, 30 characters wide; its validation F_ELIMINA(0) is what lets a
  // blank description cancel the element.
  shell::F_GET(
      s, 5, 18, SubFieldOf(e, 0, 30), "!!!!!!!!!!!!!!!!!!!!",
      [&s] {
        return shell::F_WHEN(
            s, 1, "En blanco anula. Si inmueble : Referencia Catastral/ NIF/ Descripción"_cp850);
      },
      [&e] { return e.F_ELIMINA(0); });
}

// --- "F2" -------------------------------------------------------------------

void ShowNotFromTransfer(Screen& s, const Amounts& a) {
  // `a` is either the element or the sums. Three single entries and three pair totals are drawn;
  // entry 14 of 100 with entry 11 of 50 shows 150 at row 10, column 39.
  s.Say(8, 67, Money(AmountAt(a, 15)));
  s.Say(10, 39, Money(AmountAt(a, 14) + AmountAt(a, 11)));
  s.Say(10, 67, Money(AmountAt(a, 24)));
  s.Say(13, 67, Money(AmountAt(a, 23)));
  s.Say(14, 39, Money(AmountAt(a, 21) + AmountAt(a, 18)));
  s.Say(14, 67, Money(AmountAt(a, 23) + AmountAt(a, 19)));
}

void NotFromTransferForm(IncomeEntry& e) {
  // Drawn before any field so the form opens with the stored element's results.
  ShowNotFromTransfer(e.s(), e.A_ELEMENTO);
  AddDescription(e);
  AddAmounts(e, kPrizes, true);
  // Each F_GRUPO closes a group, so prizes, other gains and typed amounts are read as three
  // groups.
  e.F_GRUPO();
  AddAmounts(e, kOtherGains, true);
  e.F_GRUPO();
  AddAmounts(e, kTypedGains, false);
}

// --- "F3" -------------------------------------------------------------------

void ShowTransferLabels(IncomeEntry& e) {
  Screen& s = e.s();
  s.Say(5, 40, "Tipo de bien : ");
  s.Say(6, 40, "Impu.Temporal: ");
  // A blank or unknown kind finds no AssetKind, and its label area is then padded with blanks.
  const AssetKind* kind = FindAssetKind(KindOf(e));
  s.Say(5, 57, PadTo(kind != nullptr ? kind->label : "", 12));
  s.Blank(5, 69, 5, 78);
  // Entry 27 holds the property situation as a number; with 0 the area cleared just before stays
  // blank.
  const int situation = static_cast<int>(At(e, 27).IntegerPart());
  if (situation != 0) s.Say(5, 70, platform::Utf8ToCp850(SituationLabel(situation)));
  // Sub-field 2 is the instalment flag; only "+" draws the marker.
  if (Sub(e, 2) == "+") s.Say(6, 57, "OPE.APLAZADA");
}

// Step 5 of F_INCRE: what the results of the gain or loss show.
void ShowTransfer(IncomeEntry& e) {
  Screen& s = e.s();
  // A positive entry 4 is a loss and a positive entry 6 a gain. Loss is tested first, so when both
  // are positive only the loss results are drawn.
  const bool loss = At(e, 4) > Decimal();
  const bool gain = At(e, 6) > Decimal();
  // Neither a loss nor a gain: every result area is cleared.
  if (!loss && !gain) {
    s.Blank(14, 36, 16, 46);
    s.Blank(18, 36, 19, 46);
    s.Blank(11, 67, 21, 78);
  } else if (loss) {
    s.Blank(14, 36, 16, 46);
    s.Blank(18, 36, 19, 46);
    s.Blank(13, 67, 21, 78);
    s.Say(11, 67, Money(At(e, 4)));
    s.Say(12, 67, Money(At(e, 5)));
  } else {
    s.Blank(11, 67, 12, 78);
    s.Say(13, 67, Money(At(e, 6)));
    s.Say(17, 67, Money(At(e, 10)));
    s.Say(18, 36, Money(At(e, 11)));
    s.Say(18, 67, Money(At(e, 12)));
    s.Say(20, 67, Money(At(e, 14)));
    s.Say(21, 67, Money(At(e, 15)));
  }
}

shell::Binding DateOf(TransferForm& f, int k) {
  IncomeEntry& e = f.e;
  // Entry k holds the date as a GainDays number, read back through GainDate.
  return shell::Binding::ForDate([&e, k] { return GainDate(AmountAt(e.A_ELEMENTO, k)); },
                                 [&f, k](Date d) {
                                   // An empty date is not stored, so entry k keeps its earlier
                                   // value. The setter only raises blank_date, which the field's
                                   // validation in AddDate turns into a refusal.
                                   if (d.IsEmpty()) {
                                     f.blank_date = true;
                                     return;
                                   }
                                   SetAmount(f.e.A_ELEMENTO, k, GainDays(d));
                                 });
}

void AddDate(TransferForm& f, int k, int col) {
  IncomeEntry& e = f.e;
  Screen& s = e.s();
  shell::F_GET(
      s, 8, col, DateOf(f, k), "", [&s] { return shell::F_WHEN(s, 1, "Formato dd-mm-aa"); },
      [&f, &s] {
        if (f.blank_date) {
          // Cleared before refusing so the next date typed is not refused again.
          f.blank_date = false;
          s.Refuse("Fecha obligatoria");
          return false;
        }
        // A stored date is checked with kDateLeft rather than with its entry number.
        return F_INCRE(f.e, kDateLeft);
      });
}

void ReadTransfer(TransferForm& f) {
  IncomeEntry& e = f.e;
  Screen& s = e.s();
  // Labels and results come from the stored element before anything is read.
  ShowTransferLabels(e);
  ShowTransfer(e);
  AddDescription(e);
  // The kind's pre-edit opens the window of kinds. Its validation checks the key, may read the
  // situation, and then recomputes with kNoAmountLeft, since no amount was left.
  shell::F_GET(
      s, 5, 55, SubFieldOf(e, 1, 1), "!", [&f] { return F_MOSTBIEN(f); },
      [&f] { return F_VARIBIEN(f) && F_INCRE(f.e, kNoAmountLeft); });
  shell::F_GET(
      s, 6, 55, SubFieldOf(e, 2, 1), "#",
      [&s] {
        s.UnsetKey('+');  // "+" is the flag here, not the calculator
        return shell::F_WHEN(s, 1, "[+] Imputación Operación a plazos"_cp850);
      },
      [&e] { return F_APLABIEN(e); });
  // Builds the F_INCRE validation for entry k, so leaving any amount recomputes the transfer.
  auto incre = [&e](int k) { return shell::Condition([&e, k] { return F_INCRE(e, k); }); };
  AddAmount(e, {29, 7, 36}, incre(29));
  AddDate(f, 17, 36);
  AddDate(f, 18, 54);
  // Entry 19 has a three-digit picture; F_INCRE refuses anything below 1.
  shell::F_GET(
      s, 8, 75, AmountOf(e, 19), "999", [&s] { return shell::F_WHEN(s, 0, ""); }, incre(19));
  AddAmount(e, {28, 9, 36}, incre(28),
            ". Valor I. Patrimonio/05 Ac.Cotizadas y Fondos Inversión"_cp850);
  AddAmount(e, {1, 9, 67}, incre(1));
  // The && runs F_RED2016, which may open the window of entry 30, only when F_INCRE accepts entry
  // 2.
  AddAmount(
      e, {2, 10, 36}, [&e] { return F_INCRE(e, 2) && F_RED2016(e); },
      ". Valor transmisión reducible DT 9 Máximo total 400,000"_cp850);
  AddAmount(e, {3, 10, 67}, incre(3));
  e.F_GRUPO();
  if (f.kind_window_open) {  // Esc left the kind's field with its window open
    shell::F_CIERCUAD(s);
    f.kind_window_open = false;
  }
  // While only showing, the results are derived once more before the remaining fields are chosen.
  if (OnlyShowing(e)) F_INCRE(e, kNoAmountLeft);
  // The fields after the group depend on the results at this point. A loss reads only entry 5, a
  // gain the eleven kGainFields, and neither reads nothing more.
  if (At(e, 4) > Decimal()) {
    AddAmount(e, {5, 12, 67}, incre(5));
  } else if (At(e, 6) > Decimal()) {
    for (const AmountPlace& p : kGainFields) AddAmount(e, p, incre(p.k));
  }
}

// --- "F4", "F5" ----------------------------------------------------------------

void BalancesForm(IncomeEntry& e) {
  AddDescription(e);
  // "F4" and "F5" amounts have no validation, so nothing is recomputed or redrawn while they are
  // typed.
  AddAmounts(e, kImputations, false);
  e.F_GRUPO();
  AddAmounts(e, kBalances, false);
}

void BlocksForm(IncomeEntry& e) {
  AddDescription(e);
  AddAmounts(e, kFirstBlock, false);
  e.F_GRUPO();
  AddAmounts(e, kSecondBlock, false);
  e.F_GRUPO();
  AddAmounts(e, kThirdBlock, false);
}

// --- Totals ---------------------------------------------------------------------

void ShowTotals(IncomeEntry& e) {
  Screen& s = e.s();
  const Amounts& sum = e.A_SUM;
  s.Blank(5, 11, 5, 78);
  // With MREGIS 0 the header reads " NINGUNO"; otherwise it reads the summary header.
  s.Say(5, 11, e.MREGIS == 0 ? " NINGUNO" : " RESUMEN DE TODOS");
  if (e.MAPARTADO == "F2") {
    SayAmounts(s, sum, kPrizes);
    SayAmounts(s, sum, kOtherGains);
    SayAmounts(s, sum, kTypedGains);
    // The derived "F2" amounts are drawn from the sums as they stand, not recomputed.
    ShowNotFromTransfer(s, sum);
  } else if (e.MAPARTADO == "F3") {
    SayAmounts(s, sum, kTransferSums);
  } else if (e.MAPARTADO == "F4") {
    SayAmounts(s, sum, kImputations);
    SayAmounts(s, sum, kBalances);
  } else {
    SayAmounts(s, sum, kFirstBlock);
    SayAmounts(s, sum, kSecondBlock);
    SayAmounts(s, sum, kThirdBlock);
  }
}

}  // namespace

bool F_INCRE(IncomeEntry& e, int k) {
  Screen& s = e.s();
  const bool showing = OnlyShowing(e);
  if (e.MAPARTADO == "F2") {
    // "F2" ignores k. It recomputes the element's derived entries unless only showing, then
    // redraws them.
    if (!showing) ComputeNotFromTransfer(e.A_ELEMENTO);
    ShowNotFromTransfer(s, e.A_ELEMENTO);
    return true;
  }
  // "F4" and "F5" have nothing derived, so every value passes.
  if (e.MAPARTADO != "F3") return true;
  // Entry 19 is checked before any recomputation, so a value below 1 leaves the results untouched.
  if (k == 19 && At(e, 19) < Decimal::FromInt(1)) {
    s.Refuse("Mínimo 1");
    return false;
  }
  if (showing) {
    // Only showing: the gain or loss is derived again without the limit checks, so nothing is
    // refused.
    TransferGainOrLoss(e.A_ELEMENTO, kNoAmountLeft);
  } else if (ComputeTransfer(e.A_ELEMENTO, KindOf(e), k) != TransferCheck::kOk) {
    const std::string net = Money(At(e, 10));
    // The formatted amount's leading padding is cut, so a padded "     250.00" appears as "250.00"
    // in the message.
    s.Refuse("Máximo la ganancia neta " + net.substr(net.find_first_not_of(' ')));
    return false;
  }
  ShowTransfer(e);
  return true;
}

bool F_MOSTBIEN(TransferForm& f) {
  Screen& s = f.e.s();
  // The help line is written on every visit, but the window is drawn only when none is open.
  shell::F_WHEN(s, 1, "Válido [0]/[1]/[2]/[3]/[4]/[5]/[6]/[7]/[8]/[9]/[D]"_cp850);
  if (f.kind_window_open) return true;
  shell::F_ABRECUAD(s, 9, 44, 23, 78, " CLAVE DE BIENES ");
  int row = 12;
  // One line per asset kind from row 12 down, in AssetKinds order.
  for (const AssetKind& k : AssetKinds()) s.Say(row++, 46, platform::Utf8ToCp850(k.window_line));
  f.kind_window_open = true;
  return true;
}

bool F_VARIBIEN(TransferForm& f) {
  IncomeEntry& e = f.e;
  Screen& s = e.s();
  const char kind = KindOf(e);
  // A refused key beeps and leaves the window open so another key can be chosen.
  if (kind == ' ' || std::string_view(kKinds).find(kind) == std::string_view::npos) {
    s.Beep();
    return false;
  }
  if (f.kind_window_open) {
    shell::F_CIERCUAD(s);
    f.kind_window_open = false;
  }
  s.Say(5, 57, PadTo(FindAssetKind(kind)->label, 12));
  s.Blank(5, 69, 5, 78);
  s.ClearMessage();
  // Only kinds "1" and "3" carry a situation; any other kind resets entry 27 to 0, so no situation
  // label is drawn later.
  if (kind != '1' && kind != '3') {
    SetAmount(e.A_ELEMENTO, 27, Decimal());
    return true;
  }
  Decimal& situation = AmountRef(e.A_ELEMENTO, 27);
  // A stored situation outside 1..4, such as 0 on a new element, starts as 1 so the window opens
  // with a value it accepts.
  if (situation < Decimal::FromInt(1) || situation > Decimal::FromInt(4)) {
    situation = Decimal::FromInt(1);
  }
  shell::F_ABRECUAD(s, 6, 47, 18, 79, " CLAVE SITUACION INMUEBLE ");
  s.Say(10, 48, "[ ] Clave situación inmueble"_cp850);
  s.Say(12, 48, "[1] En España excepto [2]"_cp850);
  s.Say(13, 48, "[2] En País Vasco o Navarra"_cp850);
  s.Say(14, 48, "[3] Sin referencia catastral");
  s.Say(15, 48, "[4] Situado en el extranjero");
  s.Say(17, 52, "Válido [1]/[2]/[3]/[4]"_cp850);
  shell::Form form;
  // A one-digit field whose validation accepts only 1 to 4.
  form.Add(shell::Field(10, 49, AmountOf(e, 27), "9", {}, [&e] {
    const Decimal v = AmountAt(e.A_ELEMENTO, 27);
    return v >= Decimal::FromInt(1) && v <= Decimal::FromInt(4);
  }));
  if (ReadWindow(s, form)) {  // Esc keeps a valid situation
    Decimal& kept = AmountRef(e.A_ELEMENTO, 27);
    // When ReadWindow reports true, an out-of-range situation left in entry 27 becomes 1.
    if (kept < Decimal::FromInt(1) || kept > Decimal::FromInt(4)) kept = Decimal::FromInt(1);
  }
  shell::F_CIERCUAD(s);
  const int chosen = static_cast<int>(At(e, 27).IntegerPart());
  s.Say(5, 70, platform::Utf8ToCp850(SituationLabel(chosen)));
  return true;
}

bool F_APLABIEN(IncomeEntry& e) {
  Screen& s = e.s();
  // Sub turns an empty flag into a blank, so a flag never typed counts as " ".
  const std::string& flag = Sub(e, 2);
  if (flag != " " && flag != "+") {
    s.Refuse("Válido [ ] o [+]");
    return false;
  }
  if (flag == "+") {
    s.Say(6, 57, "OPE.APLAZADA");
  } else {
    s.Blank(6, 57, 6, 68);
  }
  return true;
}

bool F_RED2016(IncomeEntry& e) {
  // Without a reducible value in entry 2, no window opens and any earlier entry 30 is cleared.
  if (At(e, 2).IsZero()) {
    SetAmount(e.A_ELEMENTO, 30, Decimal());
    return true;
  }
  Screen& s = e.s();
  shell::F_ABRECUAD(s, 3, 43, 17, 79, " ACUMLADO D.T.9 AL 2016 ");
  const char* lines[] = {"Valor acumulado",   "de transmisiones",  "reducidas D.T.9",
                         "al ejercicio 2016", "(Un solo dato por", "contribuyente)"};
  for (int i = 0; i < 6; ++i) s.Say(6 + i, 48, lines[i]);
  // Kept so that a negative value left in the window can be put back.
  const Decimal before = At(e, 30);
  shell::Form form;
  form.Add(shell::Field(9, 67, AmountOf(e, 30), kAmount, {}, [&s, &e] {
    if (AmountAt(e.A_ELEMENTO, 30) >= Decimal()) return true;
    s.Refuse("No se admiten valores negativos");
    return false;
  }));
  // When ReadWindow reports true with entry 30 negative, the value from before the window returns;
  // a stored 5000 typed over as -10 goes back to 5000.
  if (ReadWindow(s, form, true) && At(e, 30) < Decimal()) SetAmount(e.A_ELEMENTO, 30, before);
  shell::F_CIERCUAD(s);
  return true;
}

void DATOSH(IncomeEntry& e) {
  Screen& s = e.s();
  shell::RunState& run = e.run();
  // A run passing " " only sums every element and shows the totals, reading no form.
  if (run.MPASA == " ") {
    e.F_SUMAS(kGainAmounts);
    ShowTotals(e);
    return;
  }
  const bool transfer = e.MAPARTADO == "F3";
  e.MELIMINA = "-";
  e.F_INICIELE(10, kGainAmounts);
  if (transfer) {
    // For the element F_INICIELE loaded, entry 19 is raised to at least 1, which F_INCRE requires,
    // and a negative entry 20 becomes 0.
    if (At(e, 19) < Decimal::FromInt(1)) SetAmount(e.A_ELEMENTO, 19, Decimal::FromInt(1));
    if (At(e, 20) < Decimal()) SetAmount(e.A_ELEMENTO, 20, Decimal());
  }
  for (;;) {
    // Sub-fields are split afresh from MTEXTO for each element, with the transfer layout for "F3"
    // and the gain layout otherwise.
    e.A_TEXTOELE =
        transfer ? SplitTexto(e.MTEXTO, kTransferLayout) : SplitTexto(e.MTEXTO, kGainLayout);
    s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
    // A new TransferForm for each element, so its window and blank-date flags never carry over.
    TransferForm form{e};
    if (e.MAPARTADO == "F2") {
      NotFromTransferForm(e);
    } else if (transfer) {
      ReadTransfer(form);
    } else if (e.MAPARTADO == "F4") {
      BalancesForm(e);
    } else {
      BlocksForm(e);
    }
    // When F_FINALELE ends the entry, the entry screen saved in MPANTAENTR is restored.
    if (e.F_FINALELE(10, kGainAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    // Every element after the first runs with MPASA "-".
    run.MPASA = "-";
  }
  // After the loop the totals are brought up to date and drawn as in the summing pass.
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
