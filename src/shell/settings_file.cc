#include "shell/settings_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <variant>

#include "base/text.h"
#include "platform/file.h"

namespace tribolex::shell {
namespace {

using mem_format::kHeaderSize;

double LoadDouble(const unsigned char* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void StoreDouble(double d, std::string& out) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof d);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// The double read from the file, as exact decimal text at `decimals`.
Decimal DecimalFromDouble(double d, int decimals) {
  if (!std::isfinite(d)) return Decimal();
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, Decimal::kScale), d);
  return Decimal::Parse(text).value_or(Decimal());
}

double DoubleFromDecimal(Decimal n, int decimals) {
  const std::string text = n.ToString(std::clamp(decimals, 0, Decimal::kScale));
  return std::strtod(text.c_str(), nullptr);
}

// Integer digits (a minus sign counts as one), plus point and decimals.
int NumberWidth(Decimal n, int decimals) {
  std::string whole = n.Truncate(0).ToString(0);
  int width = static_cast<int>(whole.size());
  if (n.IsNegative() && whole[0] != '-') ++width;  // -0.5: "0" plus the sign
  return decimals > 0 ? width + 1 + decimals : width;
}

bool IsSettingName(const std::string& name) { return Upper(name).rfind("MMEM", 0) == 0; }

using Member = std::variant<std::string Settings::*, int Settings::*, Date Settings::*>;
struct KnownSetting {
  const char* name;
  Member member;
};

