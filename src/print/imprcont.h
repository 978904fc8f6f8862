#pragma once

#include <string>
#include <string_view>

#include "calc/family_data.h"
#include "calc/liquidation.h"
#include "platform/printer_port.h"
#include "shell/program.h"

namespace tribolex::print {

// One run on the printer of the pre-printed forms: a batch of continuous
// forms or a booklet. The alignment confirmed once (MAJUSTE "+") holds for
// the rest of the run.
struct PaperRun {
  platform::PrinterPort& port;
  bool booklet = false;  // MLINEA -1: the booklet's alignment line differs
  char MAJUSTE = ' ';
};

// What became of one declaration.
enum class Printed {
  kDone,     // its pages went to the printer
  kSkipped,  // nothing to print (a second-deadline document without one)
  kStopped,  // the printer was not ready and the user gave up ("-")
};

// The declaration being printed: its family, digit ('0' the joint
// return) and form class MCLASE ('O', 'S', 'C').
struct PaperDeclaration {
  const calc::FamilyData& family;
  char digit = '1';
  char MCLASE = 'O';
};

// The alignment test of a run: while MAJUSTE is not "+", checks the printer
// (when MMEMIMPRE is "+"), sends Esc "C" "H" (72-line page), the
// identification line `ident` and on the next line "." at column 60 with a
// carriage return, and asks "¿ CORRECTO ?". False when the user gave up at
// the printer check (made again after the answer when the port is no
// longer ready) or the port refused the bytes (said on row 23).
bool AlignPrinter(shell::Program& p, PaperRun& run, const std::string& ident);

// IMPRCONT on paper: computes the return (calc::Liquidate into
// p.liquidation) and prints each page of MMENUCONT (two-character codes)
// after the alignment test, "IMPRIMIENDO " + code + " " + MNOMBREVIS on
// row 23 (the booklet names the page: "PAGINA " + code, "DOCUMENTO
// INGRESO", "SEGUNDO PLAZO", moves the identification of the
// second-deadline sheet two columns right, and with MMEMHACI "+" identifies
// the other sheets of a simplified return by "CODIGO : " + MCODIGO). Every sheet starts with the
// family number and digit; pages "2 " to "16" also carry the identity number and name on their row
// 3
// (`id_row`, row 2 on the booklet's simplified form). A list that is the
// second-deadline document alone skips a declaration without one (CUOTA
// 0 or less, or FRACCIONAR "-"). `extra_feeds` sheets are fed after the
// last page.
Printed IMPRCONT(shell::Program& p, PaperRun& run, const PaperDeclaration& d,
                 std::string_view MMENUCONT, int extra_feeds = 0, int id_row = 3);

}  // namespace tribolex::print
