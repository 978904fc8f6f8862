/*
 * Implements the field writer that the page routines share. Each call appends one fixed-width
 * field to line_. When a PaperForm is given, the same call also places the value on the current
 * sheet through Print, which converts the 1-based Place to the form's 0-based row and column.
 * Amount and Number both build their record field in Digits. Amount passes no place there and
 * prints its own PaperAmount text instead. Close adds the closing tag only when there is no paper.
 */
#include "print/exchange_record.h"

#include <cstdio>

#include "print/exchange_text.h"
#include "shell/visu.h"

namespace tribolex::print {

// The value is rounded to cents before the magnitude test, so 999999.994 still takes the short
// format. 99999999 cents is the 999999.99 limit.
std::string PaperAmount(Decimal value) {
  const Decimal rounded = value.RoundHalfAwayFromZero(2);
  const Decimal magnitude = rounded.IsNegative() ? -rounded : rounded;
  if (magnitude <= Decimal::FromCents(99999999)) return shell::FormatVisuNumber(rounded);
  std::string text = rounded.ToString(2);
  // The long format is left-padded to 11 characters: 1234567.8 gives "1234567.80", which is 10
  // characters, so one blank goes in front.
  if (text.size() < 11) text.insert(0, 11 - text.size(), ' ');
  return text;
}

ExchangeRecord::ExchangeRecord(std::string_view code, char sheet, PaperForm* paper)
    : code_(code), paper_(paper) {
  line_ = "<T100" + code_ + ">";
  line_ += sheet;
  // On paper a sheet is started for a continuation record, or when no sheet exists yet, so the
  // first record of a form always has a sheet to print on.
  if (paper_ != nullptr && (sheet == 'C' || paper_->sheets() == 0)) paper_->StartSheet();
}

void ExchangeRecord::Print(Place at, std::string_view text) {
  if (paper_ == nullptr || !at.placed()) return;
  // A text of blanks prints nothing, so empty fields leave the form untouched.
  if (text.find_first_not_of(' ') == std::string_view::npos) return;
  paper_->Put(at.row - 1, at.col - 1, text);
}

void ExchangeRecord::Amount(Decimal value, Place at) {
  // An empty place makes Digits write only the record field. Paper printing follows with the
  // amount format instead of digits.
  Digits(value.ToCents(), 13, {});
  // Formatting for paper costs more than the record itself: only on paper.
  if (paper_ != nullptr && !value.RoundHalfAwayFromZero(2).IsZero()) Print(at, PaperAmount(value));
}

void ExchangeRecord::Number(Decimal value, int width, Place at) {
  Digits(value.RoundHalfAwayFromZero(0).IntegerPart(), width, at);
}

// For a negative value the "N" takes one place of the width. With -5 and width 4, digits is 3 and
// the field is "N005". A value of 12345 in width 4 becomes "9999".
void ExchangeRecord::Digits(int64_t whole, int width, Place at) {
  const bool negative = whole < 0;
  const int digits = negative ? width - 1 : width;
  std::string text = std::to_string(negative ? -whole : whole);
  if (static_cast<int>(text.size()) > digits) text.assign(digits, '9');
  if (negative) line_ += 'N';
  line_.append(digits - text.size(), '0');
  line_ += text;
  if (paper_ == nullptr || whole == 0) return;
  // A scaled number is shown with its decimals. With whole 1250 and decimals 2, the scale is 100
  // and the text is "12.50". It is padded to width + 1 so the decimal point fits.
  if (at.decimals > 0) {
    Decimal scale = Decimal::FromInt(1);
    for (int i = 0; i < at.decimals; ++i) scale = scale * Decimal::FromInt(10);
    std::string shown = (Decimal::FromInt(whole) / scale).ToString(at.decimals);
    if (static_cast<int>(shown.size()) < width + 1) shown.insert(0, width + 1 - shown.size(), ' ');
    return Print(at, shown);
  }
  // Leading zeros are kept on paper: 7 in width 3 prints "007", and -7 prints "-07".
  Print(at, (negative ? "-" : "") + std::string(digits - text.size(), '0') + text);
}

void ExchangeRecord::Text(std::string_view cp850, int width, bool letters_only, Place at) {
  // The record gets the normalised text, but the paper gets the cp850 text unchanged.
  Code(letters_only ? F_ALFABET(cp850) : F_ALFANUM(cp850), width);
  Print(at, cp850);
}

void ExchangeRecord::Code(std::string_view text, int width, Place at) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  line_ += field;
  // An owner or count code of zeros is the empty value.
  if (text.find_first_not_of('0') == std::string_view::npos) return;
  Print(at, text);
}

void ExchangeRecord::DateField(Date date, Place at) {
  // An empty date writes eight zeros and prints nothing on paper.
  if (date.IsEmpty()) return Zeros(8);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%04d", date.day, date.month, date.year);
  line_.append(buf, 8);
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date.day, date.month, date.year);
  Print(at, buf);
}

void ExchangeRecord::PaperOnly(std::string_view text, Place at) { Print(at, text); }

std::string ExchangeRecord::Close() const {
  if (paper_ != nullptr) return {};
  return line_ + "</T100" + code_ + ">";
}

}  // namespace tribolex::print
