#include "shell/import_record.h"

#include <cctype>
#include <tuple>

namespace tribolex::shell {
namespace {

// Parses up to `count` 13-character amounts of `column` into `out`.
Status ParseAmounts(std::string_view column, int first, int count, ImportRecord* out) {
  for (int i = 0; i < count; ++i) {
    size_t at = static_cast<size_t>(i) * kImportAmountWidth;
    if (at >= column.size()) break;
    std::string_view piece = column.substr(at, kImportAmountWidth);
    std::optional<Decimal> value = Decimal::Parse(piece);
    if (!value) {
      return Status::InvalidArgument("amount " + std::to_string(first + i) + " \"" +
                                     std::string(piece) + "\" is not a number");
    }
    out->valores[static_cast<size_t>(first + i - 1)] = *value;
  }
  return Status::Ok();
}

}  // namespace

std::string_view ImportTableName(std::string_view stored_code) {
  if (stored_code == "D1") return "EMPDN17";
  if (stored_code == "D2") return "EMPDS17";
  if (stored_code == "D4") return "EMPEM17";
  if (stored_code == "D5") return "AGREM17";
  return {};
}

std::optional<int> ParseImportNumero(std::string_view numero) {
  size_t first = numero.find_first_not_of(' ');
  if (first == numero.npos) return std::nullopt;
  size_t last = numero.find_last_not_of(' ');
  std::string_view digits = numero.substr(first, last - first + 1);
  if (digits.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 9998) return std::nullopt;
  return value;
}

Result<ImportRecord> ParseImportFields(std::string_view numero, std::string_view texto,
                                       std::string_view valor1, std::string_view valor2,
                                       std::string_view valor3) {
  ImportRecord record;
  std::optional<int> number = ParseImportNumero(numero);
  if (!number) {
    return Status::InvalidArgument("NUMERO \"" + std::string(numero) + "\" is not a number");
  }
  record.numero = *number;
  // The 60 characters read, then 10 blanks: the 70 of an element's TEXTO.
  record.texto = std::string(texto.substr(0, kImportTextoWidth));
  record.texto.resize(kImportTextoWidth + 10, ' ');
  for (auto [column, first, count] :
       {std::tuple{valor1, 1, 10}, std::tuple{valor2, 11, 10}, std::tuple{valor3, 21, 11}}) {
    if (Status s = ParseAmounts(column, first, count, &record); !s.ok()) return s;
  }
  return record;
}

Result<ImportRecord> ParseImportLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (static_cast<int>(line.size()) < kImportLineWidth) {
    return Status::InvalidArgument("line of " + std::to_string(line.size()) + " characters, " +
                                   std::to_string(kImportLineWidth) + " expected");
  }
  size_t at = 0;
  auto take = [&](size_t width) {
    std::string_view piece = line.substr(at, width);
    at += width;
    return piece;
  };
  std::string_view numero = take(kImportNumeroWidth);
  std::string_view texto = take(kImportTextoWidth);
  std::string_view v1 = take(10 * kImportAmountWidth);
  std::string_view v2 = take(10 * kImportAmountWidth);
  std::string_view v3 = take(11 * kImportAmountWidth);
  return ParseImportFields(numero, texto, v1, v2, v3);
}

}  // namespace tribolex::shell
