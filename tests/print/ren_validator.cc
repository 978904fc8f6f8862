#include "print/ren_validator.h"

#include "print/filing_layout.h"

namespace tribolex::print::testing {
namespace {

bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool ValidDate(std::string_view s) {
  if (s == "00000000") return true;
  if (!AllDigits(s)) return false;
  const int day = std::stoi(std::string(s.substr(0, 2)));
  const int month = std::stoi(std::string(s.substr(2, 2)));
  const int year = std::stoi(std::string(s.substr(4, 4)));
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1850 || year > 2017 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

std::string FieldFault(const LayoutField& f, std::string_view value) {
  switch (f.type) {
    case FieldType::kNum:
      if (!AllDigits(value)) return "no es numérico";
      if (f.date && !ValidDate(value)) return "no es una fecha DDMMAAAA";
      return "";
    case FieldType::kN:
      if (AllDigits(value) || (value[0] == 'N' && AllDigits(value.substr(1)))) return "";
      return "no es un importe";
    case FieldType::kTit:
      return AllDigits(value) ? "" : "no es un dígito de titular";
    case FieldType::kAn:
    case FieldType::kA:
      for (char c : value) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) return "tiene un carácter de control";
      }
      return "";
  }
  return "";
}

void ValidateRecord(const LayoutRecord& layout, std::string_view rec, std::string where,
                    std::vector<std::string>& faults) {
  const std::string close = "</T100" + std::string(layout.code) + ">";
  if (rec.substr(rec.size() - close.size()) != close) {
    faults.push_back(where + ": falta la etiqueta de cierre " + close);
  }
  const char sheet = rec[11];
  if (sheet != ' ' && !(layout.may_be_complementary && sheet == 'C')) {
    faults.push_back(where + ": posición 12 '" + std::string(1, sheet) + "'");
  }
  for (const LayoutField& f : layout.fields) {
    if (f.pos <= 12 || f.pos > layout.length - 12) continue;  // tags and sheet type
    const std::string_view value = rec.substr(f.pos - 1, f.length);
    const std::string fault = FieldFault(f, value);
    if (!fault.empty()) {
      faults.push_back(where + " posición " + std::to_string(f.pos) +
                       (f.box[0] ? " (casilla " + std::string(f.box) + ")" : "") + ": '" +
                       std::string(value) + "' " + fault);
    }
  }
}

struct Located {
  const LayoutRecord* layout;
  size_t offset;
};

// Walks the records between the envelope's header and closing tag.
std::vector<Located> Records(std::string_view bytes, std::vector<std::string>* faults) {
  std::vector<Located> out;
  size_t at = kEnvelopeHeaderLength;
  const size_t end = bytes.size() - kEnvelopeClose.size() - 2;
  while (at < end) {
    const std::string_view head = bytes.substr(at, 11);
    const LayoutRecord* layout = nullptr;
    if (head.size() == 11 && head.substr(0, 5) == "<T100" && head[10] == '>') {
      layout = FindLayoutRecord(head.substr(5, 5));
    }
    if (layout == nullptr) {
      if (faults) {
        faults->push_back("byte " + std::to_string(at + 1) +
                          ": no empieza un registro conocido ('" + std::string(head) + "')");
      }
      break;
    }
    if (at + layout->length > end) {
      if (faults) faults->push_back(std::string("registro ") + layout->code + ": corto");
      break;
    }
    out.push_back({layout, at});
    at += layout->length;
  }
  return out;
}

}  // namespace

std::vector<std::string> ValidateRenFile(std::string_view bytes) {
  std::vector<std::string> faults;
  const size_t min = kEnvelopeHeaderLength + kEnvelopeClose.size() + 2;
  if (bytes.size() < min) return {"fichero demasiado corto"};
  if (bytes.substr(0, 22) != std::string(kEnvelopeOpen) + "<AUX>") {
    faults.push_back("cabecera: falta <T100020170A0000><AUX>");
  }
  if (bytes.substr(kEnvelopeHeaderLength - 6, 6) != "</AUX>") {
    faults.push_back("cabecera: falta </AUX> en la posición 323");
  }
  const std::string_view lang = bytes.substr(kLanguagePos - 1, 1);
  if (lang != "E" && lang != "C" && lang != "G" && lang != "V") {
    faults.push_back("cabecera: idioma '" + std::string(lang) + "'");
  }
  if (AllBlank(bytes.substr(kVersionPos - 1, 4))) faults.push_back("cabecera: sin versión");
  for (auto [from, to] : {std::pair{23, 52}, {54, 92}, {97, 100}, {110, 322}}) {
    if (!AllBlank(bytes.substr(from - 1, to - from + 1))) {
      faults.push_back("cabecera: reservado no blanco en " + std::to_string(from));
    }
  }
  const std::string tail = std::string(kEnvelopeClose) + "\r\n";
  if (bytes.substr(bytes.size() - tail.size()) != tail) {
    faults.push_back("final: falta </T100020170A0000> y CR LF");
  }
  std::string previous;
  for (const Located& r : Records(bytes, &faults)) {
    const std::string where = std::string("registro ") + r.layout->code;
    if (r.layout->code < previous) faults.push_back(where + ": fuera de orden");
    previous = r.layout->code;
    ValidateRecord(*r.layout, bytes.substr(r.offset, r.layout->length), where, faults);
  }
  return faults;
}

std::string RecordField(std::string_view bytes, std::string_view code, int pos, int length) {
  if (bytes.size() < kEnvelopeHeaderLength + kEnvelopeClose.size() + 2) return "";
  for (const Located& r : Records(bytes, nullptr)) {
    if (code == r.layout->code) return std::string(bytes.substr(r.offset + pos - 1, length));
  }
  return "";
}

std::optional<Decimal> BoxAmount(std::string_view bytes, std::string_view code,
                                 std::string_view box) {
  const LayoutRecord* layout = FindLayoutRecord(code);
  if (layout == nullptr) return std::nullopt;
  const LayoutField* f = FindBox(*layout, box);
  if (f == nullptr) return std::nullopt;
  const std::string raw = RecordField(bytes, code, f->pos, f->length);
  if (raw.empty()) return std::nullopt;
  const bool negative = raw[0] == 'N';
  auto cents = Decimal::Parse(negative ? raw.substr(1) : raw);
  if (!cents) return std::nullopt;
  Decimal value = *cents / Decimal::FromInt(100);
  return negative ? -value : value;
}

}  // namespace tribolex::print::testing
