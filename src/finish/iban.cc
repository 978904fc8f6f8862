/*
 * Checks a Spanish IBAN by the mod-97 rule, folding the 26 digits in one at a time so the
 * remainder always stays below 97.
 */
#include "finish/iban.h"

#include <string>

namespace tribolex::finish {

bool ValidSpanishIban(std::string_view check, std::string_view account) {
  if (check.size() != 2 || account.size() != 20) return false;
  const std::string digits = std::string(account) + "1428" + std::string(check);
  int rest = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    rest = (rest * 10 + (c - '0')) % 97;
  }
  return rest == 1;
}

}  // namespace tribolex::finish
