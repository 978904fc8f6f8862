#pragma once

#include <vector>

#include "store/decimal.h"

namespace tribolex::entry {

// An element's amounts (A_ELEMENTO): entry k at index k - 1.
using Amounts = std::vector<Decimal>;

// Entry k, 0 when the vector is shorter.
inline Decimal AmountAt(const Amounts& a, int k) {
  return k >= 1 && k <= static_cast<int>(a.size()) ? a[static_cast<size_t>(k - 1)] : Decimal();
}

// Sets entry k, growing the vector when needed.
inline void SetAmount(Amounts& a, int k, Decimal v) {
  if (static_cast<int>(a.size()) < k) a.resize(static_cast<size_t>(k));
  a[static_cast<size_t>(k - 1)] = v;
}

// A reference to entry k, growing the vector when needed.
inline Decimal& AmountRef(Amounts& a, int k) {
  if (static_cast<int>(a.size()) < k) a.resize(static_cast<size_t>(k));
  return a[static_cast<size_t>(k - 1)];
}

// Sum of entries first..last, each rounded to cents.
inline Decimal RoundedSum(const Amounts& a, int first, int last) {
  Decimal sum;
  for (int k = first; k <= last; ++k) sum += Round2(AmountAt(a, k));
  return sum;
}

}  // namespace tribolex::entry
