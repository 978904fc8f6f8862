/*
 * Runs printing option 2.1. IMPRCUAD loads the chosen family, then either goes straight to the
 * joint return or loops asking for a declarant through F_DECLARAN. PrintPages computes that return
 * and shows the class's page menu, with "->" against pages whose A_PAGINA flag is set. It then
 * sends each page code entered to a freshly opened printer as a booklet PaperRun through IMPRCONT.
 * Leaving the page prompt with '-' goes to AskMark, which writes the printed state. The family is
 * then reloaded so the declarant list shows the new state.
 */
#include "print/imprcuad.h"

#include <string>

#include "base/text.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "print/filing_batch.h"
#include "print/imprcont.h"
#include "print/ren_pages.h"
#include "shell/declarant_select.h"
#include "shell/page_prompt.h"
#include "shell/prompts.h"
#include "shell/report_output.h"
#include "shell/windows.h"

namespace tribolex::print {
namespace {

using platform::cp850_literals::operator""_cp850;

const char kTitle[] = " 2.1.- IMPRIMIR CUADERNILLO C.H.H. \"CASTELLANA\" ";

// The page menu of the class with "->" on the pages that hold data; the
// accepted page codes.
std::string ShowPages(shell::Program& p, char MCLASE, bool M_SEGUNDO) {
  shell::Screen& s = p.screen;
  const auto& flag = p.liquidation.A_PAGINA;
  // Class 'C' has only the refund request form. The accepted codes are "S " and "- " to leave.
  if (MCLASE == 'C') {
    s.Blank(8, 0, 21, 79);
    s.Say(10, 22, "ELECCION DE MODELO");
    s.Say(12, 16, "->[S ] Solicitud Devolución Modelo 104"_cp850);
    return "S - ";
  }
  shell::ShowPageMenu(p, std::string("C") + MCLASE);
  // Ordinary forms put their second column, and the payment lines, at column 38. Other classes use
  // column 16.
  const int col = MCLASE == 'O' ? 38 : 16;
  if (MCLASE == 'O') {
    // Page 13 never gets an arrow. Pages 1 to 8 sit at rows 11 to 18 on the left, 9 to 12 at rows
    // 11 to 14 at column 38, and 14 to 16 at rows 15 to 17. For example, page 10 lands on row 12.
    for (int i = 1; i <= 16; ++i) {
      if (i == 13 || flag[i] <= 0) continue;
      if (i <= 8) s.Say(i + 10, 1, "->");
      if (i >= 9 && i <= 12) s.Say(i + 2, 38, "->");
      if (i >= 14) s.Say(i + 1, 38, "->");
    }
  } else {
    for (int i = 1; i <= 7; ++i) {
      if (flag[i] > 0) s.Say(i + 10, 16, "->");
    }
  }
  s.Say(18, col, "->[D ] Documento de Ingreso          ");
  s.Say(19, col, std::string(M_SEGUNDO ? "->" : "  ") + "[S ] Segundo Plazo");
  // Codes are pairs of characters, including "- " to leave. "S " is added only when a second
  // deadline is due.
  const std::string codes =
      MCLASE == 'O' ? "1 2 3 4 5 6 7 8 9 10111213141516D - " : "1 2 3 4 5 6 7 D - ";
  return codes + (M_SEGUNDO ? "S " : "");
}

// "-" at the page prompt: the marking question of the declaration.
void AskMark(shell::Program& p, int family, char digit, char MCLASE) {
  shell::Screen& s = p.screen;
  const bool mark = shell::AskOption(
      s, "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [ ] [+] Sí / [-] No"_cp850, 54, "+-");
  // Not marking writes two blanks. With MMEMHACI "+" the class follows the '+', so a class 'S'
  // mark becomes "+S". Otherwise the mark is "+ ".
  const std::string state = !mark                          ? "  "
                            : p.settings().MMEMHACI == "+" ? "+" + std::string(1, MCLASE)
                                                           : "+ ";
  Status st = MarkDeclaration(p.areas, family, digit, state);
  // A failed mark is only shown; the declaration keeps its previous state.
  if (!st.ok()) shell::ShowFailure(s, st.message());
}

// The page prompt of one declaration, until "-".
void PrintPages(shell::Program& p, const calc::FamilyData& family, char digit, char MCLASE) {
  shell::Screen& s = p.screen;
  const store::Record* self = family.Declarant(digit - '0');
  // No declarant record means no second deadline is offered.
  const bool M_SEGUNDO =
      self != nullptr && self->GetNumber("CUOTA") > Decimal() && self->GetText("FRACCIONAR") != "-";
  s.ClearMessage();
  s.Say(shell::kMessageRow, 4, "CALCULANDO . . .");
  const std::string own = calc::OwnDeclarants(family);
  calc::Liquidate(
      digit == '0' ? calc::ReturnScope::Joint(own) : calc::ReturnScope::Individual(own, digit),
      family, p.liquidation);
  // The flag is raised before ShowPages so its arrow appears in the menu.
  if (p.liquidation.A_LIQUI[89] + p.liquidation.A_LIQUI[90] > Decimal()) {
    p.liquidation.A_PAGINA[MCLASE == 'S' ? 7 : 15] = 1;
  }
  const std::string codes = ShowPages(p, MCLASE, M_SEGUNDO);
  while (true) {
    s.ClearMessage();
    const std::string code = shell::AskPageCode(s, "", codes, "-");
    if (code[0] == '-') break;
    // The printer is opened for each code entered and closed after it. A port that cannot be
    // opened returns to the prompt.
    auto port = p.OpenPrinter();
    if (!port.ok()) {
      shell::ShowFailure(s, "IMPRESORA NO CONFIGURADA");
      continue;
    }
    // A new run starts with MAJUSTE ' ', so every page asked for gets its own alignment test.
    PaperRun run{**port, true};
    const PaperDeclaration decl{family, digit, MCLASE};
    (void)IMPRCONT(p, run, decl, code, 0, MCLASE == 'S' ? 2 : 3);
    if (!(*port)->Close().ok()) shell::ShowFailure(s, "ERROR DE IMPRESORA");
  }
  AskMark(p, family.RENTANUM(), digit, MCLASE);
}

}  // namespace

void IMPRCUAD(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::RunState& run = p.run();
  std::string MMENUVAL = run.MMENUDECLA;
  // A leading '0' is removed because the joint return is handled before the declarant loop.
  if (!MMENUVAL.empty() && MMENUVAL[0] == '0') MMENUVAL.erase(0, 1);
  const int family_number = run.MNUMERO;
  shell::MenuBackground(p, kTitle);
  s.Say(1, 4, "Familia    : ");
  s.Say(1, 17, Str(family_number, 3));
  s.Say(1, 21, run.MNOMBRE);
  s.Say(5, 47, "CLASE          IMPRESION");
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  // Both tables are passed to LoadFamily. The list area is selected again afterwards so it stays
  // current.
  auto loaded =
      calc::LoadFamily(lista.table(), p.areas.Select(shell::kSlotRenta).table(), family_number);
  p.areas.Select(shell::kSlotLista);
  if (!loaded.ok()) {
    shell::ShowFailure(s, "NO SE PUDO LEER LA FAMILIA");
    return;
  }
  const store::Record* header = loaded->data.Header();
  // ELEDECLAR "C" marks a joint return, printed once as digit '0' with no declarant question.
  if (header != nullptr && header->GetText("ELEDECLAR") == "C") {
    s.Say(1, 4, "Declarante : " + Str(family_number, 3) + "/0.- CONJUNTA : " + run.MNOMBRE);
    const char MCLASE = ClassOf(*header);
    s.Say(7, 47, ClassWord(MCLASE));
    s.Say(7, 62, shell::PrintedState(*header));
    PrintPages(p, loaded->data, '0', MCLASE);
    return;
  }
  s.Say(5, 6, "DECLARANTE");
  while (true) {
    const calc::FamilyData& family = loaded->data;
    s.Blank(7, 0, 21, 79);
    // Rows follow positions in MMENUVAL. A digit with no record leaves its row blank.
    for (size_t i = 0; i < MMENUVAL.size(); ++i) {
      const store::Record* d = family.Declarant(MMENUVAL[i] - '0');
      if (d == nullptr) continue;
      const int row = static_cast<int>(i) + 7;
      s.Say(row, 2, std::string(1, MMENUVAL[i]) + ".- " + d->GetText("DECLANOM"));
      s.Say(row, 47, ClassWord(ClassOf(*d)));
      s.Say(row, 62, shell::PrintedState(*d));
    }
    s.ClearMessage();
    // These RunState fields are set before F_DECLARAN, and MDECLAR is reset to " ". The choice is
    // then read from MDECLAR: '-' or empty ends the loop.
    run.MMENUVAL = MMENUVAL;
    run.MDECLAR = " ";
    run.MPERCE.clear();
    run.MMENSAJE = "/ [" + shell::F_DECLA(MMENUVAL) + "] Declarantes";
    run.MPANTAENTR = s.console().Save(2, 0, 24, 79);
    shell::F_DECLARAN(s, p.areas, "xx");
    run.MMENSAJE.clear();
    if (run.MDECLAR == "-" || run.MDECLAR.empty()) break;
    const char digit = run.MDECLAR[0];
    const store::Record* d = family.Declarant(digit - '0');
    if (d == nullptr) continue;
    const char MCLASE = ClassOf(*d);
    s.Blank(5, 0, 21, 79);
    s.Say(5, 47, "CLASE          IMPRESION");
    s.Say(7, 47, ClassWord(MCLASE));
    s.Say(7, 62, shell::PrintedState(*d));
    PrintPages(p, family, digit, MCLASE);
    // The print states shown again are those just marked.
    loaded = calc::LoadFamily(p.areas.Select(shell::kSlotLista).table(),
                              p.areas.Select(shell::kSlotRenta).table(), family_number);
    p.areas.Select(shell::kSlotLista);
    // If the reload fails the loop ends, because the old family data would show stale states.
    if (!loaded.ok()) break;
  }
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::print
