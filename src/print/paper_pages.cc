// The pages printed on paper alone: the second-deadline payment document
// and pages 3 and 5 of the simplified form.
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
}

void IMPRRS5(const Context& c) {
  ExchangeRecord r("S5", ' ', c.paper);
  SlotColumn(c, r, {74, 136, 137, 76, 77, 138, 139, 70, 69, 75, 57, 58}, 20);
  SlotColumn(c, r, {78, 79, 80, 81, 84, 151, 87, 88, 152}, 40);
}

}  // namespace tribolex::print::pages
