/*
 * Runs the interactive income entry for one family. A section menu leads to a loop over
 * declarants, and for each declarant the section's form procedure runs together with the element
 * prompt. Element records live in the RENTA slot and are reached through elements_, keyed by
 * MAMBITO (family, declarant, section). State is shared through run() (MNUMERO, MDECLAR, MPASA,
 * MOPCION, MMENSAJE, the saved screens) and through the working fields reset by ResetWorkingState.
 * Among these, A_ELEANTE keeps the amounts as loaded so that FollowTotals can add only the change
 * to A_SUM. Writes go through WriteElement, which also updates the family's list record via
 * SetFamilyStatus.
 */
#include "entry/income_entry.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "calc/accumulation.h"
#include "calc/family_data.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "entry/datosa.h"
#include "entry/datosb.h"
#include "entry/datosc.h"
#include "entry/datosd.h"
#include "entry/datosd6.h"
#include "entry/datose.h"
#include "entry/datosh.h"
#include "entry/datosj1.h"
#include "entry/datosj2.h"
#include "entry/datosj4.h"
#include "entry/datosm4.h"
#include "entry/datosm5.h"
#include "entry/datosod.h"
#include "entry/element_text.h"
#include "entry/income_sections.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/declarant_select.h"
#include "shell/field_routines.h"
#include "shell/import_record.h"
#include "shell/key_actions.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"
#include "shell/screen_texts.h"
#include "shell/windows.h"
#include "store/index.h"
#include "store/index_spec.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
namespace key = platform::key;
using shell::Binding;
using shell::Field;
using shell::Form;
using shell::ImportRecord;
using shell::ImportTableName;
using shell::ParseImportFields;
using shell::ParseImportNumero;
using shell::Screen;

namespace {

// First field of the amounts in a RENTA17 record (0-based: VALOR1 is the
// eleventh field).
constexpr int kFirstAmountField = 10;
// Slot of the import tables.
constexpr int kImportSlot = 7;

// Only spaces are trimmed. An all-space or empty input gives "", and "  0 " gives "0".
std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == text.npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Records skipped from the first "ca" line and lines shown, by community.
struct CommunityBlock {
  // `skip` counts "ca" text records passed over before the block, and `lines` is how many are
  // shown.
  int code, skip, lines;
};
// F_PANTACOM takes the entry whose code matches. A community not listed keeps skip 0 and count 1,
// and no lines are shown for it.
constexpr CommunityBlock kCommunityBlocks[] = {
    {1, 0, 16},    {2, 16, 16},   {3, 32, 16},   {4, 48, 12},  {5, 60, 16},
    {6, 76, 10},   {7, 86, 14},   {8, 100, 16},  {9, 116, 12}, {10, 128, 13},
    {11, 141, 14}, {12, 155, 12}, {13, 167, 10}, {16, 177, 8}, {17, 185, 16},
};

}  // namespace

// elements_ gets the RENTA area plus a callback that reports whether a key arrived within
// `seconds`. The table of procedures maps each section's procedure name to its form function, and
// try_emplace keeps any entry already present.
IncomeEntry::IncomeEntry(shell::Program& p)
    : p_(p), elements_(p.areas.Select(shell::kSlotRenta), [this](double seconds) {
        return s().console().ReadKey(seconds) != key::kNone;
      }) {
  procedures.try_emplace("DATOSA", DATOSA);
  procedures.try_emplace("DATOSB", DATOSB);
  procedures.try_emplace("DATOSC1", DATOSC1);
  procedures.try_emplace("DATOSC2", DATOSC2);
  procedures.try_emplace("DATOSD", DATOSD);
  procedures.try_emplace("DATOSOD", DATOSOD);
  procedures.try_emplace("DATOSH", DATOSH);
  procedures.try_emplace("DATOSJ4", DATOSJ4);
  procedures.try_emplace("DATOSM4", DATOSM4);
  procedures.try_emplace("DATOSM5", DATOSM5);
  procedures.try_emplace("DATOSJ1", DATOSJ1);
  procedures.try_emplace("DATOSJ2", DATOSJ2);
  procedures.try_emplace("DATOSD6", DATOSD6);
  procedures.try_emplace("DATOSE", DATOSE);
}

