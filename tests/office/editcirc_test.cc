/*
 * Drives the circular editor through option 3 of ENTRADES. The tests cover offering and saving a
 * new circular, writing nothing without confirmation, wrapping over-wide lines, printing a test
 * copy to PRUEBA.LST, and RENTABLA being back on each path. EditcircTest imports family 12 with
 * one declarant and sets 72-line pages, no office header and MMEMIMPWIN "+". Edit runs a key
 * script and returns the captured screens. It also records in rentabla_back whether RENTABLA is
 * open with records once ENTRADES returns. Saved reads a circular back through ReadCircular.
 */
#include "office/editcirc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "finish/finish_fixture.h"
#include "office/circular.h"
#include "office/entrades.h"
#include "shell/data_tables.h"
#include "support/golden.h"

namespace tribolex::office {
namespace {

using finish::testing::FamilyJson;
using finish::testing::FinishFixture;
using finish::testing::ReadText;
using finish::testing::Screen;
using Lines = std::vector<std::string>;

class EditcircTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Import(FamilyJson(12, " ", {}, {{1, "UNO"}}));
    f.settings().MMEMLUGAR = "MADRID";
    f.settings().MMEMPAGINA = 72;
    f.settings().MMEMCABE = "-";
    f.settings().MMEMIMPWIN = "+";
  }
  // Option "3" of the utilities by `keys`; notes whether RENTABLA is back.
  std::vector<Screen> Edit(const std::string& keys) {
    return f.Run(12, keys, [this](shell::Program& p) {
      p.run().MOPCION = "3";
      ENTRADES(p);
      store::Area& tabla = p.areas.Select(shell::kSlotTabla);
      // used() is tested first, so a closed slot counts as false before its alias or record count
      // is read.
      rentabla_back = tabla.used() && tabla.alias() == "RENTABLA" && tabla.RecCount() > 0;
    });
  }
  Lines Saved(const std::string& name) {
    auto read = ReadCircular(f.dir() / name);
    // When the file cannot be read, a single "<missing>" line stands in for it, so the comparisons
    // report an absent file as a mismatch instead of stopping the test.
    return read.ok() ? *read : Lines{"<missing>"};
  }
  FinishFixture f;
  bool rentabla_back = false;
};

TEST_F(EditcircTest, ANewCircularIsOfferedWrittenByKeysAndSaved) {
  const auto screens = Edit(
      "NUEVA<Enter><Dump>+"
      "Estimado cliente:<Enter><Enter>Le esperamos el lunes.<Up><Up><End><Bs>,<Dump><C-W>"
      "+-<Dump> ");
  ASSERT_EQ(screens.size(), 4u);
  // Row 23 of the first screen holds the not-created notice, and "+" then accepts creating the
  // circular.
  EXPECT_NE(screens[0][23].find("¡ NO ESTA CREADA !"), std::string::npos) << screens[0][23];
  const Screen& editing = screens[1];
  EXPECT_NE(editing[3].find("6.3.- EDITAR CIRCULAR : NUEVA.TXT"), std::string::npos);
  // Rows 8 and 20 start the key help panel beside the editing area.
  EXPECT_EQ(editing[8].find(" ^ = \"Ctrl+\""), 0u) << editing[8];
  EXPECT_EQ(editing[20].find(" ^T  \"   Pal."), 0u) << editing[20];
  // The ":" already shows as "," on screen before saving, inside the box border.
  EXPECT_NE(editing[7].find("║Estimado cliente,  "), std::string::npos) << editing[7];
  EXPECT_NE(screens[2][23].find("¿ CORRECTO ?"), std::string::npos);
  // The third screen still asks for confirmation and carries no printer request.
  EXPECT_EQ(screens[2][23].find("PREPARE"), std::string::npos);
  EXPECT_EQ(Saved("NUEVA.TXT"), (Lines{"Estimado cliente,", "", "Le esperamos el lunes."}));
  EXPECT_TRUE(rentabla_back);
}

