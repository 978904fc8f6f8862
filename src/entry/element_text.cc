#include "entry/element_text.h"

#include <cstddef>

#include "base/text.h"

namespace tribolex::entry {
namespace {

// Characters first..last (1-based, inclusive) of `text`, blank beyond its end.
std::string Slice(std::string_view text, int first, int last) {
  std::string out;
  for (int i = first; i <= last; ++i) {
    out += i - 1 < static_cast<int>(text.size()) ? text[i - 1] : ' ';
  }
  return out;
}

}  // namespace

std::string PadTo(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

std::string LeftAlign(std::string_view text, int width) {
  size_t first = text.find_first_not_of(' ');
  if (first == text.npos) return std::string(static_cast<size_t>(width), ' ');
  size_t last = text.find_last_not_of(' ');
  return PadTo(text.substr(first, last - first + 1), width);
}

std::vector<std::string> SplitTexto(std::string_view texto, std::span<const TextField> layout) {
  std::vector<std::string> out;
  out.reserve(layout.size());
  for (const TextField& f : layout) out.push_back(Slice(texto, f.pos, f.pos + f.width - 1));
  return out;
}

std::string RebuildTexto(std::string_view stored_code, std::vector<std::string> subfields) {
  auto sub = [&](size_t k) -> const std::string& {  // 1-based
    static const std::string kEmpty;
    return k - 1 < subfields.size() ? subfields[k - 1] : kEmpty;
  };
  std::string out;
  if (stored_code == "B ") {
    if (subfields.size() >= 3 && IsBlank(sub(1))) subfields[2] = "  ";
    out = sub(3) + sub(1) + sub(2) + " " + sub(4);
  } else if (stored_code == "D5") {
    out = sub(1) + sub(14) + sub(12) + sub(13);
    for (size_t k = 2; k <= 11; ++k) out += sub(k);
  } else if (stored_code == "D1" || stored_code == "D2") {
    for (size_t k : {1, 2, 3, 6, 5, 4, 7}) out += sub(k);
  } else {
    for (const std::string& s : subfields) out += s;
  }
  return PadTo(out, kTextoWidth);
}

std::string AdaptImportedTexto(std::string_view stored_code, std::string_view texto) {
  std::string text = PadTo(texto, kTextoWidth);
  if (stored_code == "D1" || stored_code == "D2" || stored_code == "D4") {
    std::string amount = Slice(text, 28, 33);
    amount.erase(0, amount.find_first_not_of(' ') == amount.npos ? amount.size()
                                                                 : amount.find_first_not_of(' '));
    text = Slice(text, 1, 27) + PadTo(amount, 6) + Slice(text, 34, 40) + std::string(30, ' ');
    if (text[30] != '.') {
      text = Slice(text, 1, 30) + "." + Slice(text, 31, 32) + Slice(text, 37, 70);
    }
  } else if (stored_code == "D5") {
    if (text[18] != ' ') text[18] = ' ';
  }
  return PadTo(text, kTextoWidth);
}

}  // namespace tribolex::entry
