#include "platform/cp850.h"

#include <gtest/gtest.h>

namespace tribolex::platform {
namespace {

TEST(Cp850Test, EveryHighByteRoundTripsThroughUtf8) {
  for (int b = 0x20; b < 0x100; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp850(Cp850ToUtf8(one)), one) << "byte " << b;
  }
}

TEST(Cp850Test, SpanishAndFrameCharactersHaveTheirCodePageBytes) {
  EXPECT_EQ(Utf8ToCp850("¿ñÑáéíóúÁÉÍÓÚü¡"),
            "\xA8\xA4\xA5\xA0\x82\xA1\xA2\xA3\xB5\x90\xD6\xE0\xE9\x81\xAD");
  EXPECT_EQ(Utf8ToCp850("╔═╗║╝═╚║░"), "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA\xB0");
  EXPECT_EQ(Cp850ToUtf8("\xA8 OPCION ?"), "¿ OPCION ?");
  EXPECT_EQ(Utf8ToCp850("COL·LEGI"), "COL\xFALEGI");  // Catalan middle dot
}

TEST(Cp850Test, MissingCharactersAndBrokenUtf8BecomeTheReplacement) {
  EXPECT_EQ(Utf8ToCp850("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp850("a\xC3"), "a?");  // truncated sequence
  EXPECT_EQ(Utf8ToCp850("\xFFz"), "?z");  // not a lead byte
}

TEST(Cp850Test, UpperCaseCoversAccentedLetters) {
  std::string text = Utf8ToCp850("peña ñandú árbol mercè");
  for (char& c : text) c = Cp850Upper(c);
  EXPECT_EQ(Cp850ToUtf8(text), "PEÑA ÑANDÚ ÁRBOL MERCÈ");
}

}  // namespace
}  // namespace tribolex::platform