// Slot LISTA is selected again on return, so the caller finds the family list current.
void ENTRAREN(shell::Program& p) {
  IncomeEntry entry(p);
  entry.ENTRAREN();
  p.areas.Select(shell::kSlotLista);
}

// --- Family list record ------------------------------------------------------

bool IncomeEntry::SetFamilyStatus(const char* field,
                                  const std::function<std::string(std::string)>& next) {
  // Returns false when there is no list record, the field is missing, or the lock or write fails.
  // It returns true when the value is unchanged or the write succeeded. `next` is called up to
  // twice, so it must give the same result for the same input.
  const uint32_t recno = run().MREGISLIS;
  store::Area& lista = p_.areas.Select(shell::kSlotLista);
  if (recno == 0 || !lista.used()) return false;
  lista.GoTo(recno);
  if (lista.Eof() || !lista.Get().Has(field)) return false;
  // An unchanged value returns early, so no lock is taken.
  if (next(lista.Get().GetText(field)) == lista.Get().GetText(field)) return true;
  Status written =
      lista.RECLOCK(0) ? lista.Replace(field, next(lista.Get().GetText(field))) : lista.error();
  // Unlock runs whether or not RECLOCK succeeded.
  lista.Unlock();
  if (!written.ok()) shell::ShowFailure(s(), "ERROR AL GRABAR LA FAMILIA");
  return written.ok();
}

// Slot 5 on the chosen declarant's record: forwards from the family's
// header while the family number holds.
void IncomeEntry::PositionOnDeclarant() {
  // The walk starts at the family's header record, MREGISLIS. It stops on the record whose
  // DECLANUM equals MDECLAR's first digit (declarant "2" gives 2). If RENTANUM changes first, the
  // area goes back to the header.
  shell::RunState& r = run();
  store::Area& lista = p_.areas.Select(shell::kSlotLista);
  if (r.MREGISLIS == 0 || !lista.used() || r.MDECLAR.empty()) return;
  const Decimal family = Decimal::FromInt(r.MNUMERO);
  const Decimal digit = Decimal::FromInt(r.MDECLAR[0] - '0');
  for (lista.GoTo(r.MREGISLIS); !lista.Eof(); lista.Skip()) {
    if (lista.Get().GetNumber("RENTANUM") != family) {
      lista.GoTo(r.MREGISLIS);
      return;
    }
    if (lista.Get().GetNumber("DECLANUM") == digit) return;
  }
}

// --- Menu --------------------------------------------------------------------

void IncomeEntry::DrawFamilyFrame() {
  shell::RunState& r = run();
  // The menu screen is restored only once one has been saved.
  if (!r.MPANTAMENU.cells.empty()) s().console().Restore(r.MPANTAMENU);
  s().Blank(1, 1, 1, 78);
  s().Say(1, 4, "Familia    : ");
  s().Say(1, 17, shell::FormatNumber(Decimal::FromInt(r.MNUMERO), "999"));
  s().Say(1, 21, r.MNOMBRE);
}

bool IncomeEntry::F_PANTA(std::string_view code) {
  return shell::F_PANTA(s(), p_.areas.Select(shell::kSlotTexto), code);
}

bool IncomeEntry::F_PANTACOM() {
  shell::RunState& r = run();
  // Declarant "2" uses MCONYUCOM, and every other declarant uses MCOMUNIDAD.
  const int community = r.MDECLAR == "2" ? r.MCONYUCOM : r.MCOMUNIDAD;
  int skip = 0, count = 1;
  for (const CommunityBlock& b : kCommunityBlocks) {
    if (b.code == community) skip = b.skip, count = b.lines;
  }
  // Start from the section's own screen, so that a shorter block does not
  // leave lines of the previous declarant's community behind.
  s().console().Restore(section_screen_);
  // A count of 1 (an unknown community) shows no text lines.
  if (count > 1) {
    std::vector<std::string> lines =
        shell::F_TEXTOS(p_.areas.Select(shell::kSlotTexto), "ca", skip, count);
    // Padding the vector with empty lines keeps the indexing below in range even if F_TEXTOS
    // returns fewer lines than asked.
    lines.resize(static_cast<size_t>(count));
    s().Say(6, 1, PadTo(lines[0], 45));
    for (int i = 1; i < count; ++i) s().Say(6 + i, 1, PadTo(lines[static_cast<size_t>(i)], 78));
  }
  // For community 4 (skip 48, 12 lines), rows 6..17 are written. Since 12 is not below 11 but is
  // below 16, rows 18..21 are blanked. With 16 lines nothing is blanked; with count 1, rows 7..17
  // are blanked.
  if (count < 11) {
    s().Blank(count + 6, 1, 17, 78);
  } else if (count < 16) {
    s().Blank(count + 6, 1, 21, 78);
  }
  // The overlay is saved as MPANTAENTR, so each later restore in DeclarantLoop shows the community
  // lines too.
  r.MPANTAENTR = s().console().Save(2, 0, 24, 79);
  return true;
}

