#include "print/exchange_record.h"

#include <cstdio>

#include "print/exchange_text.h"

namespace tribolex::print {

ExchangeRecord::ExchangeRecord(std::string_view code, char sheet) : code_(code) {
  line_ = "<T100" + code_ + ">";
  line_ += sheet;
}

void ExchangeRecord::Amount(Decimal value) { Number(Decimal::FromInt(value.ToCents()), 13); }

void ExchangeRecord::Number(Decimal value, int width) {
  const int64_t whole = value.RoundHalfAwayFromZero(0).IntegerPart();
  const bool negative = whole < 0;
  const int digits = negative ? width - 1 : width;
  std::string text = std::to_string(negative ? -whole : whole);
  if (static_cast<int>(text.size()) > digits) text.assign(digits, '9');
  if (negative) line_ += 'N';
  line_.append(digits - text.size(), '0');
  line_ += text;
}

void ExchangeRecord::Text(std::string_view cp850, int width, bool letters_only) {
  Code(letters_only ? F_ALFABET(cp850) : F_ALFANUM(cp850), width);
}

void ExchangeRecord::Code(std::string_view text, int width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  line_ += field;
}

void ExchangeRecord::DateField(Date date) {
  if (date.IsEmpty()) return Zeros(8);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%04d", date.day, date.month, date.year);
  line_.append(buf, 8);
}

std::string ExchangeRecord::Close() const { return line_ + "</T100" + code_ + ">"; }

}  // namespace tribolex::print
