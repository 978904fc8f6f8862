#include <gtest/gtest.h>

#include <string>

#include "finish/finish_fixture.h"
#include "invoice_fixture.h"
#include "office/limicirc.h"

namespace tribolex::office {
namespace {

using finish::testing::FinishFixture;
using finish::testing::ReadText;
using testing::Line;
using testing::StoreInvoice;

class LabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ImportAddressedClients(f);
    f.settings().MMEMIMPWIN = "+";
  }
  std::string Labels(const std::string& keys) {
    f.Run(12, keys, [](shell::Program& p) {
      p.run().MOPCION = "7";
      LIMICIRC(p);
    });
    return ReadText(f.dir() / "ETIQUETA.LST");
  }
  FinishFixture f;
};

const std::string kPad(30, ' ');

TEST_F(LabelsTest, ThreeDeclarantsFillOneRowAndHalfOfTheNext) {
  // By declarations, every family, every declarant, any state, one label
  // each.
  const std::string text = Labels("-<Enter><Enter>-++1<Enter> ");
  const std::string expected =
      "PEREZ GOMEZ JUAN                     LOPEZ DIAZ ANA\n"
      "CALLE MAYOR 5 B                      CALLE MAYOR 5 B\n"
      "28001 MADRID MADRID                  28001 MADRID MADRID\n" +
      kPad + " 12/1  " + kPad +
      " 12/2\n"
      "\f"
      "RUIZ SOLA EVA\n"
      "CALLE MAYOR 5 B\n"
      "28001 MADRID MADRID\n" +
      kPad +
      " 14/1\n"
      "\f\n";
  EXPECT_EQ(text, expected);
}

TEST_F(LabelsTest, ByInvoicesEachInvoicedDeclarantGetsItsLabels) {
  StoreInvoice(f.dir(), 14, '1', 3, Date{2018, 5, 2}, {Line("RENTA", true, true, 10000)});
  // By invoices: numbers 1 to 20 on the working date, every family, three
  // labels: one full row and a half one.
  const std::string text = Labels("+1<Enter>20<Enter><Enter><Enter><Enter><Enter>3<Enter> ");
  const std::string row = "RUIZ SOLA EVA                        RUIZ SOLA EVA\n";
  EXPECT_EQ(text.substr(0, row.size()), row);
  EXPECT_NE(text.find("\fRUIZ SOLA EVA\n"), std::string::npos) << text;
}

TEST_F(LabelsTest, BothStatesRefusedPrintNothingAndSaySo) {
  const auto screens = f.Run(12, "-<Enter><Enter>---1<Enter><Dump> <Dump> ", [](shell::Program& p) {
    p.run().MOPCION = "7";
    LIMICIRC(p);
  });
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[0][19].find("¡ ESTAS CONDICIONES NO IMPRIMIRAN NADA !"), std::string::npos)
      << screens[0][19];
  EXPECT_NE(screens[1][23].find("¡ ESTAS CONDICIONES NO IMPRIMEN !, Pulse una tecla ..."),
            std::string::npos)
      << screens[1][23];
  EXPECT_EQ(ReadText(f.dir() / "ETIQUETA.LST"), "");
}

}  // namespace
}  // namespace tribolex::office