bool IncomeEntry::F_MOSTRARE() {
  shell::RunState& r = run();
  const int family = r.MNUMERO;
  Result<calc::StoredFamily> loaded =
      calc::LoadFamily(p_.areas.Select(shell::kSlotLista).table(),
                       p_.areas.Select(shell::kSlotRenta).table(), family);
  // If the family fails to load, bases are liquidated from empty data instead of stopping.
  calc::FamilyData data = loaded.ok() ? std::move(loaded->data) : calc::FamilyData();

  std::string declarants = r.MMENUDECLA;
  if (!declarants.empty() && declarants[0] == '0') declarants.erase(0, 1);
  calc::Liquidation& liq = p_.liquidation;
  calc::LiquidateBases(calc::ReturnScope::Joint(declarants), data, liq);
  for (const MarkLine& line : MarkLines()) {
    bool marked = false;
    // A line is marked when any of its positive flags has a nonzero A_APARTADO entry after
    // liquidation.
    for (int flag : line.flags) marked = marked || (flag > 0 && liq.A_APARTADO[flag] != 0);
    s().Say(line.row, line.col, marked ? "->" : "  ");
  }
  // A_APARTADO is cleared so that marks from this view do not stay in the shared liquidation.
  liq.A_APARTADO.Clear();
  return true;
}

bool IncomeEntry::AskMenuOption(std::string* option) {
  Screen& sc = s();
  sc.Beep();
  sc.ClearMessage();
  sc.Say(shell::kMessageRow, shell::kMessageCol,
         "¿ OPCION ?    [  ]  [. ] Marcar Datos /[- ] Salir"_cp850 + run().MMENSAJE);
  *option = "  ";
  sc.set_confirm(false);
  {
    // The key bindings live only inside this block, so "." and "-" revert before ResetConfirm
    // runs.
    shell::BoundKeys mark(sc, {'.'}, [this](Screen&, Field&, int) { F_MOSTRARE(); });
    shell::BoundKeys leave(sc, {'-'}, shell::F_SETMENU);
    Form form;
    form.Add(Field(shell::kMessageRow, 19, Binding(*option), "!!", {},
                   [&sc, option] { return shell::F_MENU(sc, PadTo(*option, 2), kIncomeOptions); }));
    sc.Read(form);
  }
  sc.ResetConfirm();
  *option = PadTo(*option, 2);
  // The option is padded to two characters, and only "- " ends the menu.
  return *option != "- ";
}

void IncomeEntry::ENTRAREN() {
  shell::RunState& r = run();
  // On entry, an ELEDECLAR of "0" is turned into " ", and any other value is left alone.
  SetFamilyStatus("ELEDECLAR", [](std::string v) { return v == "0" ? std::string(" ") : v; });
  for (;;) {
    DrawFamilyFrame();
    F_PANTA("0 ");
    std::string option;
    if (!AskMenuOption(&option)) {
      r.MMENSAJE.clear();
      return;
    }
    const IncomeSection* section = FindSectionByMenu(option);
    // An option with no section just redraws the menu.
    if (section == nullptr) continue;
    MAPARTADO = std::string(section->stored);
    MPROCE = std::string(section->procedure);
    r.MMENUVAL = r.MMENUDECLA;
    // In section "A ", a leading '0' is dropped from the declarant choices.
    if (MAPARTADO == "A " && !r.MMENUVAL.empty() && r.MMENUVAL[0] == '0') r.MMENUVAL.erase(0, 1);
    declarant_message_ = "/ [" + shell::F_DECLA(r.MMENUVAL) + "] Declarantes";
    r.MMENSAJE = declarant_message_;
    DrawFamilyFrame();
    F_PANTA(MAPARTADO);
    // MPANTAENTR is later overwritten, for example by F_PANTACOM. section_screen_ keeps this clean
    // copy so F_PANTACOM can start from it.
    r.MPANTAENTR = s().console().Save(2, 0, 24, 79);
    section_screen_ = r.MPANTAENTR;
    auto procedure = procedures.find(MPROCE);
    // A section without a procedure still runs the declarant prompt, then shows NotAvailable.
    DeclarantLoop(procedure == procedures.end() ? nullptr : &procedure->second);
  }
}

