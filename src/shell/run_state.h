#pragma once

#include <cstdint>
#include <string>

#include "base/date.h"
#include "platform/console.h"
#include "store/decimal.h"

namespace tribolex::shell {

// The process-wide run values of the program (option last answered, family
// in work, declarant lists, messages...). One instance lives for the whole
// run and is passed by reference to every screen.
struct RunState {
  std::string MOPCION = " ";   // option last chosen at any prompt
  std::string MMENU;           // valid option characters of the current prompt
  std::string MMENSAJE;        // text appended to the next option prompt
  std::string M_SALTO = " ";   // "+" when "." skipped the rest of a screen
  std::string MPASA = " ";     // "+" when Esc left a form
  int M_ULTIMA_T = 0;          // key that ended the calculator's operand
  int MLIN = 0;                // line counter of a screen listing
  // Frame strings in CP850: "╔═╗║╝═╚║" and nine blanks (blanks a region).
  std::string MMARCO = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
  std::string MBORRAR = std::string(9, ' ');

  // Start-up and main menu.
  std::string MVERSION = "TRIBOLEX";   // product name in titles and messages
  std::string MTITULVER = "REDTITUL";  // the title-screen routine
  platform::Region MPANTAMENU;         // empty framed background of every menu
  int MNUMERO = 0;            // family in work: 0 none, 999 new, -1 leave
  std::string MNOMBRE = std::string(35, ' ');  // name of the first declarant
  uint32_t MREGISLIS = 0;     // LISTA17 record of the family header
  uint32_t MREGIS = 0;        // LISTA17 record of the declarant in work
  std::string MMENUDECLA = " ";  // declarant digits of the family in work
  int MCOMUNIDAD = 0;         // community code of the family
  int MCONYUCOM = 0;          // community code of the spouse
  Date MFECHA;                // working date printed on listings
  int MLONG = 72;             // printed page length, from MMEMPAGINA
  int MCURSOR = 1;            // cursor shape, from MMEMCURSOR
  int MDIAS = 0;
  std::string MDECLAEXT = " ";
  int MPART = 1;
  std::string MCODIGO;        // printing

  // Family and declarant selection.
  std::string MDECLAR = " ";    // declarant digit chosen; "-" left the prompt
  std::string MPERCE;           // label of the declarant chosen ("DECLAR.", ...)
  std::string MMENUVAL;         // declarant digits the caller accepts
  platform::Region MPANTAENTR;  // the caller's screen, rows 2-24

  // Tax-year constants.
  Date MRENPERINI{2016, 12, 31};  // day before the tax period
  Date MRENPERFIN{2017, 12, 31};  // last day of the tax period
  Decimal MPATOBLBIE = Decimal::FromInt(2000000);  // gross assets: wealth return due
  Decimal MPATDEDGEN = Decimal::FromInt(700000);   // general wealth-tax exemption
};

}  // namespace tribolex::shell
