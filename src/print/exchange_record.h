#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/date.h"
#include "print/paper_form.h"
#include "store/decimal.h"

namespace tribolex::print {

// A field's place on the paper form: row and column counted from 1 as the
// form's drawings give them. The default is no place: the field is not
// printed on paper. `decimals` prints a number the caller scaled (a rate x
// 100) with that many decimals.
struct Place {
  int row = 0;
  int col = 0;
  int decimals = 0;
  bool placed() const { return row > 0 && col > 0; }
};

// The boxes of a column of the form, one under another from `row`: each
// Next() is the place of the next box.
class PaperColumn {
 public:
  explicit PaperColumn(int row, int col = 64) : row_(row), col_(col) {}
  Place Next() { return {row_++, col_}; }

 private:
  int row_;
  int col_;
};

// F_IMPR: the one writer of the page routines, in two modes.
//
// Exchange mode (no PaperForm): each call appends the next fixed-width
// field of the record being written (MCOL is the record's size). Numbers
// are digits right-aligned with leading zeros; a negative one is "N" and
// its absolute value in one place less (-5.00 as an amount is
// "N000000000500"). A value too large for its width is written as the
// largest the width holds, never as a longer field. Places are ignored.
//
// Paper mode: a field with a place and a value that is not empty (0, a
// blank text, an empty date) goes to printer row - 1, column - 1 of the
// current sheet (a code of zeros is empty too): amounts up to 999999.99 as "9999,999.99", larger
// ones as "99999999.99"; whole numbers with leading zeros to their width; texts and codes as they
// are; dates DD/MM/AAAA. Everything else prints nothing, and Close() gives an empty record.
class ExchangeRecord {
 public:
  // Starts a record: "<T100" + code + ">" and the sheet-type field (blank
  // on a first sheet, "C" on a continuation sheet). On paper a continuation
  // sheet is a new printed sheet.
  ExchangeRecord(std::string_view code, char sheet = ' ', PaperForm* paper = nullptr);

  // An amount in cents, 13 wide (1234.56 -> "0000000123456"; 0.005 -> 1).
  void Amount(Decimal value, Place at = {});
  // A whole number, `width` wide, rounded half away from zero; the caller
  // scales it (a percentage with two decimals passes value x 100).
  void Number(Decimal value, int width, Place at = {});
  void Number(int64_t value, int width, Place at = {}) {
    Number(Decimal::FromInt(value), width, at);
  }
  // Text cut or padded with blanks to `width`, normalised by F_ALFABET
  // (`letters_only`) or F_ALFANUM.
  void Text(std::string_view cp850, int width, bool letters_only = false, Place at = {});
  void Text(std::string_view cp850, int width, Place at) { Text(cp850, width, false, at); }
  // Characters written as they are (codes, digit strings), cut or padded.
  void Code(std::string_view text, int width, Place at = {});
  // DDMMAAAA; an empty date is eight zeros.
  void DateField(Date date, Place at = {});
  void Blanks(int n) { line_.append(n, ' '); }
  void Zeros(int n) { line_.append(n, '0'); }
  // A mark of the paper form alone ("X" in the box of the answer): nothing
  // in the exchange file.
  void PaperOnly(std::string_view text, Place at);

  bool paper() const { return paper_ != nullptr; }
  // MCOL: the next column, from 1.
  int MCOL() const { return static_cast<int>(line_.size()) + 1; }
  // The record with its closing tag; empty on paper.
  std::string Close() const;

 private:
  void Print(Place at, std::string_view text);
  // Number's field for a value already rounded to a whole number.
  void Digits(int64_t whole, int width, Place at);
  std::string code_;
  std::string line_;
  PaperForm* paper_ = nullptr;
};

// An amount as the paper form prints it: 11 wide, "9999,999.99" up to
// 999999.99 (in magnitude), "99999999.99" above.
std::string PaperAmount(Decimal value);

}  // namespace tribolex::print
