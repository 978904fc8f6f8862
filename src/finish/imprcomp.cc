/*
 * Prints the comparative report of the family's income-tax returns, followed by the list of
 * elements. IMPRCOMP asks for confirmation and opens the report output. It then sets MOPCION to
 * "3" while Report and ENTELEME write through one Visu onto the same page, and afterwards restores
 * MOPCION and closes the output. Report reads the header and the declarants listed in MMENUDECLA
 * from the families table. It writes one line per return with the stored quota, class, obligation
 * and print mark.
 */
#include "finish/imprcomp.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "finish/enteleme.h"
#include "platform/cp850.h"
#include "shell/family_select.h"
#include "shell/picture.h"
#include "shell/program.h"
#include "shell/prompts.h"
#include "shell/report_output.h"
#include "shell/visu.h"

namespace tribolex::finish {
namespace {

using platform::cp850_literals::operator""_cp850;

// The report has no label block: every line is a value.
class NoLabels final : public shell::LabelSource {
 public:
  // Skipping does nothing, and every label is empty.
  void Skip(int) override {}
  std::string Current() override { return std::string(); }
};

std::string ClassText(const std::string& tipdeclar) {
  if (tipdeclar == "O") return "ORDIN.";
  if (tipdeclar == "S") return "SIMPL.";
  // Any other TIPDECLAR, blank included, shows "PENTE.".
  return "PENTE.";
}

// One return: the label, then its stored quota, class, obligation and mark.
void ReturnLine(shell::Visu& visu, const std::string& label, const store::Record& r) {
  visu.F_VISU(0, 1, 1, label);
  visu.F_VISU(0, 0, 42, r.GetNumber("CUOTA"));
  visu.F_VISU(0, 0, 56, ClassText(r.GetTrimmed("TIPDECLAR")));
  visu.F_VISU(0, 0, 65, std::string(r.GetText("OBLDEC") == "+" ? "SI" : "NO"));
  visu.F_VISU(0, 0, 72, std::string(r.GetText("RENIMPRES").starts_with('+') ? "SI" : "NO"));
}

void Report(shell::Program& p, shell::Visu& visu) {
  shell::RunState& run = p.run();
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  lista.GoTo(run.MREGISLIS);
  const store::Record header = lista.Get();
  std::vector<store::Record> declarants;
  // A leading "0" is dropped, so declarant 0 is never listed as a return.
  const std::string own =
      run.MMENUDECLA.starts_with('0') ? run.MMENUDECLA.substr(1) : run.MMENUDECLA;
  // The walk starts after the header and stops at the first record of another family.
  for (lista.Skip();
       !lista.Eof() && lista.Get().GetNumber("RENTANUM") == Decimal::FromInt(run.MNUMERO);
       lista.Skip()) {
    const int d = shell::IntField(lista.Get(), "DECLANUM");
    if (own.find(static_cast<char>('0' + d)) != std::string::npos)
      declarants.push_back(lista.Get());
  }
  lista.ClearError();

  run.MLIN = -1;  // the first line on the sheet's first row
  visu.F_VISU(0, 1, 1, std::string("INFORME COMPARATIVO EJERCICIO 2017"));
  visu.F_VISU(0, 0, 65, shell::FormatDate(run.MFECHA, true));
  visu.F_VISU(0, 2, 1, "Familia : " + Str(run.MNUMERO, 3) + " " + run.MNOMBRE);
  visu.F_VISU(
      0, 2, 1,
      std::string("Declarante de Renta                           Cuota   Tipo   Oblig.  Impr."));
  visu.F_VISU(0, 1, 1, std::string(79, '-'));
  const std::string choice = header.GetText("ELEDECLAR");
  // A single individual line is written only for choice "I" with exactly one declarant. Otherwise
  // each declarant gets a line followed by the sum of the quotas, so quotas 300 and -100 give 200.
  if (choice == "I" && declarants.size() == 1) {
    ReturnLine(visu, "DECLARACION INDIVIDUAL  . . . . . . . .", declarants.front());
  } else {
    Decimal total;
    for (const store::Record& r : declarants) {
      ReturnLine(visu,
                 std::to_string(shell::IntField(r, "DECLANUM")) + ".- " + r.GetText("DECLANOM"), r);
      total += r.GetNumber("CUOTA");
    }
    visu.F_VISU(0, 2, 1, std::string("Suman las cuotas individuales . . . . ."));
    visu.F_VISU(0, 0, 42, total);
    // The joint line comes from the header record and is added only for choices "S" and "C".
    if (choice == "S" || choice == "C") {
      ReturnLine(visu, "DECLARACION CONJUNTA  . . . . . . . . .", header);
    }
  }
  visu.F_VISU(0, 2, 1, std::string());
}

}  // namespace

void IMPRCOMP(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::MenuBackground(p, " 1.4.- IMPRESION DE INFORME COMPARATIVO Y ELEMENTOS ");
  shell::ShowFamilyLine(s);
  const char* lines[] = {
      "¡ ATENCION ! con esta opción se listará",   "             por impresora un informe",
      "             comparativo sobre las Rentas", "             de la Unidad Familiar activa",
      "             así como de los elementos de", "             Renta y Patrimonio."};
  // The accented source texts are converted to the console's code page before display.
  for (int i = 0; i < 6; ++i) s.Say(8 + i, 17, platform::Utf8ToCp850(lines[i]));
  s.Say(15, 17, "IMPORTANTE : Tenga preparada la impresora");
  s.Say(16, 17, "             antes de continuar.");
  // The answer "-" declines, and nothing is printed.
  if (!shell::AskOption(s, "¿ IMPRIMIR ?  [ ]  [-] No   ¡ PREPARE LA IMPRESORA !"_cp850, 19,
                        " -")) {
    return;
  }
  std::unique_ptr<shell::ReportOutput> out = shell::ReportOutput::Open(p, "COMPARA.TXT");
  // When no output can be opened, the function returns without printing.
  if (!out) return;
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "IMPRIMIENDO . . .");
  // Presenting the console makes the message visible before printing starts.
  p.console().Present();
  // The caller's mode is kept and restored after both parts have been written.
  const std::string mode = p.run().MOPCION;
  p.run().MOPCION = "3";
  NoLabels labels;
  shell::Visu visu(s, labels, &out->page());
  Report(p, visu);
  ENTELEME(p, visu, &out->page());
  p.run().MOPCION = mode;
  (void)out->Close(!out->to_text_file());
  s.ClearMessage();
}

}  // namespace tribolex::finish
