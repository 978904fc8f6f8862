#pragma once

#include "shell/screen.h"

namespace tribolex::shell {

// Key actions (bind with s.SetKey(key, action)).

// "+" sets the field to 999 (numeric) or "+"; "-" or End to -1 or "-"; "."
// to 0 or "."; Ins to 9999 or "I": then the form ends. PgDn/PgUp only beep.
void F_SETMENU(Screen& s, Field& field, int key);

// MPASA "+", MOPCION "-", ends the form, and unbinds "+", "-", ".", PgDn,
// PgUp, Home, End, Ins, Del, Up, Down, Right, Left and Esc.
void F_ESCAPE(Screen& s, Field& field, int key);

// Records the key in M_ULTIMA_T and ends the form.
void F_SETVALID(Screen& s, Field& field, int key);

// Unbinds ".", ends the form and sets M_SALTO to "+". Returns true.
bool F_SALTO(Screen& s);
void F_SALTO_KEY(Screen& s, Field& field, int key);

// Esc during a data-entry form: MPASA "+", the read ends and the pending
// fields are dropped, so that the rest of the form is only shown.
void F_ESCAREN(Screen& s, Field& field, int key);

}  // namespace tribolex::shell
