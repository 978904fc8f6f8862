// A circular from start to end: written in the editor by keys, saved, then
// printed for clients chosen by declarations and by invoices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finish/finish_fixture.h"
#include "invoice_fixture.h"
#include "office/circular.h"
#include "office/entrades.h"
#include "support/golden.h"

namespace tribolex::office {
namespace {

using finish::testing::FinishFixture;
using finish::testing::ReadText;
using testing::Line;
using testing::StoreInvoice;

class CircularLettersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ImportAddressedClients(f);
    const Date may2{2018, 5, 2};
    StoreInvoice(f.dir(), 12, '2', 8, may2, {Line("HONORARIOS RENTA", true, true, 10000)});
    StoreInvoice(f.dir(), 14, '1', 9, may2, {Line("CONSULTA", false, false, 4000)});
    shell::Settings& set = f.settings();
    set.MMEMIMPWIN = "+";
    set.MMEMLUGAR = "MADRID";
    set.MMEMLINEA1 = "ASESORIA PEREZ";
    set.MMEMLINEA2 = "C/ MAYOR 1";
    set.MMEMLINEA3 = "28001 MADRID";
  }
  // Option `option` of the utilities by `keys`.
  void Utilities(const std::string& option, const std::string& keys) {
    f.Run(12, keys, [option](shell::Program& p) {
      p.run().MOPCION = option;
      ENTRADES(p);
    });
  }
  FinishFixture f;
};

TEST_F(CircularLettersTest, WrittenByKeysSavedAndPrintedByDeclarationsAndByInvoices) {
  // Forty numbered points after the letter make it run onto a second page
  // at either page length.
  std::string points;
  std::vector<std::string> point_lines;
  for (int i = 1; i <= 40; ++i) {
    point_lines.push_back("Punto " + std::to_string(i) + ".");
    points += "<Enter>" + point_lines.back();
  }
  Utilities("3",
            "AVISO<Enter>+"
            // Typed first, a line to drop at the top.
            "BORRAR<Enter>Estimado cliente:<Enter><Enter>Le esperamos en la oficina.<Enter>"
            "Traiga sus datos<Enter><Enter>Atentamente,<Enter>LA ASESORIA"
            // The first line deleted; ":" rubbed out and "," typed.
            "<C-PgUp><C-Y><End><Bs>,"
            // Two lines joined by Del at the end of the first.
            "<Down><Down><End> <Del>"
            // Bs at the start of the last line joins it up; Enter splits
            // it again; text added at its end.
            "<C-PgDn><Home><Bs><Enter><End> S.L."
            // A page up and down lands on the last line; a line after it.
            "<PgUp><PgDn><Enter>Madrid, mayo de 2018" +
                points + "<C-W>+- ");
  auto saved = ReadCircular(f.dir() / "AVISO.TXT");
  ASSERT_TRUE(saved.ok());
  std::vector<std::string> expected = {"Estimado cliente,",
                                       "",
                                       "Le esperamos en la oficina. Traiga sus datos",
                                       "",
                                       "Atentamente,",
                                       "LA ASESORIA S.L.",
                                       "Madrid, mayo de 2018"};
  expected.insert(expected.end(), point_lines.begin(), point_lines.end());
  EXPECT_EQ(*saved, expected);

  // By declarations: every family, every declarant, any state; no office
  // header, 66-line pages: 54 lines a page, 18 taken by page 1's head.
  f.settings().MMEMCABE = "-";
  f.settings().MMEMPAGINA = 66;
  Utilities("6", "AVISO<Enter>-<Enter><Enter>-++ ");
  ::tribolex::testing::ExpectGolden(ReadText(f.dir() / "CIRCULAR.LST"), "tests/office/golden",
                                    "circular_declarations.txt");

  // By invoices 1 to 20 of the working date: 12/2 and 14/1; with the
  // header, 72-line pages: 60 lines a page.
  f.settings().MMEMCABE = "+";
  f.settings().MMEMPAGINA = 72;
  Utilities("6", "AVISO<Enter>+1<Enter>20<Enter><Enter><Enter><Enter><Enter> ");
  ::tribolex::testing::ExpectGolden(ReadText(f.dir() / "CIRCULAR.LST"), "tests/office/golden",
                                    "circular_invoices.txt");
}

TEST_F(CircularLettersTest, PrintingToATextFileNeverOverwritesACircular) {
  // Circulars are ".TXT" files of the working folder; the printed copies
  // and labels go to ".LST" files, so no circular's name can be theirs.
  for (const char* name : {"CIRCULAR", "ETIQUETA", "PRUEBA"}) {
    ASSERT_TRUE(WriteCircular(f.dir() / (std::string(name) + ".TXT"), {"Texto"}).ok());
  }
  Utilities("6", "CIRCULAR<Enter>-<Enter><Enter>-++ ");
  Utilities("7", "-<Enter><Enter>-++1<Enter> ");
  Utilities("3", "PRUEBA<Enter><C-W>-+ ");
  for (const char* name : {"CIRCULAR", "ETIQUETA", "PRUEBA"}) {
    auto text = ReadCircular(f.dir() / (std::string(name) + ".TXT"));
    ASSERT_TRUE(text.ok()) << name;
    EXPECT_EQ(*text, std::vector<std::string>{"Texto"}) << name;
  }
  EXPECT_NE(ReadText(f.dir() / "CIRCULAR.LST").find("N/Ref.: CIRCULAR.TXT  12/1"),
            std::string::npos);
  EXPECT_NE(ReadText(f.dir() / "PRUEBA.LST").find("N/Ref.: PRUEBA.TXT DECLA."), std::string::npos);
}

}  // namespace
}  // namespace tribolex::office