// --- Declarant ----------------------------------------------------------------

void IncomeEntry::ResetWorkingState() {
  // MPASA " " marks the first pass of a declarant. MGUARDA stays "-" until WriteElement succeeds.
  run().MPASA = " ";
  A_ELEMENTO.clear();
  A_ELEANTE.clear();
  A_SUM.clear();
  A_TEXTOELE.clear();
  MELEMENTO = 0;
  MNUEVOELE = 0;
  MREGISELE = 0;
  MGUARDA = "-";
  MCLAVE = "  ";
  MTEXTO = std::string(kTextoWidth, ' ');
  MVALOR = Decimal();
  MVALORANT = Decimal();
}

void IncomeEntry::DeclarantLoop(const SectionProcedure* procedure) {
  shell::RunState& r = run();
  for (;;) {
    r.MDECLAR = " ";
    r.MMENSAJE = declarant_message_;
    shell::F_DECLARAN(s(), p_.areas, MAPARTADO);
    // "-" or a blank answer ends the declarant loop and returns to the section menu.
    if (r.MDECLAR == "-" || IsBlank(r.MDECLAR)) {
      r.MMENSAJE.clear();
      return;
    }
    if (MAPARTADO == "DA") F_PANTACOM();
    if (procedure == nullptr) {  // the section's form is not part of the program yet
      shell::NotAvailable(p_);
      continue;
    }
    MAMBITO = ScopeKey(r.MNUMERO, r.MDECLAR, MAPARTADO);
    // MREGIS holds the first record of this scope, and 0 means the declarant has no elements yet
    // (LOCAELEM relies on this).
    MREGIS = elements_.Seek(MAMBITO);
    ResetWorkingState();
    // The import element form is used only when MMEMIMPOR is "+" and the section has an import
    // table.
    const bool import_form = p_.settings().MMEMIMPOR == "+" && !ImportTableName(MAPARTADO).empty();
    for (;;) {
      (*procedure)(*this);
      if (import_form) {
        F_ELEMIMPO();
      } else {
        F_ELEMENTO();
      }
      if (MELEMENTO == -1) {
        // If at least one element was written in this run, ELEDECLAR is set to blank.
        if (MGUARDA == "+") SetFamilyStatus("ELEDECLAR", [](std::string) { return " "; });
        PositionOnDeclarant();
        break;
      }
      s().console().Restore(r.MPANTAENTR);
      // MPASA records for the next pass whether the element just handled was new ("-") or existing
      // ("+").
      r.MPASA = MREGISELE == 0 ? "-" : "+";
    }
  }
}

// --- Element prompt and list ------------------------------------------------------

