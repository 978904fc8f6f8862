/*
 * Edits the table of invoice concepts in a window. F_MODICONC loads the table into ConceptEdit
 * rows, with flags as "+"/"-" text, and walks the entries one row each. Up and Down move between
 * entries, "-" on the concept ends the pass, and Esc abandons the edit. AskKeep then asks again:
 * "+" revisits, "-" discards, and any other answer saves through SaveConcepts. The caller's keys
 * stay disabled until return, and the function reports whether a save succeeded.
 */
#include "office/modiconc.h"

#include <array>
#include <string>

#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/field_routines.h"
#include "shell/invoices.h"
#include "shell/key_actions.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"
#include "shell/windows.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;
namespace key = platform::key;

// Entry i is shown and edited on row 12 + i.
constexpr int kFirstRow = 12;
constexpr const char* kAmount = "99999.99";

// One entry as the window edits it.
struct ConceptEdit {
  std::string concept_text, vat, withholding;
  Decimal amount;
};

std::array<ConceptEdit, shell::kConcepts> ToEdits(
    const std::array<shell::InvoiceLine, shell::kConcepts>& concepts) {
  std::array<ConceptEdit, shell::kConcepts> edits;
  for (int i = 0; i < shell::kConcepts; ++i) {
    const shell::InvoiceLine& c = concepts[i];
    // The bool flags become "+" or "-" so they can be edited as one-character fields.
    edits[i] = {c.concept_text, c.vat ? "+" : "-", c.withholding ? "+" : "-", c.amount};
  }
  return edits;
}

std::array<shell::InvoiceLine, shell::kConcepts> FromEdits(
    const std::array<ConceptEdit, shell::kConcepts>& edits) {
  std::array<shell::InvoiceLine, shell::kConcepts> concepts;
  for (int i = 0; i < shell::kConcepts; ++i) {
    concepts[i].concept_text = edits[i].concept_text;
    // Concepts are stored padded or cut to 30 characters.
    concepts[i].concept_text.resize(30, ' ');
    concepts[i].vat = edits[i].vat == "+";
    concepts[i].withholding = edits[i].withholding == "+";
    concepts[i].amount = edits[i].amount;
  }
  return concepts;
}

void ShowEntry(shell::Screen& s, int i, const ConceptEdit& e) {
  const int row = kFirstRow + i;
  // Entry 0 puts "1:" at columns 34 to 35 and the 30-character concept at 36 to 65. The flags
  // follow at 67 and 69, with the amount at 71, matching the columns EditEntry reads.
  s.Say(row, 34,
        std::to_string(i + 1) + ":" + e.concept_text + " " + e.vat + " " + e.withholding + " " +
            shell::FormatNumber(e.amount, kAmount));
}

// F_WHEVAR1C: the help of a flag field on row 23 from column 36.
bool F_WHEVAR1C(shell::Screen& s, const char* what) {
  s.ClearMessage();
  s.Say(shell::kMessageRow, 36, std::string(what) + ": [+] Sujeto /[-] No sujeto");
  return true;
}

// F_VALVAR1C: a flag is "+" or "-".
bool F_VALVAR1C(shell::Screen& s, const std::string& flag) {
  if (flag == "+" || flag == "-") return true;
  s.Refuse("[+] Sujeto / [-] No sujeto");
  return false;
}

// Reads entry `i`; the key that ended it on the concept (Up, Down, "-") is
// left in M_ULTIMA_T, 0 when the entry was gone through.
void EditEntry(shell::Screen& s, int i, ConceptEdit& e) {
  const int row = kFirstRow + i;
  s.run().M_ULTIMA_T = 0;
  shell::F_GET(
      s, row, 36, e.concept_text, std::string(30, '!'),
      [&s] {
        // Up, Down and "-" end the read only while the cursor is on the concept. They are unbound
        // when the concept is accepted, and again after Read in case the read ended there.
        for (int k : {key::kUp, key::kDown, int{'-'}}) s.SetKey(k, shell::F_SETVALID);
        return shell::F_WHEN(s, 1, "[Flechas Arr./Aba.] / [-] Salir");
      },
      [&s] {
        for (int k : {key::kUp, key::kDown, int{'-'}}) s.UnsetKey(k);
        return true;
      });
  shell::F_GET(
      s, row, 67, e.vat, "!", [&s] { return F_WHEVAR1C(s, "I.V.A. "); },
      [&s, &e] { return F_VALVAR1C(s, e.vat); });
  shell::F_GET(
      s, row, 69, e.withholding, "!", [&s] { return F_WHEVAR1C(s, "Ret.IRPF "); },
      [&s, &e] { return F_VALVAR1C(s, e.withholding); });
  shell::F_GET(
      s, row, 71, e.amount, kAmount, [&s] { return shell::F_WHEN(s, 1, "Importe a Facturar"); },
      [&s, &e] {
        // Zero is allowed; only negative amounts are refused.
        if (!e.amount.IsNegative()) return true;
        s.Refuse("Mínimo 0,00"_cp850);
        return false;
      });
  s.Read();
  for (int k : {key::kUp, key::kDown, int{'-'}}) s.UnsetKey(k);
}

