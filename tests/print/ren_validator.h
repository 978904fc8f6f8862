#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/decimal.h"

namespace tribolex::print::testing {

// Checks a whole filing file against the agency's record layout: the
// envelope (tags, reserved blanks, language, version, developer's number),
// then every record: a known code, codes in ascending order, exactly the
// layout's length, the opening and closing tags, the sheet-type field,
// digits in every numeric field ("N" allowed first in an amount), an owner
// digit in every owner field, a real date or zeros in every date, and no
// control byte in any text. Returns one line per fault; empty when valid.
std::vector<std::string> ValidateRenFile(std::string_view bytes);

// The amount of `box` in the first record `code` of a valid file (decimals
// implied: "N000000000500" is -5.00); nullopt when the record is absent.
std::optional<Decimal> BoxAmount(std::string_view bytes, std::string_view code,
                                 std::string_view box);
// The raw characters at `pos` (from 1), `length` wide, of the first record
// `code`; empty when the record is absent.
std::string RecordField(std::string_view bytes, std::string_view code, int pos, int length);

}  // namespace tribolex::print::testing