bool IncomeEntry::AskElement(bool with_import) {
  Screen& sc = s();
  shell::RunState& r = run();
  for (;;) {
    sc.Beep();
    sc.ClearMessage();
    std::string text = with_import
                           ? "¿ ELEMENTO ?      (.) Buscar /(-) Salir /(+) Alta/(Insert) "_cp850
                           : "¿ ELEMENTO ?      (.) Buscar /(-) Salir /(+) Alta "_cp850;
    sc.Say(shell::kMessageRow, shell::kMessageCol, text + r.MMENSAJE);
    {
      shell::BoundKeys prompt(sc,
                              with_import ? std::vector<int>{'+', '-', '.', key::kIns}
                                          : std::vector<int>{'+', '-', '.'},
                              shell::F_SETMENU);
      Form form;
      // Typed numbers must lie in 1..998. The code below also handles -1 (leave), 0 (list), 999
      // (new) and, with import, 9999.
      form.Add(Field(shell::kMessageRow, 17, Binding(MELEMENTO), "999", {},
                     [this] { return MELEMENTO > 0 && MELEMENTO < 999; }));
      sc.Read(form);
    }
    shell::F_CIERCUAD(sc);
    if (MELEMENTO == -1) return true;
    if (MELEMENTO == 0) {
      // The list is only shown, and the prompt is then asked again.
      LOCAELEM();
      continue;
    }
    if (MELEMENTO == 999 || (with_import && MELEMENTO == 9999)) {
      MREGISELE = 0;
      r.MMENSAJE = declarant_message_;
      return true;
    }
    uint32_t found = 0;
    if (MREGIS != 0) {
      const Decimal wanted = Decimal::FromInt(MELEMENTO);
      // The scan stops at the first record of the scope whose ELEMENTO matches.
      const Status read = elements_.ForEach(MAMBITO, [&](uint32_t recno, const store::Record& rec) {
        if (rec.GetNumber("ELEMENTO") != wanted) return true;
        found = recno;
        return false;
      });
      // A read failure is shown and the element is asked for again.
      if (!ReadOk(read)) continue;
    }
    if (found != 0) {
      MREGISELE = found;
      r.MMENSAJE = declarant_message_;
      return true;
    }
    // The message is shown with the next prompt, since the loop repeats.
    r.MMENSAJE = "¡ NO EXISTE !"_cp850;
  }
}

bool IncomeEntry::LOCAELEM() {
  Screen& sc = s();
  if (MREGIS == 0) {
    run().MMENSAJE = "¡ NO TIENE ! "_cp850;
    return true;
  }
  shell::F_ABRECUAD(sc, 11, 13, 22, 79, " LOCALIZACION DE ELEMENTOS ");
  sc.Say(14, 14, "Núm. Descripcion"_cp850);
  int row = 15;
  int on_page = 0;
  // Rows 15..19 hold one page of 5 elements. After each full page the user is asked whether to
  // continue, and "-" stops the scan by returning false.
  const Status read = elements_.ForEach(MAMBITO, [&](uint32_t, const store::Record& rec) {
    sc.Say(row, 15, shell::FormatNumber(rec.GetNumber("ELEMENTO"), "999"));
    sc.Say(row, 19, PadTo(rec.GetText("TEXTO"), 60));
    ++row;
    if (++on_page < 5) return true;
    std::string answer = " ";
    sc.Say(21, 17, "¿ CONTINUAR ? [ ]  [-] Salir"_cp850);
    sc.set_confirm(false);
    Form form;
    form.Add(Field(21, 32, Binding(answer), "#", {},
                   [&] { return shell::F_MENU(sc, answer.substr(0, 1), " -"); }));
    sc.Read(form);
    sc.ResetConfirm();
    if (answer.substr(0, 1) == "-") return false;
    row = 15;
    on_page = 0;
    return true;
  });
  // A partly filled last page blanks the rows it left unused.
  if (on_page > 0 && on_page < 5) sc.Blank(row, 15, 19, 78);
  sc.Blank(21, 14, 21, 78);
  return ReadOk(read);
}

// --- One element ----------------------------------------------------------------

bool IncomeEntry::F_INICIELE(int first, int n) {
  // Importing happens only for 9999 and only if F_IMPORTAR finds a record. Otherwise the element
  // is set up as a new one.
  if (MELEMENTO == 9999 && F_IMPORTAR()) {
    A_ELEMENTO.resize(static_cast<size_t>(n));
    // A_ELEANTE is zeroed here, so FollowTotals adds the whole imported amounts to the totals.
    A_ELEANTE.assign(static_cast<size_t>(n), Decimal());
    return true;
  }
  store::Record rec = elements_.Blank();
  if (MREGISELE == 0) {
    MELEMENTO = MNUEVOELE + 1;
  } else if (Status read = elements_.Read(MREGISELE, &rec); !read.ok()) {
    // Gone meanwhile: edited as a new one; a read fault is shown first.
    if (!read.IsNotFound()) (void)ReadOk(read);
    rec = elements_.Blank();
  }
  MCLAVE = PadTo(rec.GetText("CLAVE"), 2);
  MTEXTO = PadTo(rec.GetText("TEXTO"), kTextoWidth);
  MVALOR = rec.GetNumber("VALOR");
  MVALORANT = rec.GetNumber("VALORANT");
  A_ELEMENTO.assign(static_cast<size_t>(n), Decimal());
  // Amounts past the schema's last field stay zero.
  for (int k = 0; k < n && first + k < rec.schema().field_count(); ++k) {
    A_ELEMENTO[static_cast<size_t>(k)] = rec.GetNumber(first + k);
  }
  // The loaded amounts are kept so that FollowTotals can add only the difference an edit makes.
  A_ELEANTE = A_ELEMENTO;
  return true;
}

