/*
 * Lets the user show, edit and store the bank account of each declarant of the family in work.
 * PREPABAN draws the screen, switches the declaration table to the patrimony order and loops over
 * the declarant prompt. For each declarant chosen, DeclarantAccount seeks the "BA" record, splits
 * its 22-character TEXTO into six parts, and either shows them (ShowAccount) or reads them
 * (EditAccount). It then asks for confirmation and writes a changed account through StoreAccount
 * inside one FamilyChange. The screen saved in MPANTAENTR is restored after each declarant, and on
 * exit the earlier order and the families slot come back.
 */
#include "finish/prepaban.h"

#include <array>
#include <memory>
#include <string>

#include "base/text.h"
#include "calc/family_loader.h"
#include "finish/iban.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/declarant_select.h"
#include "shell/family_change.h"
#include "shell/family_select.h"
#include "shell/field_routines.h"
#include "shell/key_actions.h"
#include "shell/program.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"

namespace tribolex::finish {
namespace {

using platform::cp850_literals::operator""_cp850;
using Parts = std::array<std::string, 6>;  // check digits, bank, branch, 3 x account

// Two check digits plus five groups of four digits: 2 + 5 * 4 = 22.
constexpr int kTextoLength = 22;

// When the check-digit columns are blank but later columns are not, the text is left-trimmed. Its
// first nonblank characters then become the check digits and the rest shifts left. For example, "
// 2100..." becomes "2100..." padded back to 22.
Parts Split(std::string texto) {
  texto.resize(kTextoLength, ' ');
  if (IsBlank(texto.substr(0, 2)) && !IsBlank(texto.substr(2))) {
    texto = texto.substr(texto.find_first_not_of(' '));  // left-trimmed
    texto.resize(kTextoLength, ' ');
  }
  Parts parts;
  parts[0] = texto.substr(0, 2);
  // Part i starts at 2 + 4 * (i - 1), so part 1 covers columns 2-5 and part 5 covers columns
  // 18-21, which ends exactly at kTextoLength.
  for (size_t i = 1; i < parts.size(); ++i) parts[i] = texto.substr(2 + 4 * (i - 1), 4);
  return parts;
}

// The inverse of Split: the parts concatenated in field order, as TEXTO stores them.
std::string Join(const Parts& parts) {
  std::string texto;
  for (const std::string& part : parts) texto += part;
  return texto;
}

// An all-blank account counts as valid because it means "delete". Otherwise the first two
// characters are the check digits and the remaining characters are the account checked with them.
bool ValidAccount(const Parts& parts) {
  const std::string texto = Join(parts);
  return IsBlank(texto) || ValidSpanishIban(texto.substr(0, 2), texto.substr(2));
}

// The refusal replaces whatever the message row showed, with a beep first.
void RefuseAccount(shell::Screen& s) {
  s.Beep();
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol,
        "¡ IBAN ERRONEO: NO CUADRAN LOS DIGITOS DE CONTROL !"_cp850);
}

// Reads the six fields; false when Esc left the form.
bool EditAccount(shell::Screen& s, Parts& parts) {
  // Screen column, input picture and hint text of one of the six fields on row 10.
  struct Place {
    int col;
    const char* picture;
    const char* hint;
  };
  // Each field starts one column after the previous one ends (34 + 2 + 1 = 37, 37 + 4 + 1 = 42),
  // and each picture width matches its part in Split.
  const Place places[] = {{34, "##", "ES+2 nuevos dígitos"}, {37, "####", "Entidad Bancaria"},
                          {42, "####", "Sucursal"},          {47, "####", "Numero de Cuenta"},
                          {52, "####", "Numero de Cuenta"},  {57, "####", "Numero de Cuenta"}};
  // The result treats MPASA "+" as "Esc left the form", so it is reset first; a "+" left by an
  // earlier form then cannot end this one.
  s.run().MPASA = "-";
  // Esc stays bound only while this function runs; the binding is removed on every return path.
  shell::ScopedKey esc(s, platform::key::kEsc, shell::F_ESCAREN);
  // A refused account stays in the last field with the refusal on row 23
  // (in place of the field's hint, which entering the field again shows).
  auto refused = std::make_shared<bool>(false);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string hint = platform::Utf8ToCp850(places[i].hint);
    shell::Condition valid;
    // Only the last field gets a validation, so the whole account is checked once all six parts
    // are typed.
    const bool last = i + 1 == parts.size();
    if (last) {
      valid = [&s, &parts, refused] {
        *refused = !ValidAccount(parts);
        if (*refused) RefuseAccount(s);
        return !*refused;
      };
    }
    // F_GET only queues the field; nothing is read until s.Read() below.
    shell::F_GET(
        s, 10, places[i].col, parts[i], places[i].picture,
        [&s, hint, refused, last] {
          // After a refusal the entry clause skips F_WHEN, so the refusal on the message row is
          // not overwritten by the field's hint.
          if (last && *refused) return true;
          return shell::F_WHEN(s, 1, hint);
        },
        valid);
  }
  // Reads all six queued fields at once; the validation and the Esc binding act during this call.
  s.Read();
  return s.run().MPASA != "+";
}

