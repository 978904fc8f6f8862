#pragma once

#include "shell/program.h"

namespace tribolex::shell {

// The routines of every subsystem, wired in one place: the family prompt
// and the entry routines of the menus. A subsystem that gains a screen adds
// its line to entry_routines.cc.
EntryRoutines DefaultEntryRoutines();

}  // namespace tribolex::shell