bool IncomeEntry::F_IMPORTAR() {
  Screen& sc = s();
  const std::string name(ImportTableName(MAPARTADO));
  shell::F_ABRECUAD(sc, 5, 27, 16, 53, " IMPORTAR DATOS ");
  // The current slot is restored on every exit, whether or not the file was found.
  const int current = p_.areas.current_slot();
  std::error_code ec;
  // The && chain opens slot 7 only when the table name is known and its .DBF exists.
  const bool present = !name.empty() && std::filesystem::exists(p_.File(name + ".DBF"), ec) &&
                       p_.areas.Use(kImportSlot, p_.File(name + ".DBF"), name).ok();
  if (!present) {
    sc.Say(9, 29, "NO EXISTE EL FICHERO");
    sc.Say(10, 29, "DE IMPORTACION.");
    sc.Say(12, 29, "Pulse una tecla");
    sc.Beep();
    sc.Beep();
    (void)sc.ReadKey();
    shell::F_CIERCUAD(sc);
    p_.areas.Select(current);
    return false;
  }
  store::Area& table = p_.areas.Select(kImportSlot);
  auto close = [&] {
    p_.areas.Close(kImportSlot);
    shell::F_CIERCUAD(sc);
    p_.areas.Select(current);
  };
  sc.Say(9, 29, "Indique el Número del"_cp850);
  sc.Say(10, 29, "Declarante en el otro");
  sc.Say(11, 29, "Programa de Origen");
  for (;;) {
    sc.Blank(15, 28, 15, 52);
    sc.Say(15, 28, "¿ NUMERO ?       (-) Salir"_cp850);
    int number = 0;
    {
      shell::BoundKeys leave(sc, {'-'}, shell::F_SETMENU);
      Form form;
      // Numbers must lie in 1..9998, and -1 leaves without importing.
      form.Add(Field(15, 39, Binding(number), "9999", {},
                     [&number] { return number > 0 && number < 9999; }));
      sc.Read(form);
    }
    sc.Blank(13, 28, 13, 52);
    if (number == -1) {
      close();
      return false;
    }
    std::optional<Result<ImportRecord>> found;
    // The loop ends at the first record whose NUMERO parses to the number asked for.
    for (table.GoTop(); !table.Eof() && !found; table.Skip()) {
      const store::Record& rec = table.Get();
      if (ParseImportNumero(rec.GetText("NUMERO")) != number) continue;
      found = ParseImportFields(rec.GetText("NUMERO"), rec.GetText("TEXTO"), rec.GetText("VALOR1"),
                                rec.GetText("VALOR2"), rec.GetText("VALOR3"));
    }
    if (!found) {
      sc.Say(13, 29, "¡ NO EXISTE !"_cp850);
      continue;
    }
    // A record that was found but whose fields do not parse gets its own message and a new prompt.
    if (!found->ok()) {
      sc.Say(13, 29, "¡ DATOS ERRONEOS !"_cp850);
      continue;
    }
    const ImportRecord& imported = found->value();
    // The imported element becomes a new element numbered after the highest existing one. CLAVE
    // and VALOR are left empty.
    MELEMENTO = MNUEVOELE + 1;
    MCLAVE = "  ";
    MTEXTO = AdaptImportedTexto(MAPARTADO, imported.texto);
    MVALOR = Decimal();
    MVALORANT = Decimal();
    A_ELEMENTO.assign(imported.valores.begin(), imported.valores.end());
    close();
    return true;
  }
}