#define SETTING(n) \
  KnownSetting { #n, &Settings::n }
const std::array kKnown = {
    SETTING(MMEMCONFIR), SETTING(MMEMAVISO),  SETTING(MMEMCOLOR),  SETTING(MMEMCURSOR),
    SETTING(MMEMPAGINA), SETTING(MMEMIMPWIN), SETTING(MMEMDIRWIN), SETTING(MMEMIMPRE),
    SETTING(MMEMDOS),    SETTING(MMEMFACTUR), SETTING(MMEMREFER),  SETTING(MMEMSOLO1),
    SETTING(MMEMCOPIA),  SETTING(MMEMLENGU),  SETTING(MMEMHACI),   SETTING(MMEMDISTRI),
    SETTING(MMEMDIRANT), SETTING(MMEMLINEA1), SETTING(MMEMLINEA2), SETTING(MMEMLINEA3),
    SETTING(MMEMLINEA4), SETTING(MMEMLINEA5), SETTING(MMEMLINEA6), SETTING(MMEMLUGAR),
    SETTING(MMEMCABFAC), SETTING(MMEMCABE),   SETTING(MMEMIVA),    SETTING(MMEMRET),
    SETTING(MMEMNUMERO), SETTING(MMEMFECHA),  SETTING(MMEMIMPOR),  SETTING(MMEMPUERTO),
    SETTING(MMEM1BLO1),  SETTING(MMEM2BLO1),  SETTING(MMEM2BLO2),  SETTING(MMEM3BLO1),
    SETTING(MMEM3BLO2),  SETTING(MMEMSIM),    SETTING(MMEMPAD),    SETTING(MMEMSIMPEG),
    SETTING(MMEMABR),    SETTING(MMEM1PAT1),  SETTING(MMEM2PAT1),  SETTING(MMEM2PAT2),
    SETTING(MMEM3PAT1),  SETTING(MMEMVERSIO), SETTING(MMEMNIFDES),
};
#undef SETTING

const KnownSetting* FindKnown(const std::string& name) {
  for (const KnownSetting& k : kKnown) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

MemValue Get(const Settings& s, const Member& member) {
  if (auto p = std::get_if<std::string Settings::*>(&member)) return MemValue::Text(s.**p);
  if (auto p = std::get_if<int Settings::*>(&member)) {
    return MemValue::Number(Decimal::FromInt(s.**p));
  }
  return MemValue::OfDate(s.*std::get<Date Settings::*>(member));
}

void Set(Settings& s, const Member& member, const MemValue& v) {
  if (auto p = std::get_if<std::string Settings::*>(&member)) {
    if (v.kind == 'C') s.** p = v.text;
    if (v.kind == 'N') s.** p = v.number.ToString(v.decimals);
  } else if (auto p = std::get_if<int Settings::*>(&member)) {
    if (v.kind == 'N') s.** p = static_cast<int>(v.number.RoundHalfAwayFromZero(0).IntegerPart());
    if (v.kind == 'C') {
      if (auto n = Decimal::Parse(v.text)) s.** p = static_cast<int>(n->IntegerPart());
    }
  } else if (v.kind == 'D') {
    s.*std::get<Date Settings::*>(member) = v.date;
  }
}

}  // namespace

MemValue MemValue::Number(Decimal n, int decimals) {
  MemValue v;
  v.kind = 'N';
  v.number = n.RoundHalfAwayFromZero(decimals);
  v.decimals = decimals;
  v.width = NumberWidth(v.number, decimals);
  return v;
}

Result<std::vector<MemVariable>> DecodeMem(std::string_view bytes, std::string_view source) {
  std::vector<MemVariable> out;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t pos = 0;
  while (bytes.size() - pos >= static_cast<size_t>(kHeaderSize)) {
    const unsigned char* h = data + pos;
    MemVariable var;
    for (int i = 0; i < mem_format::kNameSize && h[i] != 0; ++i) {
      var.name.push_back(static_cast<char>(h[i]));
    }
    var.name = Upper(var.name);
    const char kind = static_cast<char>(h[mem_format::kKindOffset] & ~mem_format::kKindFlag);
    const int lo = h[mem_format::kLengthOffset];
    const int hi = h[mem_format::kLengthOffset + 1];
    pos += kHeaderSize;
    size_t size = 0;
    switch (kind) {
      case 'C':
        size = lo + 256 * hi;
        break;
      case 'N':
      case 'D':
        size = 8;
        break;
      case 'L':
        size = 1;
        break;
      default:
        return Status::Corruption(std::string(source) + ": variable " + var.name +
                                  " has an unknown kind");
    }
    if (bytes.size() - pos < size) {
      return Status::Corruption(std::string(source) + ": value of " + var.name + " is truncated");
    }
    const unsigned char* v = data + pos;
    var.value.kind = kind;
    if (kind == 'C') {
      var.value.text.assign(reinterpret_cast<const char*>(v), size > 0 ? size - 1 : 0);
    } else if (kind == 'N') {
      var.value.width = lo;
      var.value.decimals = hi;
      var.value.number = DecimalFromDouble(LoadDouble(v), hi);
    } else if (kind == 'D') {
      const double jd = LoadDouble(v);
      if (std::isfinite(jd) && jd >= 1.0) {
        var.value.date = Date::FromJulianDay(static_cast<int64_t>(std::llround(jd)));
      }
    } else {
      var.value.logical = v[0] != 0;
    }
    pos += size;
    out.push_back(std::move(var));
  }
  // What follows the last variable is the end byte; anything else is a
  // file cut inside its last header.
  if (pos < bytes.size() && data[pos] != static_cast<unsigned char>(mem_format::kEndByte)) {
    return Status::Corruption(std::string(source) + ": cut inside the header after " +
                              (out.empty() ? std::string("the start") : out.back().name));
  }
  return out;
}

Result<std::string> EncodeMem(const std::vector<MemVariable>& variables) {
  std::string out;
  for (const MemVariable& var : variables) {
    if (var.name.empty() || var.name.size() > mem_format::kMaxNameLength) {
      return Status::InvalidArgument("settings variable name \"" + var.name +
                                     "\" is not 1-10 characters");
    }
    std::string header(kHeaderSize, '\0');
    std::memcpy(header.data(), var.name.data(), var.name.size());
    const MemValue& v = var.value;
    header[mem_format::kKindOffset] = static_cast<char>(v.kind | mem_format::kKindFlag);
    int lo = 1, hi = 0;
    if (v.kind == 'C') {
      const size_t length = v.text.size() + 1;
      if (length > 0xFFFF)
        return Status::InvalidArgument("settings text " + var.name + " is too long");
      lo = static_cast<int>(length & 0xFF);
      hi = static_cast<int>(length >> 8);
    } else if (v.kind == 'N') {
      lo = NumberWidth(v.number.RoundHalfAwayFromZero(v.decimals), v.decimals);
      hi = v.decimals;
    } else if (v.kind != 'D' && v.kind != 'L') {
      return Status::InvalidArgument("settings variable " + var.name + " has an unknown kind");
    }
    header[mem_format::kLengthOffset] = static_cast<char>(lo);
    header[mem_format::kLengthOffset + 1] = static_cast<char>(hi);
    out += header;
    switch (v.kind) {
      case 'C':
        out += v.text;
        out.push_back('\0');
        break;
      case 'N':
        StoreDouble(DoubleFromDecimal(v.number, v.decimals), out);
        break;
      case 'D':
        StoreDouble(v.date.IsEmpty() ? 0.0 : static_cast<double>(v.date.JulianDay()), out);
        break;
      default:
        out.push_back(v.logical ? 1 : 0);
    }
  }
  out.push_back(mem_format::kEndByte);
  return out;
}

Result<std::vector<MemVariable>> ReadMemFile(const std::filesystem::path& path) {
  // Through the platform's file: a folder in the file's place or a failing
  // network share is an IOError status, never an exception.
  auto file = platform::File::Open(path, platform::File::Mode::kRead);
  if (!file.ok()) return file.status();
  auto size = file->Size();
  if (!size.ok()) return size.status();
  std::string bytes(*size, '\0');
  if (Status st = file->ReadExactlyAt(0, bytes.data(), bytes.size()); !st.ok()) return st;
  return DecodeMem(bytes, path.string());
}

Status WriteMemFile(const std::filesystem::path& path, const std::vector<MemVariable>& variables) {
  Result<std::string> bytes = EncodeMem(variables);
  if (!bytes.ok()) return bytes.status();
  return platform::WriteWholeFile(path, *bytes);
}

std::vector<MemVariable> SettingsToVariables(const Settings& settings) {
  std::vector<MemVariable> out;
  for (const KnownSetting& k : kKnown) out.push_back({k.name, Get(settings, k.member)});
  for (const auto& [name, value] : settings.extras) {
    if (IsSettingName(name) && !FindKnown(name)) out.push_back({name, value});
  }
  std::sort(out.begin(), out.end(),
            [](const MemVariable& a, const MemVariable& b) { return a.name < b.name; });
  return out;
}

void ApplyVariables(const std::vector<MemVariable>& variables, Settings& settings) {
  for (const MemVariable& var : variables) {
    if (const KnownSetting* k = FindKnown(var.name)) {
      Set(settings, k->member, var.value);
    } else {
      settings.extras[var.name] = var.value;
    }
  }
}

Status LoadSettings(const std::filesystem::path& path, Settings& settings) {
  Result<std::vector<MemVariable>> vars = ReadMemFile(path);
  if (!vars.ok()) return vars.status();
  ApplyVariables(*vars, settings);
  return Status::Ok();
}

Status SaveSettings(const std::filesystem::path& path, const Settings& settings) {
  return WriteMemFile(path, SettingsToVariables(settings));
}

void SetStartValues(const std::filesystem::path& folder, Settings& settings) {
  const Settings constants;
  settings.MMEMDIRANT = "RENTA16";
  for (std::string Settings::*block :
       {&Settings::MMEM1BLO1, &Settings::MMEM2BLO1, &Settings::MMEM2BLO2, &Settings::MMEM3BLO1,
        &Settings::MMEM3BLO2, &Settings::MMEMSIM, &Settings::MMEMPAD, &Settings::MMEMSIMPEG,
        &Settings::MMEMABR, &Settings::MMEM1PAT1, &Settings::MMEM2PAT1, &Settings::MMEM2PAT2,
        &Settings::MMEM3PAT1}) {
    settings.*block = constants.*block;
  }
  bool import = false;
  for (const char* name : {"EMPDN17.TXT", "EMPDS17.TXT", "EMPEM17.TXT", "AGREM17.TXT"}) {
    std::error_code ec;
    if (std::filesystem::exists(folder / name, ec)) import = true;
  }
  settings.MMEMIMPOR = import ? "+" : "-";
}

}  // namespace tribolex::shell
