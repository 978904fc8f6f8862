#pragma once

#include "shell/program.h"

namespace tribolex::finish {

// The choice of the income-tax return of the family in work (MNUMERO,
// MREGISLIS, MMENUDECLA; the family reserved by the family prompt): both
// finishing passes shown declarant by declarant with the running total and
// the joint return when the family can file jointly, the results stored in
// LISTA17 (only the fields the finishing changes, each record under its
// lock; a lock given up with a key leaves every stored field as it was),
// then the filing choice into ELEDECLAR ("I", "S", "C"; "-" leaves it
// blank), the split/refund answer FRACCIONAR of each return with a quota,
// and SUSPENDE for spouses with quotas of opposite sign. The header stays
// locked while the choice is read.
void ACABARE(shell::Program& p);

// The compensation between spouses: SUSPENDE "+" or "-" on the header.
void SUSPENDE(shell::Program& p);

}  // namespace tribolex::finish
