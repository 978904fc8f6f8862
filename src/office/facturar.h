#pragma once

#include <functional>

#include "base/date.h"
#include "office/clients.h"
#include "platform/status.h"
#include "shell/program.h"
#include "store/work_areas.h"

namespace tribolex::office {

// One automatic numbering run: the first number to give, the invoices'
// date and the families to look at.
struct NumberingRun {
  int first_number = 1;
  Date date;
  ClientRange families;
};

// Gives every prepared invoice (its "FA" lines numbered 0) of the families
// in range a number, in order of family and declarant, from
// `run.first_number` on, with `run.date`: each line keeps its concept,
// flags and amount. `numbered` is told of each invoice as it gets its
// number. Every line is written under its record lock; a lock that cannot
// be had stops the run with Locked (the invoices numbered so far keep their
// numbers). Returns how many invoices were numbered.
Result<int> NumberPendingInvoices(
    store::WorkAreas& areas, const NumberingRun& run,
    const std::function<void(int number, int family, char declarant)>& numbered = {});

// " 6.2.- FACTURACION AUTOMATICA ": asks the first number (above
// MMEMNUMERO), the date (not before MMEMFECHA) and the range of families,
// numbers the prepared invoices and moves MMEMNUMERO and MMEMFECHA on
// (settings saved).
void FACTURAR(shell::Program& p);

}  // namespace tribolex::office
