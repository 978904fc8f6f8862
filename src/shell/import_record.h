#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/decimal.h"

namespace tribolex::shell {

// One element exported by another office program for a business section.
// The text file holds one record per line, fixed-width fields without
// separators (widths below); the import tables EMPDN17, EMPDS17, EMPEM17 and
// AGREM17 keep the same fields as columns NUMERO, TEXTO, VALOR1, VALOR2 and
// VALOR3 (the amounts 1..10, 11..20 and 21..31 as 13-character numbers).
//
// Example line (spaces shown as _): "__12" + 60 characters of description
// + "_____1234.56" ... 31 amounts of 13 characters each.
struct ImportRecord {
  int numero = 0;     // declarant number in the program of origin
  std::string texto;  // 70 characters: the 60 read + 10 blanks
  std::array<Decimal, 31> valores{};
};

inline constexpr int kImportNumeroWidth = 4;
inline constexpr int kImportTextoWidth = 60;
inline constexpr int kImportAmountWidth = 13;
inline constexpr int kImportAmounts = 31;
inline constexpr int kImportLineWidth =
    kImportNumeroWidth + kImportTextoWidth + kImportAmounts * kImportAmountWidth;

// The import table of a stored section code ("D1" EMPDN17, "D2" EMPDS17,
// "D4" EMPEM17, "D5" AGREM17); empty for any other code.
std::string_view ImportTableName(std::string_view stored_code);

// The declarant number of a NUMERO field: digits with blanks around, 1..9998.
// Anything else gives nullopt (such a record never matches a search).
std::optional<int> ParseImportNumero(std::string_view numero);

// Builds a record from the five columns of an import table. A NUMERO that is
// not a number, or an amount that is not a decimal number (blank counts as
// 0), gives InvalidArgument naming the field; amounts beyond a column's
// count are ignored, missing ones are 0.
Result<ImportRecord> ParseImportFields(std::string_view numero, std::string_view texto,
                                       std::string_view valor1, std::string_view valor2,
                                       std::string_view valor3);

// One line of an import text file (a trailing CR is ignored). A line shorter
// than kImportLineWidth or with a malformed field gives InvalidArgument.
Result<ImportRecord> ParseImportLine(std::string_view line);

}  // namespace tribolex::shell
