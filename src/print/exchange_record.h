#pragma once

#include <string>
#include <string_view>

#include "base/date.h"
#include "store/decimal.h"

namespace tribolex::print {

// The exchange-file side of F_IMPR: each call appends the next fixed-width
// field of the record being written (MCOL is the record's size). Numbers
// are digits right-aligned with leading zeros; a negative one is "N" and
// its absolute value in one place less (-5.00 as an amount is
// "N000000000500"). A value too large for its width is written as the
// largest the width holds, never as a longer field.
class ExchangeRecord {
 public:
  // Starts a record: "<T100" + code + ">" and the sheet-type field (blank
  // on a first sheet, "C" on a continuation sheet).
  ExchangeRecord(std::string_view code, char sheet = ' ');

  // An amount in cents, 13 wide (1234.56 -> "0000000123456"; 0.005 -> 1).
  void Amount(Decimal value);
  // A whole number, `width` wide, rounded half away from zero; the caller
  // scales it (a percentage with two decimals passes value x 100).
  void Number(Decimal value, int width);
  void Number(int64_t value, int width) { Number(Decimal::FromInt(value), width); }
  // Text cut or padded with blanks to `width`, normalised by F_ALFABET
  // (`letters_only`) or F_ALFANUM.
  void Text(std::string_view cp850, int width, bool letters_only = false);
  // Characters written as they are (codes, digit strings), cut or padded.
  void Code(std::string_view text, int width);
  // DDMMAAAA; an empty date is eight zeros.
  void DateField(Date date);
  void Blanks(int n) { line_.append(n, ' '); }
  void Zeros(int n) { line_.append(n, '0'); }

  // MCOL: the next column, from 1.
  int MCOL() const { return static_cast<int>(line_.size()) + 1; }
  // The record with its closing tag.
  std::string Close() const;

 private:
  std::string code_;
  std::string line_;
};

}  // namespace tribolex::print
