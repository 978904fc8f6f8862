/*
 * Runs one informative listing end to end. ENTRALIS takes the listing number from the first
 * character of MOPCION and asks for the family range and, for some listings, the alphabetical
 * order (AskRequest). It opens the shared alphabetical work table, refusing while another
 * workstation holds it. It checks that some family falls in the range, opens the report output,
 * prints through Listing and closes the output. The work table is released before the output is
 * closed.
 */
#include "lists/entralis.h"

#include <memory>
#include <string>

#include "lists/alpha_table.h"
#include "lists/listings.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/program.h"
#include "shell/prompts.h"
#include "shell/report_output.h"
#include "shell/windows.h"

namespace tribolex::lists {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Program;
using shell::Screen;

// The name beside a limit: `open_text` for the open end, the family's name
// when it exists, else `none`.
void ShowLimit(Program& p, int row, int number, int open_end, const char* open_text,
               const char* none) {
  // The 44 columns from column 35 are cleared first. The name is looked up with order 1 of the
  // families table, which this sets as a side effect.
  Screen& s = p.screen;
  s.Say(row, 35, std::string(44, ' '));
  // With the lower limit 0 this shows "DESDE EL CLIENTE INICIAL"; with the upper limit 999 it
  // shows "HASTA EL CLIENTE FINAL".
  if (number == open_end) return s.Say(row, 35, open_text);
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  lista.SetOrder(1);
  s.Say(row, 35, lista.Seek(Decimal::FromInt(number)) ? lista.Get().GetText("DECLANOM") : none);
}

// The range, the order and "¿ CORRECTO ?"; false when the user left.
bool AskRequest(Program& p, ListingRequest& r) {
  Screen& s = p.screen;
  // Only these listings offer the alphabetical order; the others print in number order.
  const bool ordered = r.option == 1 || r.option == 2 || r.option == 4 || r.option == 6;
  while (true) {
    s.Say(8, 10, "Desde el Cliente : ");
    shell::F_GET(s, 8, 30, r.MCLIENINI, "999");
    s.Read();
    ShowLimit(p, 8, r.MCLIENINI, 0, "DESDE EL CLIENTE INICIAL", "LIMITE INFERIOR");
    // Only the upper limit is asked again until it is not below the lower one; for example "from
    // 50 to 20" beeps and repeats the second question.
    while (true) {
      s.Say(9, 10, "Hasta \"     \"    : ");
      shell::F_GET(s, 9, 30, r.MCLIENFIN, "999");
      s.Read();
      s.Say(9, 35, std::string(44, ' '));
      if (r.MCLIENINI <= r.MCLIENFIN) break;
      s.Beep();
      s.Say(10, 10, "¡ LIMITES NO VALIDOS !"_cp850);
    }
    s.Say(10, 1, std::string(78, ' '));
    ShowLimit(p, 9, r.MCLIENFIN, 999, "HASTA EL CLIENTE FINAL", "LIMITE SUPERIOR");
    if (ordered) {
      s.Say(12, 10, "Orden Alfabético :   (+) Si / (-) Numérico"_cp850);
      shell::F_GET(s, 12, 29, r.MALFAB, "X", {},
                   [&s, &r] { return shell::F_CODIGO(s, r.MALFAB, "+-"); });
      s.Read();
    }
    // Confirmation is switched off just for this prompt and restored right after.
    s.set_confirm(false);
    const bool go = shell::AskOption(
        s, "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !"_cp850, 19, " +-");
    s.ResetConfirm();
    // A false prompt leaves the screen, "+" asks everything again and any other answer accepts.
    if (!go) return false;
    if (p.run().MOPCION != "+") return true;
  }
}

}  // namespace

void ENTRALIS(Program& p) {
  Screen& s = p.screen;
  shell::RunState& run = p.run();
  ListingRequest request;
  // The digit character becomes the listing number, for example "4" gives 4; an empty MOPCION
  // gives 0, which IsListing refuses.
  request.option = run.MOPCION.empty() ? 0 : run.MOPCION[0] - '0';
  if (!IsListing(request.option)) return;
  const ListingTexts texts = TextsOf(request.option);
  shell::F_CENTRA(s, 3, 1, 78, texts.title);
  const bool asked = AskRequest(p, request);
  p.areas.Select(shell::kSlotLista);
  if (!asked) return;

  store::Area& lista = p.areas.Select(shell::kSlotLista);
  auto alfab = AlphaTable::Open(p.areas, p.folder, lista.table().schema());
  if (!alfab.ok()) {
    // Only a Locked status means another workstation is listing; every other failure is shown as a
    // plain error.
    if (!alfab.status().IsLocked()) {
      shell::ShowFailure(s, shell::FailureText(alfab.status()));
      return;
    }
    p.areas.UnlockAll();
    p.areas.Select(shell::kSlotLista);
    shell::Alert(s, "¡ HAY OTRO USUARIO EN LISTADOS. NO PUEDE CONTINUAR "_cp850);
    return;
  }
  // The listing keeps a reference to the work table that Open returned.
  Listing listing(p, request, **alfab);
  // MOPCION is set to "3" before the early returns below, so every path from here leaves it that
  // way.
  run.MOPCION = "3";
  if (!listing.AnyInRange()) {
    shell::Alert(s, texts.none_in_range);
    return;
  }
  std::unique_ptr<shell::ReportOutput> out = shell::ReportOutput::Open(p, texts.file);
  if (!out) return;
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "IMPRIMIENDO . . .");
  p.console().Present();
  Result<int> items = listing.Print(out->page());
  if (!items.ok()) {
    shell::ShowFailure(s, shell::FailureText(items.status()));
    return;
  }
  if (*items == 0) {
    // Nothing written: the printer gets nothing more, the file stays as it was.
    if (!out->to_text_file()) (void)out->Close(false);
    shell::Alert(s, texts.empty);
    return;
  }
  s.ClearMessage();
  alfab->reset();  // free for the other workstations while the file is read
  (void)out->Close(!out->to_text_file());
  run.MOPCION = "3";
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::lists
