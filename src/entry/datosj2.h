#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedure of "J2" (menu "I2": compensatory pensions in entry 1 and
// annuities not for the children in entry 2) and "J3" (menu "I3":
// child-support annuities in entry 1): one recipient per element, his name
// and NIF in the description, 5 amounts, following the section contract.
void DATOSJ2(IncomeEntry& e);

}  // namespace tribolex::entry
