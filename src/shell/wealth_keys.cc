#include "shell/wealth_keys.h"

namespace tribolex::shell {
namespace {

struct KeyPair {
  const char* shown;
  const char* stored;
};

// Only the keys whose codes differ.
constexpr KeyPair kKeys[] = {
    {"D ", "C3"}, {"E ", "D "}, {"F1", "E1"}, {"F2", "E2"}, {"G1", "F1"},
    {"G2", "F2"}, {"G3", "F3"}, {"G4", "F4"}, {"H1", "F6"}, {"H2", "F5"},
    {"I ", "G "}, {"J ", "H "}, {"K ", "I "}, {"L ", "J "}, {"M ", "K "},
    {"N ", "L "}, {"O ", "M "}, {"P ", "N "}, {"Q ", "O "},
};

std::string Pad2(std::string_view code) {
  std::string out(code.substr(0, 2));
  out.resize(2, ' ');
  return out;
}

}  // namespace

std::string F_DEVUPA(std::string_view stored) {
  const std::string code = Pad2(stored);
  for (const KeyPair& k : kKeys) {
    if (code == k.stored) return k.shown;
  }
  return code;
}

std::string F_ADAPPA(std::string_view shown) {
  const std::string code = Pad2(shown);
  for (const KeyPair& k : kKeys) {
    if (code == k.shown) return k.stored;
  }
  return code;
}

}  // namespace tribolex::shell