TEST_F(EditcircTest, NothingIsWrittenUnlessTheUserSaysSo) {
  ASSERT_TRUE(WriteCircular(f.dir() / "CARTA.TXT", {"Texto original"}).ok());
  // Esc in the editor only beeps; "-" at the confirmation leaves unwritten.
  Edit("CARTA<Enter><C-Y><Esc>otro<C-W>++-");
  EXPECT_EQ(Saved("CARTA.TXT"), (Lines{"Texto original"}));
  // Esc at the questions does not skip them; "+" at the confirmation asks
  // again, and "-" to saving the second time keeps the file.
  Edit("CARTA<Enter><C-Y>otro<C-W><Esc>+-+-- ");
  EXPECT_EQ(Saved("CARTA.TXT"), (Lines{"Texto original"}));
  // A circular that does not exist and is not to be created.
  Edit("OTRA<Enter>-");
  // Answering "-" to the creation offer leaves no file on disk.
  EXPECT_FALSE(std::filesystem::exists(f.dir() / "OTRA.TXT"));
}

TEST_F(EditcircTest, ALineWiderThanTheAreaIsWrappedAtABlankNeverCut) {
  const std::string wide =
      "Les recordamos que el plazo de presentacion de la declaracion termina el dia treinta";
  // The first line is 84 characters long. The second is 70 X's with no blank in it.
  ASSERT_TRUE(WriteCircular(f.dir() / "LARGA.TXT", {wide, std::string(70, 'X')}).ok());
  Edit("LARGA<Enter><C-W>+- ");
  // The width is 60. "Les recordamos ... de la" is 49 characters, and adding " declaracion" would
  // reach 61, so the break falls at that blank and the blank is dropped. The 70 X's have no blank,
  // so they split into 60 and 10.
  EXPECT_EQ(Saved("LARGA.TXT"), (Lines{"Les recordamos que el plazo de presentacion de la",
                                       "declaracion termina el dia treinta", std::string(60, 'X'),
                                       std::string(10, 'X')}));
}

TEST_F(EditcircTest, TheTestCopyShowsPlaceholdersAndRentablaIsBackOnEveryPath) {
  ASSERT_TRUE(
      WriteCircular(f.dir() / "CARTA.TXT", {"Estimado cliente:", "", "Hasta pronto."}).ok());
  // <C-PgDn> goes to the last line and <Enter> opens a new line after it. The two "+" lead to the
  // printer request caught by the first <Dump>, and the copy lands in PRUEBA.LST.
  const auto screens = Edit("CARTA<Enter><C-PgDn><Enter>Un saludo.<C-W>++<Dump> ");
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_NE(screens[0][23].find("¡ PREPARE LA IMPRESORA !"), std::string::npos) << screens[0][23];
  EXPECT_EQ(Saved("CARTA.TXT"), (Lines{"Estimado cliente:", "", "Hasta pronto.", "Un saludo."}));
  ::tribolex::testing::ExpectGolden(ReadText(f.dir() / "PRUEBA.LST"), "tests/office/golden",
                                    "test_copy.txt");
  EXPECT_TRUE(rentabla_back);

  // An empty text has nothing to print.
  const auto empty = Edit("VACIA<Enter>+<C-W>-+<Dump> <Dump> ");
  ASSERT_EQ(empty.size(), 3u);
  EXPECT_NE(empty[1][23].find("¡ NO HAY TEXTO QUE IMPRIMIR !"), std::string::npos) << empty[1][23];
  EXPECT_TRUE(rentabla_back);
  EXPECT_FALSE(std::filesystem::exists(f.dir() / "VACIA.TXT"));

  // A printer that cannot be used.
  f.settings().MMEMIMPWIN = "-";
  f.settings().MMEMPUERTO = "";
  // Reset so that a true left over from the earlier Edit calls cannot pass this check.
  rentabla_back = false;
  Edit("CARTA<Enter><C-W>-+  ");
  EXPECT_TRUE(rentabla_back);
}

}  // namespace
}  // namespace tribolex::office
