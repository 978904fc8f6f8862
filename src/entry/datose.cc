/*
 * Runs the entry of sections "E2", "E3", "E4" and "E5", with 13 amounts per element. DATOSE either
 * only sums and shows the totals, or loops over elements. "E4" gets the assignee and employer
 * form. The others first get the company group, linked through F_PATRI or typed, then the entity
 * form ("E2") or the difference form ("E3" as which 2, "E5" as which 3). F_E3 derives amounts in
 * A_ELEMENTO as fields are left, and PlacesOf picks where the sums appear.
 */
#include "entry/datose.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "entry/amounts.h"
#include "entry/element_fields.h"
#include "entry/nif.h"
#include "entry/wealth_link.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/picture.h"
#include "shell/prompts.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
using namespace tribolex::decimal_literals;
using shell::Screen;
using shell::Tone;

namespace {

constexpr int kImputationAmounts = 13;
constexpr const char* kAmount = "9999,999.99";
// "E2", "E3", "E5": 1 company name, 2 its NIF ("E2" only); the rest is
// kept so that a wealth item's longer description survives the rebuild.
constexpr TextField kCompanyLayout[] = {{1, 45}, {46, 10}, {56, 15}};
// "E4": 1 the assignee, 2 the employer.
constexpr TextField kAssignmentLayout[] = {{1, 30}, {31, 30}};

// Where each section shows its amounts (the totals screen too).
constexpr AmountPlace kEntityPlaces[] = {{1, 8, 67},  {2, 10, 67}, {3, 11, 67},
                                         {4, 12, 67}, {5, 13, 67}, {7, 15, 67}};
constexpr AmountPlace kDifferencePlaces[] = {{1, 9, 67}, {2, 10, 67}, {3, 11, 67}};
constexpr AmountPlace kAssignmentPlaces[] = {{1, 10, 67}, {2, 11, 67}, {3, 12, 67}};

// Any section other than "E2" and "E4", so "E3" and "E5", uses the difference places.
std::span<const AmountPlace> PlacesOf(const IncomeEntry& e) {
  if (e.MAPARTADO == "E2") return kEntityPlaces;
  if (e.MAPARTADO == "E4") return kAssignmentPlaces;
  return kDifferencePlaces;
}

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

// The text is converted to cp850 once and kept by value inside the condition.
shell::Condition Help(Screen& s, int mode, std::string text) {
  return [&s, mode, text = platform::Utf8ToCp850(text)] { return shell::F_WHEN(s, mode, text); };
}

// An amount with the calculator; `valid` runs after the calculator binding
// is dropped.
void AddAmount(IncomeEntry& e, int k, int row, const char* help, std::function<bool()> valid = {}) {
  Screen& s = e.s();
  // The F_NADA result is discarded: without `valid` the field is always accepted, and with it
  // `valid` alone decides.
  shell::F_GET(s, row, 67, AmountOf(e, k), kAmount, Help(s, 4, help), [&s, valid] {
    shell::F_NADA(s, "[+]");
    return valid ? valid() : true;
  });
}

void AddDescription(IncomeEntry& e, int width, const char* help) {
  shell::F_GET(e.s(), 5, 15, SubFieldOf(e, 0, width), "@!", Help(e.s(), 1, help),
               [&e] { return e.F_ELIMINA(0); });
}

// The company of "E2", "E3" and "E5": linked to a wealth item or typed.
void CompanyGroup(IncomeEntry& e) {
  Screen& s = e.s();
  // F_PATRI runs before the split, so the fields read MTEXTO as F_PATRI leaves it.
  F_PATRI(e);
  e.A_TEXTOELE = SplitTexto(e.MTEXTO, kCompanyLayout);
  if (e.MCLAVE != "  ") return;  // the wealth item names it
  AddDescription(e, 45, "En blanco anula. Razón social");
  if (e.MAPARTADO == "E2") {
    shell::F_GET(s, 5, 61, SubFieldOf(e, 1, 10), "@!", Help(s, 1, "N.I.F."), [&e] {
      if (F_NIF(e.A_TEXTOELE[1])) return true;
      e.s().Refuse("NIF no válido: revise la letra");
      return false;
    });
  }
  e.F_GRUPO();
}

void EntityForm(IncomeEntry& e) {
  Screen& s = e.s();
  // Entry 11 is set to 4 each time the form is built, before any field is read.
  SetAmount(e.A_ELEMENTO, 11, 4_d);
  shell::F_GET(s, 7, 60, AmountOf(e, 10), "9",
               Help(s, 1, "[1] Aprobación cuentas /[2] Cierre ejercicio"), [&e] {
                 // Only 1 and 2 reach F_CODIGO as themselves. Any other value, 0 included, becomes
                 // "0", which is not among the codes "12".
                 const Decimal v = AmountAt(e.A_ELEMENTO, 10);
                 return shell::F_CODIGO(e.s(), v == 1_d ? "1" : v == 2_d ? "2" : "0", "12");
               });
  AddAmount(e, 1, 8, "");
  e.F_GRUPO();
  for (int k = 2; k <= 5; ++k) AddAmount(e, k, 8 + k, ". Ver nota (*) a pie de pantalla");
  e.F_GRUPO();
  AddAmount(e, 7, 15, ". Importe antes de aplicar los límites", [&e] { return F_E3(e, 1); });
}

void DifferenceForm(IncomeEntry& e, int which) {
  if (which == 2) F_E3(e, 2);  // "E5" shows its entry 3 as stored: it may have been typed over
  AddAmount(e, 1, 9, "", [&e, which] { return F_E3(e, which); });
  AddAmount(e, 2, 10, "", [&e, which] { return F_E3(e, which); });
  if (which == 3) AddAmount(e, 3, 11, "");
}

void AssignmentForm(IncomeEntry& e) {
  e.A_TEXTOELE = SplitTexto(e.MTEXTO, kAssignmentLayout);
  AddDescription(e, 30, "En blanco anula. Identidad Cesionario");
  e.F_GRUPO();
  shell::F_GET(e.s(), 7, 15, SubFieldOf(e, 1, 30), "@!", Help(e.s(), 1, "Identidad Empleador"), {});
  for (int k = 1; k <= 3; ++k) AddAmount(e, k, 9 + k, "");
}

void ShowTotals(IncomeEntry& e) {
  Screen& s = e.s();
  s.Blank(5, 11, 5, 78);
  s.Say(5, 11, e.MREGIS == 0 ? " NINGUNO" : " RESUMEN DE TODOS");
  for (const AmountPlace& p : PlacesOf(e)) s.Say(p.row, p.col, Money(AmountAt(e.A_SUM, p.k)));
}

}  // namespace

