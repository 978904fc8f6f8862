#pragma once

#include "shell/program.h"

namespace tribolex::shell {

// The main menu loop with its sub-menus; returns when the exit is
// confirmed, after saving the settings and closing the tables.
void MainMenu(Program& p);

// "[1] Preparar Declaraciones": the family prompt and, for the family
// chosen, the family menu, until the prompt is left.
void PreparationLoop(Program& p);

// The menu of one open family; "-" frees the family (CARACTER blank).
void FamilyMenu(Program& p);


// Runs an entry routine, or says that it is not available yet.
void RunRoutine(Program& p, const EntryRoutine& routine);

}  // namespace tribolex::shell