// "¿CORRECTO?  [ ]  [+] Revisar / [-] Desechar" at (23, 35).
std::string AskKeep(shell::Screen& s) {
  shell::RunState& run = s.run();
  s.Beep();
  // The answer starts blank, and F_MENU limits it to blank, "+" or "-". Confirmation is turned off
  // for this one read and then reset.
  run.MOPCION = " ";
  s.ClearMessage();
  s.Say(shell::kMessageRow, 35, "¿CORRECTO?  [ ]  [+] Revisar / [-] Desechar"_cp850);
  s.set_confirm(false);
  shell::Form form;
  form.Add(shell::Field(shell::kMessageRow, 48, shell::Binding(run.MOPCION), "#", {},
                        [&s, &run] { return shell::F_MENU(s, run.MOPCION, " +-"); }));
  s.Read(form);
  s.ResetConfirm();
  s.ClearMessage();
  return run.MOPCION;
}

}  // namespace

bool F_MODICONC(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::RunState& run = s.run();
  auto edits = ToEdits(shell::LoadConcepts(p.areas));
  // The caller's keys ("+" opens this very window) are put back on leaving.
  shell::ScopedKey esc(s, key::kEsc, shell::F_ESCAREN);
  shell::ScopedKey plus(s, '+', nullptr), minus(s, '-', nullptr), dot(s, '.', nullptr),
      up(s, key::kUp, nullptr), down(s, key::kDown, nullptr);
  // MPASA is saved here and restored on leaving, since each entry read resets it to catch Esc.
  const std::string saved_pasa = run.MPASA;
  shell::F_ABRECUAD(s, 9, 33, 24, 79, " MODIFICACION DE CONCEPTOS ");
  for (int i = 0; i < shell::kConcepts; ++i) ShowEntry(s, i, edits[i]);
  bool stored = false;
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < shell::kConcepts;) {
      run.MPASA = "-";
      EditEntry(s, i, edits[i]);
      ShowEntry(s, i, edits[i]);
      // Esc ends the pass at once; the current edits are neither asked about nor stored.
      if (run.MPASA == "+") break;  // Esc: nothing is stored
      const int k = run.M_ULTIMA_T;
      if (k == key::kUp) {
        // Up on the first entry stays there and Down on the last stays there. Only "-", Esc or
        // going through the last entry ends a pass.
        i = std::max(i - 1, 0);
      } else if (k == key::kDown) {
        i = std::min(i + 1, shell::kConcepts - 1);
      } else if (k == '-') {
        break;
      } else {
        ++i;
      }
    }
    if (run.MPASA == "+") break;
    const std::string answer = AskKeep(s);
    // "+" keeps the edits and starts again from the first entry.
    if (answer == "+") {
      again = true;
    } else if (answer != "-") {
      // A "-" answer ends the loop with nothing stored. Any other answer saves, and the loop ends
      // whether or not the save worked.
      const Status saved = shell::SaveConcepts(p.areas, FromEdits(edits));
      if (!saved.ok()) {
        shell::ShowFailure(s, "NO SE PUDO GRABAR LA TABLA DE CONCEPTOS");
      } else {
        stored = true;
      }
    }
  }
  run.MPASA = saved_pasa;
  run.M_ULTIMA_T = 0;
  s.ClearMessage();
  shell::F_CIERCUAD(s);
  // True only after SaveConcepts succeeded.
  return stored;
}

}  // namespace tribolex::office
