#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// F_ASIGPATR: "+" at the wealth link's key prompt. Lists, ten a page, the
// declarant's free wealth items (records of the family and declarant with a
// blank section code and a wealth key; the bank-data and invoice records
// are not items) and asks a record number at (21, 17): "." shows the next
// page (after the last, the first again), "-" leaves. A number that is not
// a free item of the declarant adds "¡ NO VALIDO !" to the prompt; with no
// free item it says "¡ NO HAY LIBRES !". On a valid choice the element
// takes the item's key, text, value and previous value: a new element
// becomes the free record itself (the section and the next element number
// written over it), an existing one takes its CLAVE, TEXTO and VALOR and the
// free record is deleted. The family's wealth status "0" becomes "  " and
// the section counts as saved (MGUARDA "+"). True when an item was
// assigned.
bool F_ASIGPATR(IncomeEntry& e);

}  // namespace tribolex::entry
