// A failure reaches the message line in Spanish, naming the file.

#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "shell/program.h"

namespace tribolex::shell {
namespace {

// FailureText returns CP850 bytes, so each expected text is compared after Cp850ToUtf8; the Ñ in
// DAÑADO only matches through that conversion.
TEST(FailureTextTest, SaysTheKindInSpanishAndNamesTheFile) {
  const struct {
    Status status;
    const char* text;
  } cases[] = {
      {Status::Corruption("/srv/renta/RENTA17.DBF: record 12 is shorter than the header says"),
       "FICHERO DAÑADO: RENTA17.DBF"},
      {Status::Locked("LISTA17.DBF record 3: held by another process"),
       "OCUPADO EN OTRO PUESTO: LISTA17.DBF"},
      {Status::NotFound("family 7 does not exist"), "NO ENCONTRADO"},
      {Status::IOError("RENTEXTO.DBF: No space left on device"),
       "ERROR DE LECTURA O ESCRITURA: RENTEXTO.DBF"},
      {Status::InvalidArgument("VALOR3: not a number"), "DATO NO VALIDO"},
  };
  for (const auto& c : cases) {
    // A file named at the start of the detail is kept without its folder, so
    // /srv/renta/RENTA17.DBF becomes RENTA17.DBF. The NotFound and InvalidArgument details name no
    // file and give the kind alone.
    EXPECT_EQ(platform::Cp850ToUtf8(FailureText(c.status)), c.text) << c.status.ToString();
  }
}

}  // namespace
}  // namespace tribolex::shell
