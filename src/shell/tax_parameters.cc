#include "shell/tax_parameters.h"

namespace tribolex::shell {
namespace {

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

char At(std::string_view text, size_t n) { return n <= text.size() ? text[n - 1] : ' '; }

}  // namespace

Result<std::vector<store::Record>> ReadTaxParameters(store::Table& table) {
  std::vector<store::Record> rows;
  const Status s = table.Scan([&](uint32_t, std::string_view bytes) {
    if (!bytes.empty() && bytes[0] != '*') {
      rows.emplace_back(table.schema_ptr(), std::string(bytes));
    }
    return true;
  });
  if (!s.ok()) return s;
  return rows;
}

std::string ModuleNames(const std::vector<store::Record>& rows, std::string_view epigraph) {
  std::string key = Trimmed(epigraph);
  for (const char* group : {"314", "315", "463", "468"}) {
    if (key.starts_with(group)) key = std::string(group) + ".";
  }
  key.resize(6, ' ');
  for (const store::Record& r : rows) {
    if (r.GetText("CLAVE") != "3" || r.GetText("IAE") != key) continue;
    std::string names;
    for (int m = 1; m <= 7; ++m) {
      if (r.GetNumber("IMPORTE" + std::to_string(m)).IsZero()) continue;
      std::string name = r.GetText("MODULO" + std::to_string(m));
      name.resize(15, ' ');
      names += name;
    }
    return names;
  }
  return "";
}

std::array<Decimal, 17> ReductionCoefficients(const std::vector<store::Record>& rows,
                                              std::string_view text) {
  std::array<Decimal, 17> coefficient{};
  const char processing = At(text, 33), own = At(text, 34);
  if (processing == ' ' && own == '+') {
    const std::string mine = Trimmed(text.size() >= 55 ? text.substr(54, 5) : "");
    coefficient.fill(Decimal::Parse(mine).value_or(Decimal()));
    coefficient[0] = Decimal();
    return coefficient;
  }
  int g = 1;
  for (const store::Record& r : rows) {
    if (g > 16) break;
    if (r.GetText("CLAVE") != "7") continue;
    coefficient[static_cast<size_t>(g++)] =
        r.GetNumber(processing == '+' ? "IMPORTE2" : "IMPORTE1");
  }
  return coefficient;
}

}  // namespace tribolex::shell