bool IncomeEntry::F_GRUPO() {
  Screen& sc = s();
  // For an existing element, or while a deletion is in progress, pending fields are dropped.
  // Otherwise they are read with Esc bound to F_ESCAREN.
  if (run().MPASA == "+" || MELIMINA != "-") {
    sc.pending().Clear();
    return true;
  }
  shell::BoundKeys esc(sc, {key::kEsc}, shell::F_ESCAREN);
  sc.Read();
  return true;
}

bool IncomeEntry::F_ELIMINA(size_t index) {
  // This acts only on a new element (MPASA "-") that is not already being deleted, and only when
  // the description at `index` was left blank.
  if (run().MPASA != "-" || MELIMINA != "-") return true;
  if (index >= A_TEXTOELE.size() || !IsBlank(A_TEXTOELE[index])) return true;
  for (size_t i = index + 1; i < A_TEXTOELE.size(); ++i) {
    A_TEXTOELE[i] = std::string(A_TEXTOELE[i].size(), ' ');
  }
  std::fill(A_ELEMENTO.begin(), A_ELEMENTO.end(), Decimal());
  // MELIMINA moves "-" to "+" here, then "+" to "." and "." to "-" in F_FINALELE.
  MELIMINA = "+";
  s().console().Restore(run().MPANTAENTR);
  s().EndRead();
  return true;
}

bool IncomeEntry::F_FINALELE(int first, int n, size_t description_index) {
  Screen& sc = s();
  shell::RunState& r = run();
  const bool is_new = MREGISELE == 0;
  F_GRUPO();
  // Esc on an existing element's pass writes nothing. A new element also gives up its number.
  if (r.MPASA == "+" && sc.LastKey() == key::kEsc) {  // Esc during the form
    if (is_new) MELEMENTO = 0;
    return true;
  }
  if (r.MPASA == "-") {
    if (description_index < A_TEXTOELE.size()) {
      std::string& d = A_TEXTOELE[description_index];
      d = LeftAlign(d, static_cast<int>(d.size()));
    }
    // For a new element, MTEXTO is rebuilt from the description lines after the edited one is
    // left-aligned.
    MTEXTO = RebuildTexto(MAPARTADO, A_TEXTOELE);
  }
  if (MELIMINA == "+") {
    // The first call after a deletion returns false without asking for confirmation.
    MELIMINA = ".";
    return false;
  }
  if (MELIMINA == ".") MELIMINA = "-";
  shell::F_CORRECTO(sc, " +-");
  // After F_CORRECTO, "+" returns false, while "-" or an existing-element pass returns without
  // writing.
  if (r.MOPCION == "+") return false;
  if (r.MOPCION == "-" || r.MPASA == "+") {
    if (is_new) MELEMENTO = 0;
    return true;
  }
  // A new element whose description starts blank is not written.
  if (is_new && MTEXTO[0] == ' ') return true;
  if (WriteElement(first, n)) MGUARDA = "+";
  return true;
}

