// The pages printed on paper alone: the second-deadline payment document
// and pages 3 and 5 of the simplified form.
#include <utility>

#include "print/ren_pages.h"

namespace tribolex::print::pages {
namespace {

const char* const kMonths[] = {"ENERO",      "FEBRERO", "MARZO",     "ABRIL",
                               "MAYO",       "JUNIO",   "JULIO",     "AGOSTO",
                               "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

Decimal Sixty(Decimal p) { return (p * Decimal::FromCents(60)).RoundHalfAwayFromZero(2); }

// The slots of a summary page, one under another in the amounts column.
void SlotColumn(const Context& c, ExchangeRecord& r, std::initializer_list<int> slots, int row) {
  for (int s : slots) r.Amount(c.L[s], {row++, 64});
}

}  // namespace

void IMPRS(const Context& c, Date today) {
  const store::Record& fam = c.family;
  const store::Record& self = c.self;
  const Decimal own = self.GetNumber("CUOTA");
  if (own <= Decimal() || c.fraccionar() == "-") return;
  Decimal pay = own;
  if (c.suspended() && c.d.other_spouse != nullptr) {
    const Decimal sum = own + c.d.other_spouse->GetNumber("CUOTA");
    pay = sum > Decimal() ? sum : Decimal();
  }
  ExchangeRecord r("S", ' ', c.paper);
  r.PaperOnly(fam.GetText("DELEG"), {4, 20});
  r.PaperOnly(fam.GetText("ADMIN"), {6, 13});
  r.PaperOnly(fam.GetText("CODIGADM"), {6, 33});
  r.PaperOnly(PaddedNif(self.GetText("DECLADNI")), {17, 5});
  r.PaperOnly(self.GetText("DECLANOM"), {17, 22});
  r.PaperOnly(fam.GetText("CODIGVIA"), {19, 8});
  r.PaperOnly(fam.GetText("NOMBRVIA").substr(0, 29), {19, 15});
  r.PaperOnly(fam.GetText("NUMERVIA") + "   " + fam.GetText("ESCALVIA") + "  " +
                  fam.GetText("PISOVIA") + "  " + fam.GetText("PUERTVIA") + " " +
                  fam.GetText("TELEFONO"),
              {19, 49});
  r.PaperOnly(fam.GetText("MUNIC"), {21, 5});
  r.PaperOnly(fam.GetText("PROVI"), {21, 39});
  r.PaperOnly(fam.GetText("CODIGPOS"), {21, 68});
  r.PaperOnly(PaddedNif(self.GetText("CONYUDNI")), {25, 5});
  r.PaperOnly(self.GetText("CONYUNOM"), {25, 22});
  r.Amount(pay, {29, 63});
  r.Amount(Sixty(pay), {33, 63});
  r.Amount(pay - Sixty(pay), {37, 63});
  if (c.has_bank()) r.PaperOnly("X", {47, 50});
  r.Amount(own - Sixty(pay), {52, 22});
  r.PaperOnly(fam.GetText("MUNIC"), {57, 12});
  if (!today.IsEmpty()) {
    r.PaperOnly(std::to_string(today.day), {57, 44});
    r.PaperOnly(kMonths[(today.month + 11) % 12], {57, 50});
  }
}

void IMPRRS3(const Context& c) {
  ExchangeRecord r("S3", ' ', c.paper);
  SlotColumn(c, r, {91, 92, 94, 27, 93, 95, 35, 40, 41, 42, 43, 44, 45, 46, 47}, 20);
  SlotColumn(c, r, {118, 119, 25, 28, 29, 169, 30}, 40);
  // The gains and losses not from transfers of the "F2" items, totalled as
  // the ordinary form's page 8 totals them, one under another from row 50.
  const auto f2 = SumOf(c, "F2");
  PaperColumn rows(50);
  for (Decimal v : {f2[12] + f2[15], f2[16], f2[12] + f2[15] - f2[16], f2[19] + f2[23],
                    f2[6] + f2[25] + f2[7] + f2[17] + f2[8], f2[9]}) {
    r.Amount(v, rows.Next());
  }
}

void IMPRRS5(const Context& c) {
  ExchangeRecord r("S5", ' ', c.paper);
  SlotColumn(c, r, {74, 136, 137, 76, 77, 138, 139, 70, 69, 75, 57, 58}, 20);
  SlotColumn(c, r, {78, 79, 80, 81, 84, 151, 87, 88, 152}, 40);
  // The deductions of the "OD" items, as the ordinary form's pages 17 and
  // 18 give them: a row each from 52, the base that gives right to it at
  // column 50 (limited as there) and the deduction at 64.
  const auto& L = c.L;
  const auto od = SumOf(c, "OD");
  const Decimal p15 = Decimal::FromCents(15), p20 = Decimal::FromCents(20);
  const std::pair<Decimal, int> kRows[] = {{shell::F_BAS_DE(od[2], L[122], p15), 122},
                                           {shell::F_BAS_DE(od[3], L[124], p15), 124},
                                           {shell::F_BAS_DE(od[4], L[59], p15), 59},
                                           {shell::F_BAS_DE(od[1], L[135], p20), 135},
                                           {shell::F_BAS_DE(od[5], L[60], p20), 60},
                                           {od[6], 48},
                                           {od[12], 67},
                                           {od[13], 68},
                                           {od[10], 115},
                                           {od[11], 49},
                                           {shell::F_BAS_DE(od[9], L[62], p15), 62},
                                           {Decimal(), 72}};
  int row = 52;
  for (const auto& [base, slot] : kRows) {
    r.Amount(base, {row, 50});
    r.Amount(L[slot], {row++, 64});
  }
}

}  // namespace tribolex::print::pages
