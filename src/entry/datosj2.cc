/*
 * Runs the entry of recipients of compensatory pensions and annuities. A run passing " " sums all
 * elements and shows the totals. Otherwise each element reads the recipient's name, his NIF
 * checked by F_NIF and the section's amounts, until F_FINALELE ends the loop. PlacesOf chooses the
 * amount fields, so "J3" reads and totals only entry 1 while "J2" uses entries 1 and 2.
 */
#include "entry/datosj2.h"

#include <span>
#include <string>

#include "entry/amounts.h"
#include "entry/element_fields.h"
#include "entry/nif.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/picture.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;

namespace {

constexpr int kAnnuityAmounts = 5;
constexpr const char* kAmount = "9999,999.99";
// 1 the recipient's name or foreign identification, 2 his NIF.
constexpr TextField kRecipientLayout[] = {{1, 45}, {46, 10}};

constexpr AmountPlace kPensions[] = {{1, 9, 67}, {2, 11, 67}};
constexpr AmountPlace kChildSupport[] = {{1, 10, 67}};

std::span<const AmountPlace> PlacesOf(const IncomeEntry& e) {
  // Any section other than "J3" gets the "J2" places.
  if (e.MAPARTADO == "J3") return kChildSupport;
  return kPensions;
}

void ShowTotals(IncomeEntry& e) {
  e.s().Blank(5, 11, 5, 78);
  e.ShowTotalsLabel(5, 11);
  for (const AmountPlace& p : PlacesOf(e)) {
    e.s().Say(p.row, p.col, shell::FormatNumber(AmountAt(e.A_SUM, p.k), kAmount));
  }
}

}  // namespace

void DATOSJ2(IncomeEntry& e) {
  shell::Screen& s = e.s();
  shell::RunState& run = e.run();
  if (run.MPASA == " ") {
    e.F_SUMAS(kAnnuityAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kAnnuityAmounts);
  for (;;) {
    e.A_TEXTOELE = SplitTexto(e.MTEXTO, kRecipientLayout);
    s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
    shell::F_GET(
        s, 5, 15, SubFieldOf(e, 0, 45), "@!",
        [&s] { return shell::F_WHEN(s, 1, "En blanco anula. Nombre del Perceptor/Extranjero NI"); },
        [&e] { return e.F_ELIMINA(0); });
    shell::F_GET(
        s, 5, 61, SubFieldOf(e, 1, 10), "@!",
        [&s] { return shell::F_WHEN(s, 1, "Cálculo Automático del N.I.F., si tiene"_cp850); },
        [&e] { return F_NIF(e.A_TEXTOELE[1]); });
    for (const AmountPlace& p : PlacesOf(e)) {
      shell::F_GET(s, p.row, p.col, AmountOf(e, p.k), kAmount,
                   [&s] { return shell::F_WHEN(s, 4, ""); }, {});
    }
    if (e.F_FINALELE(10, kAnnuityAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    run.MPASA = "-";
  }
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