bool IncomeEntry::WriteElement(int first, int n) {
  shell::RunState& r = run();
  const bool is_new = MREGISELE == 0;
  store::Record rec = elements_.Blank();
  Status s = Status::Ok();
  // A new record gets its family, declarant and next number. An existing one is reread so that its
  // other fields are kept.
  if (is_new) {
    s = rec.SetNumber("RENTANUM", Decimal::FromInt(r.MNUMERO));
    if (s.ok()) s = rec.SetNumber("DECLANUM", Decimal::FromInt(r.MDECLAR[0] - '0'));
    if (s.ok()) s = rec.SetNumber("ELEMENTO", Decimal::FromInt(MNUEVOELE + 1));
  } else {
    s = elements_.Read(MREGISELE, &rec);
  }
  if (s.ok()) s = rec.SetText("APARTADO", MAPARTADO);
  if (s.ok()) s = rec.SetText("CLAVE", MCLAVE);
  if (s.ok()) s = rec.SetText("TEXTO", MTEXTO);
  // VALOR is written only where the schema has it.
  if (s.ok() && rec.Has("VALOR")) s = rec.SetNumber("VALOR", MVALOR);
  for (int k = 0; s.ok() && k < n && k < static_cast<int>(A_ELEMENTO.size()); ++k) {
    s = rec.SetNumber(first + k, A_ELEMENTO[static_cast<size_t>(k)]);
  }
  // An existing element whose description was blanked is written back marked deleted, not removed.
  const bool blanked = !is_new && MTEXTO[0] == ' ';
  if (blanked) rec.set_deleted(true);
  if (s.ok()) {
    if (is_new) {
      Result<uint32_t> added = elements_.Add(rec);
      s = added.status();
      if (added.ok()) {
        ++MNUEVOELE;
        // The first element added to an empty scope becomes MREGIS.
        if (MREGIS == 0) MREGIS = *added;
        MREGISELE = *added;
        MELEMENTO = MNUEVOELE;
      }
    } else {
      s = elements_.Replace(MREGISELE, rec);
    }
  }
  if (!s.ok()) {
    shell::ShowFailure(this->s(), "ERROR AL GRABAR. " + shell::FailureText(s));
    return false;
  }
  if (blanked) {
    // The numbers follow the highest element left, so that deleting the
    // last one frees its number.
    MNUEVOELE = 0;
    (void)ReadOk(elements_.ForEach(MAMBITO, [&](uint32_t, const store::Record& e) {
      MNUEVOELE = std::max<int>(MNUEVOELE, static_cast<int>(e.GetNumber("ELEMENTO").IntegerPart()));
      return true;
    }));
    MREGISELE = 0;
  }
  // MREGIS is re-sought after a deletion or while it is nonzero, so it follows the scope's current
  // first record.
  if (blanked || MREGIS != 0) MREGIS = elements_.Seek(MAMBITO);
  SetFamilyStatus("PATIMPRES", [this](std::string v) {
    // PATIMPRES keeps a value that trims to "0" and starts with '0' only while MCLAVE is blank.
    // Any other case is set to "  ".
    if (Trim(v) == "0" && v[0] == '0') return MCLAVE != "  " ? std::string("  ") : v;
    return std::string("  ");
  });
  // With MMEMDOS "-", every area is flushed after each write.
  if (p_.settings().MMEMDOS == "-") (void)p_.areas.FlushAll();
  return true;
}

void IncomeEntry::MarkWealthPending() {
  SetFamilyStatus("PATIMPRES", [](std::string v) {
    // Only a value that trims to "0" and starts with '0' is cleared to "  ". Any other value is
    // kept.
    return Trim(v) == "0" && v[0] == '0' ? std::string("  ") : v;
  });
  PositionOnDeclarant();
  if (p_.settings().MMEMDOS == "-") (void)p_.areas.FlushAll();
}

bool IncomeEntry::F_SUMAS(int n) {
  // Totals restart at zero on each call. MNUEVOELE is only raised here, never lowered.
  A_SUM.assign(static_cast<size_t>(n), Decimal());
  return ReadOk(elements_.ForEach(MAMBITO, [&](uint32_t, const store::Record& rec) {
    for (int k = 0; k < n && kFirstAmountField + k < rec.schema().field_count(); ++k) {
      A_SUM[static_cast<size_t>(k)] += rec.GetNumber(kFirstAmountField + k);
    }
    MNUEVOELE = std::max<int>(MNUEVOELE, static_cast<int>(rec.GetNumber("ELEMENTO").IntegerPart()));
    return true;
  }));
}

bool IncomeEntry::ReadOk(const Status& read) {
  if (read.ok()) return true;
  shell::ShowFailure(s(), "ERROR AL LEER. " + shell::FailureText(read));
  return false;
}

void IncomeEntry::FollowTotals() {
  shell::RunState& r = run();
  // Totals follow edits only when MOPCION is " " and MPASA is "-". For example, a sum of 100 with
  // an amount edited from 30 to 45 becomes 115.
  if (r.MOPCION != " " || r.MPASA != "-") return;
  for (size_t k = 0; k < A_SUM.size() && k < A_ELEMENTO.size() && k < A_ELEANTE.size(); ++k) {
    A_SUM[k] += A_ELEMENTO[k] - A_ELEANTE[k];
  }
}

void IncomeEntry::ShowTotalsLabel(int row, int col) {
  s().Say(row, col, PadTo(MREGIS == 0 ? "NINGUNO" : "RESUMEN DE TODOS", 16));
}

}  // namespace tribolex::entry
