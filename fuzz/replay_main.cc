// Runs the fuzz target without libFuzzer, so that the ordinary build (and
// its sanitized twin in CI) exercises it: a small valid table, then that
// table with a few bytes changed or cut short, `count` times, from a fixed
// seed so that a failure repeats. The libFuzzer build explores far more.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Put16(std::string& s, size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

void Field(std::string& s, const char* name, char type, int length, int decimals) {
  std::string d(32, '\0');
  d.replace(0, std::string(name).size(), name);
  d[11] = type;
  d[16] = static_cast<char>(length);
  d[17] = static_cast<char>(decimals);
  s += d;
}

// A dBase III table: a text, a number, a date and a logical field; two records.
std::string SeedTable() {
  std::string s(32, '\0');
  s[0] = 0x03;
  s[4] = 2;
  Field(s, "TEXTO", 'C', 10, 0);
  Field(s, "VALOR", 'N', 8, 2);
  Field(s, "FECHA", 'D', 8, 0);
  Field(s, "MARCA", 'L', 1, 0);
  s += '\x0D';
  Put16(s, 8, static_cast<unsigned>(s.size()));
  Put16(s, 10, 1 + 10 + 8 + 8 + 1);
  s += " GARCIA      123.4520170502T";
  s += "*LOPEZ        -7.00        F";
  s += '\x1A';
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 20000;
  const std::string seed = SeedTable();
  auto header = tribolex::store::ParseDbfHeader(seed, seed.size(), "SEED.DBF");
  if (!header.ok() || header->record_count != 2) {  // else nothing below reaches the records
    std::fprintf(stderr, "the seed table is refused: %s\n", header.status().ToString().c_str());
    return 1;
  }
  uint64_t state = 0x2545F4914F6CDD1DULL;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
  for (long i = 0; i < count; ++i) {
    std::string input = seed;
    for (uint64_t changes = 1 + next() % 4; changes > 0; --changes) {
      input[next() % input.size()] = static_cast<char>(next() & 0xFF);
    }
    if (next() % 8 == 0) input.resize(next() % input.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
  std::printf("%ld inputs\n", count + 1);
  return 0;
}