// Each part is displayed with an empty picture. The queued gets are then dropped so the fields are
// shown but never read.
void ShowAccount(shell::Screen& s, Parts& parts) {
  const int cols[] = {34, 37, 42, 47, 52, 57};
  for (size_t i = 0; i < parts.size(); ++i) shell::F_GET(s, 10, cols[i], parts[i], "");
  s.pending().Clear();
}

// Adds, rewrites or (all blank) deletes the "BA" record of the declarant;
// `found` is its record number or 0.
Status StoreAccount(shell::Program& p, uint32_t found, char declarant, const std::string& texto) {
  // The change covers the whole family. A record is locked before it is touched, and its lock and
  // any area error are released whatever happened. Commit runs only when every step succeeded.
  // When there is no record and the text is blank, nothing is written and only Begin and Commit
  // run.
  shell::FamilyChange change(p.areas, p.run().MNUMERO);
  Status status = change.Begin();
  store::Area& renta = p.areas.Select(shell::kSlotRenta);
  if (status.ok() && found != 0) {
    renta.GoTo(found);
    // A failed lock with no area error is reported as Locked, so a record held elsewhere is told
    // apart from a storage fault.
    if (!renta.RECLOCK(0)) {
      status = renta.error().ok() ? Status::Locked("RENTA17 record") : renta.error();
    } else {
      status = IsBlank(texto) ? renta.Delete() : renta.Replace("TEXTO", texto);
    }
  } else if (status.ok() && !IsBlank(texto)) {
    if (!renta.ADDREC(0)) {
      status = renta.error().ok() ? Status::Locked("RENTA17") : renta.error();
    } else {
      status = renta.Replace("RENTANUM", Decimal::FromInt(p.run().MNUMERO));
      // Each field is written only while the previous ones succeeded; the first failure is the
      // status returned.
      if (status.ok()) status = renta.Replace("CLAVE", "BA");
      // The declarant is a digit character; subtracting '0' gives its number, for example '2'
      // becomes 2.
      if (status.ok()) status = renta.Replace("DECLANUM", Decimal::FromInt(declarant - '0'));
      if (status.ok()) status = renta.Replace("TEXTO", texto);
    }
  }
  renta.ClearError();
  renta.Unlock();
  if (status.ok()) status = change.Commit();
  return status;
}

