/*
 * Prints one declaration on pre-printed paper. IMPRCONT computes the return into p.liquidation and
 * builds a RenDeclaration from it. For each two-character page code it runs AlignPrinter, then
 * sends a PaperForm filled by PrintRenPage. The PaperRun is shared across calls: once the user
 * confirms alignment, MAJUSTE stays '+', so later pages and declarations skip the test. A
 * second-deadline-only list on continuous forms clears MAJUSTE first.
 */
#include "print/imprcont.h"

#include "base/text.h"
#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "print/paper_form.h"
#include "print/ren_file.h"
#include "print/ren_pages.h"
#include "shell/prompts.h"
#include "shell/report_output.h"

namespace tribolex::print {
namespace {

using platform::cp850_literals::operator""_cp850;

// MNOMBREVIS: family number, "/", digit, ".- ", name.
std::string NombreVis(const PaperDeclaration& d, const store::Record& self) {
  // The family number is formatted by Str to width 3. The trimmed DECLANOM ends the text shown on
  // row 23 while calculating and printing.
  return Str(d.family.RENTANUM(), 3) + "/" + d.digit + ".- " +
         pages::Trim(self.GetText("DECLANOM"));
}

// What the booklet says it prints.
std::string BookletRequest(const std::string& code) {
  // Codes are two characters wide, so the trailing blank is part of the match. Any other code, for
  // example "10", gives "PAGINA 10".
  if (code == "D ") return "DOCUMENTO INGRESO";
  if (code == "S ") return "SEGUNDO PLAZO";
  return "PAGINA " + code;
}

// The same condition decides whether the booklet's page menu offers "[S ]" as a live choice.
bool SecondDeadlineDue(const store::Record& self) {
  return self.GetNumber("CUOTA") > Decimal() && self.GetText("FRACCIONAR") != "-";
}

}  // namespace

bool AlignPrinter(shell::Program& p, PaperRun& run, const std::string& ident) {
  shell::Screen& s = p.screen;
  // Each '-' answer resends the test line so the paper can be moved and checked again. Only '+'
  // leaves the loop.
  while (run.MAJUSTE != '+') {
    if (p.settings().MMEMIMPRE == "+" && !shell::PrinterReady(s, run.port)) return false;
    std::string test =
        "\x1b"
        "CH" +
        ident;
    if (run.booklet)
      test +=
          "\x1b"
          "8\r";
    // Fifty-nine blanks put the '.' at column 60 counted from 1. The final CR without LF returns
    // the head without feeding paper.
    test += "\r\n" + std::string(59, ' ') + ".\r";
    if (!run.port.Write(test).ok()) {
      shell::ShowFailure(s, "ERROR DE IMPRESORA");
      return false;
    }
    const bool yes = shell::AskOption(
        s, "¿ CORRECTO ?  [ ]  [+] Sí / [-] No  AJUSTE DE IMPRESION"_cp850, 18, "+-");
    // A printer that went away meanwhile is waited for, or given up.
    if (!run.port.Ready() && !shell::PrinterReady(s, run.port)) return false;
    // Storing the answer in the run is what lets later pages and declarations of this run skip the
    // test.
    run.MAJUSTE = yes ? '+' : '-';
  }
  return true;
}

Printed IMPRCONT(shell::Program& p, PaperRun& run, const PaperDeclaration& d,
                 std::string_view MMENUCONT, int extra_feeds, int id_row) {
  shell::Screen& s = p.screen;
  const calc::FamilyData& family = d.family;
  const store::Record* self = family.Declarant(d.digit - '0');
  if (self == nullptr) return Printed::kSkipped;
  // Only classes other than 'C' treat an "S" list as second-deadline-only. Both the bare and the
  // padded code match.
  const bool second_only = d.MCLASE != 'C' && (MMENUCONT == "S" || MMENUCONT == "S ");
  if (second_only) {
    if (!SecondDeadlineDue(*self)) return Printed::kSkipped;
    // Clearing MAJUSTE forces a fresh alignment test for this document on continuous forms.
    // Booklet runs keep the alignment already confirmed.
    if (!run.booklet) run.MAJUSTE = ' ';
  }
  const std::string name = NombreVis(d, *self);
  s.ClearMessage();
  s.Say(23, 4, "CALCULANDO : " + name);
  const std::string own = calc::OwnDeclarants(family);
  const calc::ReturnScope scope =
      d.digit == '0' ? calc::ReturnScope::Joint(own) : calc::ReturnScope::Individual(own, d.digit);
  calc::Liquidate(scope, family, p.liquidation);
  auto& flags = p.liquidation.A_PAGINA;
  // When A_LIQUI slots 89 and 90 sum above zero, a page flag is raised: index 7 when MCLADEC is
  // "S", otherwise 15.
  if (p.liquidation.A_LIQUI[89] + p.liquidation.A_LIQUI[90] > Decimal()) {
    flags[p.liquidation.MCLADEC == "S" ? 7 : 15] = 1;
  }
  const RenDeclaration decl = DeclarationOf(family, d.digit, p.liquidation);
  const std::string ident = Str(family.RENTANUM(), 3) + "/ " + d.digit;
  // The list is read two characters at a time. For example, "1 2 D " gives "1 ", "2 " and "D ". A
  // second-deadline-only run prints just "S ".
  const std::string pages = second_only ? "S " : std::string(MMENUCONT);
  for (size_t i = 0; i < pages.size(); i += 2) {
    const std::string code = pages.substr(i, 2);
    s.ClearMessage();
    s.Say(23, 4, "IMPRIMIENDO " + (run.booklet ? BookletRequest(code) : code + " " + name));
    // The booklet's second-deadline sheet has its identification further right.
    std::string page_ident = ident;
    if (run.booklet && code == "S ") page_ident = "  " + ident;
    if (run.booklet && code != "S " && d.MCLASE == 'S' && p.settings().MMEMHACI == "+") {
      page_ident = "CODIGO : " + p.run().MCODIGO;
    }
    if (!AlignPrinter(p, run, page_ident)) return Printed::kStopped;
    std::vector<PaperForm::Field> heading = {{0, 0, page_ident}};
    // id_row counts from 1 while PaperForm rows count from 0, hence id_row - 1 for the DNI and
    // name line.
    const int page = static_cast<int>(pages::WholeNumber(code));
    if (page >= 2 && page <= 16) {
      heading.push_back({id_row - 1, 9, pages::Trim(self->GetText("DECLADNI"))});
      heading.push_back({id_row - 1, 24, pages::Trim(self->GetText("DECLANOM"))});
    }
    PaperForm paper(std::move(heading));
    PrintRenPage(decl, code, d.MCLASE, p.run().MFECHA, paper);
    if (!run.port.Write(paper.Bytes()).ok()) return Printed::kStopped;
  }
  // Feeds are sent only after every page reached the port. A refused write stops the run like a
  // failed page.
  if (extra_feeds > 0 && !run.port.Write(std::string(extra_feeds, '\f')).ok()) {
    return Printed::kStopped;
  }
  return Printed::kDone;
}

}  // namespace tribolex::print
