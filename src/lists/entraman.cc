#include "lists/entraman.h"

#include <string>
#include <vector>

#include "lists/family_delete.h"
#include "lists/settings_screen.h"
#include "platform/cp850.h"
#include "shell/family_select.h"
#include "shell/prompts.h"
#include "shell/table_maintenance.h"
#include "shell/windows.h"

namespace tribolex::lists {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Program;
using shell::Screen;

struct Line {
  int row;
  const char* text;  // UTF-8 source text
};

void ShowText(Screen& s, const std::vector<Line>& lines) {
  for (const Line& line : lines) s.Say(line.row, 17, platform::Utf8ToCp850(line.text));
}

void Title(Program& p, const char* title) {
  shell::F_CENTRA(p.screen, 3, 1, 78, platform::Utf8ToCp850(title));
}

// The table locks of slots 2-5; refused with the message while another
// workstation holds one of them.
bool CommonStart(Program& p) {
  if (shell::LockDataTables(p.areas)) return true;
  Screen& s = p.screen;
  s.Beep();
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol,
        "¡ HAY OTRO USUARIO EN RED. NO PUEDE CONTINUAR "_cp850);
  p.areas.UnlockAll();
  p.areas.Select(shell::kSlotLista);
  s.ReadKey();
  s.ClearMessage();
  return false;
}

// "¿ CONTINUAR ?"; "-" releases the locks.
bool Confirm(Program& p, const std::string& suffix = "") {
  Screen& s = p.screen;
  s.set_confirm(false);
  const bool go =
      shell::AskOption(s, "¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir"_cp850 + suffix, 19, "+-");
  s.ResetConfirm();
  if (!go) {
    p.areas.UnlockAll();
    p.areas.Select(shell::kSlotLista);
    p.run().MMENSAJE.clear();
  }
  return go;
}

void Processing(Screen& s) {
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "PROCESANDO . . .");
  s.console().Present();
}

// Releases the locks, forces the changes to disk when asked to and reports
// a failure of the work.
void CommonEnd(Program& p, Status done) {
  p.areas.UnlockAll();
  if (done.ok() && p.settings().MMEMDOS == "-") done = p.areas.FlushAll();
  p.areas.Select(shell::kSlotLista);
  p.screen.ClearMessage();
  if (!done.ok()) shell::ShowFailure(p.screen, "NO SE PUDO TERMINAR LA OPERACION");
}

void RestoreIndexesScreen(Program& p) {
  Title(p, " 5.1.- RESTAURAR INDICES ");
  ShowText(p.screen, {{8, "¡ ATENCION ! con esta opción se restauran"},
                      {9, "             todos los ficheros Indice que"},
                      {10, "             el programa necesita para un"},
                      {11, "             correcto funcionamiento."},
                      {13, "IMPORTANTE : esta opción es conveniente"},
                      {14, "             realizarla siempre que se haya"},
                      {15, "             salido del programa sin seguir"},
                      {16, "             el orden de los menús."}});
  if (!CommonStart(p) || !Confirm(p)) return;
  Processing(p.screen);
  CommonEnd(p, shell::RestoreIndexes(p.areas));
}

// A disk number in RENIMPRES or PATIMPRES: the family is archived.
int ArchiveDisk(const store::Record& header) {
  for (const char* field : {"RENIMPRES", "PATIMPRES"}) {
    const int disk = shell::IntField(header, field);
    if (disk > 0) return disk;
  }
  return 0;
}

// The family prompt of the deletion; false to leave.
bool ChooseFamily(Program& p) {
  Screen& s = p.screen;
  shell::RunState& run = p.run();
  bool search_open = false;
  while (true) {
    shell::AskFamily(s);
    if (search_open) shell::F_CIERCUAD(s), search_open = false;
    s.ClearMessage();
    s.Blank(19, 17, 19, 78);
    if (run.MNUMERO == -1 || run.MNUMERO == 999) {
      if (run.MNUMERO == 999) continue;  // no new family here
      run.MNUMERO = 0;
      run.MMENSAJE.clear();
      return false;
    }
    if (run.MNUMERO == 0) {
      search_open = shell::F_LOCA(s, p.areas);
      run.MMENSAJE = "ELIJA DECLARACION A ELIMINAR";
      continue;
    }
    store::Area& lista = p.areas.Select(shell::kSlotLista);
    if (!lista.Seek(Decimal::FromInt(run.MNUMERO))) {
      lista.ClearError();
      run.MMENSAJE = " ¡ NO EXISTE !"_cp850;
      continue;
    }
    run.MNOMBRE = lista.Get().GetText("DECLANOM");
    shell::ShowFamilyLine(s);
    if (const int disk = ArchiveDisk(lista.Get()); disk > 0) {
      run.MMENSAJE = " ¡ ESTA GUARDADA !"_cp850;
      s.Say(19, 18, "Está en el disquete con A:RENTA_"_cp850 + std::to_string(disk) + ".DBF");
      continue;
    }
    run.MMENSAJE.clear();
    return true;
  }
}

void DeleteFamilyScreen(Program& p) {
  Title(p, " 5.3.- ELIMINAR UNA DECLARACION ");
  ShowText(p.screen, {{8, "¡ ATENCION ! con esta opción se elimina"},
                      {9, "             del fichero la Declaración"},
                      {10, "             que especifique. El número"},
                      {11, "             eliminado no se podrá uti-"},
                      {12, "             lizar hasta el ejercicio"},
                      {13, "             siguiente."}});
  if (!CommonStart(p)) return;
  shell::RunState& run = p.run();
  run.MNUMERO = 0;
  run.MNOMBRE = std::string(35, ' ');
  run.MMENSAJE = "ELIJA DECLARACION A ELIMINAR";
  if (!ChooseFamily(p)) {
    p.areas.UnlockAll();
    p.areas.Select(shell::kSlotLista);
    return;
  }
  if (!Confirm(p, run.MMENSAJE)) return;
  Processing(p.screen);
  CommonEnd(p, DeleteFamily(p.areas, run.MNUMERO));
  p.screen.Blank(1, 1, 1, 78);
  run.MNUMERO = 0;
  run.MNOMBRE = std::string(35, ' ');
}

}  // namespace

void ENTRAMAN(Program& p) {
  switch (p.run().MOPCION.empty() ? ' ' : p.run().MOPCION[0]) {
    case '1':
      RestoreIndexesScreen(p);
      break;
    case '3':
      DeleteFamilyScreen(p);
      break;
    case '4':
      Configure(p);
      break;
    default:
      shell::NotAvailable(p);
      break;
  }
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::lists