bool F_E3(IncomeEntry& e, int which) {
  Amounts& a = e.A_ELEMENTO;
  if (which == 1) {
    // which 1: entry 9 = entry 7 + entry 8, stored without being shown.
    SetAmount(a, 9, AmountAt(a, 7) + AmountAt(a, 8));
    return true;
  }
  // Example: entry 1 = 1000 and entry 2 = 2000 give -1000. For which 3 that is below 15% of 2000 =
  // 300, so entry 3 = 300; which 2 keeps -1000.
  Decimal imputed = AmountAt(a, 1) - AmountAt(a, 2);
  if (which == 3) imputed = std::max(imputed, Round2(AmountAt(a, 2) * 0.15_d));
  SetAmount(a, 3, imputed);
  // Only which 3 shows entry 3 in field tone, since only that form reads it as a field.
  e.s().Say(11, 67, Money(imputed), which == 3 ? Tone::kField : Tone::kNormal);
  return true;
}

void DATOSE(IncomeEntry& e) {
  Screen& s = e.s();
  shell::RunState& run = e.run();
  // MPASA " " only sums the 13 amounts over all elements and shows them at the section's places.
  if (run.MPASA == " ") {
    e.F_SUMAS(kImputationAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kImputationAmounts);
  for (;;) {
    s.Blank(5, 1, 5, 78);
    s.Say(5, 1, "ELEMENTO: ");
    s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
    if (e.MAPARTADO == "E4") {
      AssignmentForm(e);
    } else {
      CompanyGroup(e);
      if (e.MAPARTADO == "E2") {
        EntityForm(e);
        // With MPASA "+", entry 9 is derived again from 7 and 8 after the "E2" form.
        if (run.MPASA == "+") F_E3(e, 1);
      } else {
        DifferenceForm(e, e.MAPARTADO == "E3" ? 2 : 3);
      }
    }
    // A true result ends the loop and restores the saved entry screen. Otherwise MPASA becomes "-"
    // and the form is laid out again.
    if (e.F_FINALELE(10, kImputationAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    run.MPASA = "-";
  }
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
