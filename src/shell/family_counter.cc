/*
 * Reads and writes a three-digit counter held at offsets 60 to 62 of a text.
 */
#include "shell/family_counter.h"

#include <algorithm>
#include <cstdio>

namespace tribolex::shell {

int FamilyCounterOf(std::string_view texto) {
  int counter = 0;
  // Non-digits such as leading blanks are skipped, so "  42" gives 42. A text shorter than 61
  // characters gives 0.
  for (char c : texto.substr(std::min<size_t>(60, texto.size()), 3)) {
    if (c >= '0' && c <= '9') counter = counter * 10 + (c - '0');
  }
  return counter;
}

std::string WithFamilyCounter(std::string texto, int number) {
  if (texto.size() < 63) texto.resize(63, ' ');
  char digits[8];
  // The number is right-aligned in three places, so 7 becomes "  7".
  std::snprintf(digits, sizeof digits, "%3d", number);
  texto.replace(60, 3, digits);
  return texto;
}

}  // namespace tribolex::shell