// One declarant's account: shown or edited, confirmed, stored.
void DeclarantAccount(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::RunState& run = p.run();
  const char declarant = run.MDECLAR[0];
  store::Area& renta = p.areas.Select(shell::kSlotRenta);
  // The key is the family key followed by the declarant digit and "BA"; the area error is cleared
  // so a missed seek leaves no error behind.
  const bool exists = renta.Seek(calc::FamilyKey(run.MNUMERO) + declarant + "BA");
  renta.ClearError();
  // A record number of 0 tells StoreAccount to add a record instead of rewriting one.
  const uint32_t found = exists ? renta.RecNo() : 0;
  Parts parts = Split(exists ? renta.Get().GetText("TEXTO") : std::string());
  // Kept to compare against after editing, so an unchanged account is never written.
  const Parts stored = parts;
  // A declarant without an account goes straight to editing; an existing one is shown first.
  bool edit = !exists;
  bool edited = false;
  for (;;) {
    if (edit) {
      // Esc and a wrong account both repeat the edit. The failure is shown only when the form was
      // not left with Esc.
      if (!EditAccount(s, parts) || !ValidAccount(parts)) {
        if (run.MPASA != "+") {
          shell::ShowFailure(s, "IBAN ERRONEO: NO CUADRAN LOS DIGITOS DE CONTROL");
        }
        continue;  // after Esc, or with a wrong account, the edit starts again
      }
      edited = true;
    } else {
      ShowAccount(s, parts);
    }
    // The answer is read from MOPCION: "+" switches to editing and loops, "-" leaves without
    // storing, and any other answer accepts.
    shell::F_CORRECTO(s, " +-");
    if (run.MOPCION == "+") {
      edit = true;
      continue;
    }
    if (run.MOPCION == "-") return;
    break;
  }
  // Nothing is written when the account was only shown, or when it was edited back to what was
  // stored.
  if (!edited || Join(parts) == Join(stored)) return;
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "GUARDANDO . . . ");
  if (!StoreAccount(p, found, declarant, Join(parts)).ok()) {
    shell::ShowFailure(s, "NO SE PUDO GRABAR LA CUENTA");
  }
  s.ClearMessage();
}

}  // namespace

// The declaration table's order is saved and set to the patrimony order for the seeks in
// DeclarantAccount, then restored on exit. The saved order becomes kOrderRenta when it was 0.
void PREPABAN(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::RunState& run = p.run();
  shell::MenuBackground(p, " 1.4.- ACABAR DECLARACIONES : DOMICILIACION BANCARIA ");
  shell::ShowFamilyLine(s);
  store::Area& renta = p.areas.Select(shell::kSlotRenta);
  const int order = renta.order();
  renta.SetOrder(shell::kOrderPatri);
  // A leading '0' is added when missing so declarant 0 is offered too; for example "12" becomes
  // "012".
  run.MMENUVAL = run.MMENUDECLA.starts_with('0') ? run.MMENUDECLA : "0" + run.MMENUDECLA;
  const std::pair<int, const char*> lines[] = {
      {10, "IBAN Cuenta Bancaria: ES"},
      {13, "1.- Es obligatoria la Cuenta Bancaria para Rentas a devolver."},
      {15, "2.- En PDF, en caso de Rentas o Patrimonios a Ingresar, si no"},
      {16, "    figura Cuenta Bancaria es obligatorio el pago en Efectivo."},
      {18, "3.- El programa de la AEAT en PDF controla la validez del IBAN."},
  };
  for (const auto& [row, text] : lines) s.Say(row, 10, platform::Utf8ToCp850(text));
  // Rows 2-24 are saved after the notes are drawn, so each declarant's screen can be undone by the
  // Restore below.
  run.MPANTAENTR = s.console().Save(2, 0, 24, 79);
  for (;;) {
    run.MDECLAR = " ";
    run.MMENSAJE = "/ [" + shell::F_DECLA(run.MMENUVAL) + "] Declarantes";
    shell::F_DECLARAN(s, p.areas, "xx");
    // A "-" or a blank declarant ends the loop.
    if (run.MDECLAR == "-" || IsBlank(run.MDECLAR)) break;
    DeclarantAccount(p);
    s.console().Restore(run.MPANTAENTR);
  }
  run.MMENSAJE.clear();
  renta.SetOrder(order == 0 ? shell::kOrderRenta : order);
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::finish
