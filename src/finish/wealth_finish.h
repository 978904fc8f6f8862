#pragma once

#include "shell/program.h"

namespace tribolex::finish {

// The wealth half of "[4] Acabar Declaraciones", called by the finishing
// step in this order: ACABAPA when the family's PATIMPRES is not "0", then
// ESTADPA when PATIMPRES is not "  " afterwards.
//
// Both work on the family in work (MNUMERO, MREGISLIS, MMENUDECLA of the run
// state; the family reserved by the family prompt), draw over the menu
// background (MPANTAMENU) and leave the families table selected. Every write
// locks its record first and releases it.

// ACABAPA: computes every declarant's wealth tax (both passes of
// calc::FinishWealthReturns), stores the results on the declarant records and
// the family totals, lists each declarant's tax payable and obligation with
// their sum, and asks "¿ ACABAR ?": "+" marks the wealth returns finished
// (PATIMPRES "- " on the family record), any other answer leaves them
// unfinished ("  "). False after a failure shown on row 23 (family not
// readable, a record not writable); nothing is marked finished then.
bool ACABAPA(shell::Program& p);

// ESTADPA: the print status of each declarant's wealth return (PATIMPRES
// "+" printed, "-" pending) with its obligation; shown first, then edited
// after "+" at "¿ CORRECTO ?" until the answer is blank. Each change is
// written at once. False after a failure shown on row 23.
bool ESTADPA(shell::Program& p);

}  // namespace tribolex::finish
