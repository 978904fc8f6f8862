#include "office/limifact.h"

#include <gtest/gtest.h>

#include <string>

#include "finish/finish_fixture.h"
#include "invoice_fixture.h"
#include "platform/cp850.h"

namespace tribolex::office {
namespace {

using finish::testing::FamilyJson;
using finish::testing::FinishFixture;
using finish::testing::ReadText;
using testing::Line;
using testing::StoreInvoice;

// Three invoices: 12/1 (RENTA 100.00 with VAT and withholding, PATRIMONIO
// 50.00 with VAT, paid by bank), 12/2 (CONSULTA 40.00, no tax) and 14/1,
// dated a day later; VAT 21%, withholding 15%, output to text files.
class LimifactTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Import(FamilyJson(12, "+", {}, {{1, "PEREZ GOMEZ JUAN"}, {2, "LOPEZ DIAZ ANA"}}));
    f.Import(FamilyJson(14, " ", {}, {{1, "RUIZ SOLA EVA"}}));
    const Date may2{2018, 5, 2}, may3{2018, 5, 3};
    StoreInvoice(f.dir(), 12, '1', 8, may2,
                 {Line("DECLARACION DE LA RENTA", true, true, 10000),
                  Line("DECLARACION DE PATRIMONIO", true, false, 5000)},
                 "CAJA RURAL 1234");
    StoreInvoice(f.dir(), 12, '2', 9, may2, {Line("CONSULTA", false, false, 4000)});
    StoreInvoice(f.dir(), 14, '1', 10, may3, {Line("DECLARACION DE LA RENTA", true, true, 7000)});
    shell::Settings& set = f.settings();
    set.MMEMIVA = 21;
    set.MMEMRET = 15;
    set.MMEMIMPWIN = "+";
    set.MMEMLUGAR = "MADRID";
    set.MMEMLINEA1 = "ASESORIA PEREZ";
    set.MMEMLINEA2 = "C/ MAYOR 1";
  }
  // Option `option` over numbers 1 to 20, the working date (2 May 2018)
  // both ends, every family; `extra` answers the rest before the
  // confirmation.
  std::string Run(const std::string& option, const std::string& extra) {
    f.Run(12, "1<Enter>20<Enter><Enter><Enter><Enter><Enter>" + extra + " ",
          [option](shell::Program& p) {
            p.run().MOPCION = option;
            LIMIFACT(p);
          });
    return ReadText(f.dir() / (option == "4" ? "LISTFACT.TXT" : "FACTURAS.TXT"));
  }
  FinishFixture f;
};

// 12/1: B 150.00; V 150.00 x 21% = 31.50; R 100.00 x 15% = 15.00;
// total 150.00 + 31.50 - 15.00 = 166.50. 12/2: 40.00 with no tax.
TEST_F(LimifactTest, TheListingShowsEachInvoiceWithItsTaxLinesAndTotal) {
  const std::string expected = platform::Utf8ToCp850(
      "\n"
      "     Fecha : 02-05-18                                       Página :  1\n"
      "\n"
      "             LISTADO DE FACTURAS\n"
      "\n"
      "│ NUM.│ FECHA  │ CLIENTE       │   C O N C E P T O            │BASE │ IMPORTE  │\n"
      "-------------------------------------------------------------------------------\n"
      "     8 02-05-18  12/1           DECLARACION DE LA RENTA        I. R.     100.00\n"
      " PEREZ GOMEZ JUAN               DECLARACION DE PATRIMONIO      I.         50.00\n"
      "                                I.V.A.   21% S/B.I.     150.00            31.50\n"
      "                                RET.IRPF 15% S/B.R.     100.00           -15.00\n"
      "                                T O T A L   F A C T U R A                166.50\n"
      " PAGADERA : CAJA RURAL 1234\n"
      "-------------------------------------------------------------------------------\n"
      "     9 02-05-18  12/2           CONSULTA                                  40.00\n"
      " LOPEZ DIAZ ANA\n"
      "                                T O T A L   F A C T U R A                 40.00\n"
      "-------------------------------------------------------------------------------\n");
  EXPECT_EQ(Run("4", ""), expected);
}

TEST_F(LimifactTest, AnInvoiceCutByThePageGoesOnUnderContinuacion) {
  f.settings().MMEMPAGINA = 20;  // five item lines a page
  const std::string text = Run("4", "");
  const std::string page2 = platform::Utf8ToCp850(
      "     Fecha : 02-05-18                                       Página :  2\n"
      "\n"
      "             LISTADO DE FACTURAS\n"
      "\n"
      "│ NUM.│ FECHA  │ CLIENTE       │   C O N C E P T O            │BASE │ IMPORTE  │\n"
      "-------------------------------------------------------------------------------\n"
      " Continuación    12/1\n"
      " PEREZ GOMEZ JUAN\n"
      " PAGADERA : CAJA RURAL 1234\n");
  EXPECT_NE(text.find(page2), std::string::npos) << text;
}

TEST_F(LimifactTest, NoInvoiceInTheRangesSaysSo) {
  const auto screens =
      f.Run(12, "30<Enter>40<Enter><Enter><Enter><Enter><Enter> <Dump> ", [](shell::Program& p) {
        p.run().MOPCION = "4";
        LIMIFACT(p);
      });
  ASSERT_GE(screens.size(), 1u);
  EXPECT_NE(screens[0][23].find("¡ NO HAY FACTURAS PARA LISTAR !, Pulse un tecla ..."),
            std::string::npos)
      << screens[0][23];
  EXPECT_EQ(ReadText(f.dir() / "LISTFACT.TXT"), "");
}

// The form of invoice 8: the total with asterisks ahead of it, each line,
// the tax lines with their bases, the payment text, the office header
// (MMEMCABFAC "+") beside the addressee.
TEST_F(LimifactTest, AnInvoiceFormCarriesTheTotalTheLinesAndTheAddressee) {
  f.settings().MMEMCABFAC = "+";
  const std::string text = Run("5", "+");
  const std::string form =
      "           12/1\n"
      "\n"
      "          Fra.     8     MADRID                         ****166.50\n"
      "\n"
      "                       02-05-18                 A la vista\n"
      "\n"
      "               DECLARACION DE LA RENTA                      100.00\n"
      "               DECLARACION DE PATRIMONIO                     50.00\n"
      "               I.V.A.   21% S/B.I.     150.00                31.50\n"
      "               RET.IRPF 15% S/B.R.     100.00               -15.00\n"
      "\n"
      "\n"
      "   PAGADERA :  CAJA RURAL 1234\n"
      "                                                  ASESORIA PEREZ\n"
      "               PEREZ GOMEZ JUAN                   C/ MAYOR 1\n"
      "\n\n\n\n";
  EXPECT_EQ(text.substr(0, text.find("-----")), form) << text;
  // The second invoice starts a form of its own.
  EXPECT_NE(text.find("-\n           12/2\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tribolex::office
