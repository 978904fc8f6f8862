#pragma once

#include <string>

#include "entry/element_text.h"
#include "entry/income_entry.h"
#include "shell/form.h"

namespace tribolex::entry {

// Where the form reads or shows amount entry k.
struct AmountPlace {
  int k, row, col;
};

// Form bindings to the element being edited: amount entry k of A_ELEMENTO
// and text sub-field i (0-based) of A_TEXTOELE, kept at `width`.
shell::Binding AmountOf(IncomeEntry& e, int k);
shell::Binding SubFieldOf(IncomeEntry& e, size_t i, int width);

// Reads the fields of a window opened over a form: Esc ends only this read
// (the form below keeps its own Esc binding) and "+", Insert and "-" are
// free of the field keys of the form below; with `calculator`, "+" opens
// the calculator. True when Esc left it.
bool ReadWindow(shell::Screen& s, shell::Form& form, bool calculator = false);

}  // namespace tribolex::entry
