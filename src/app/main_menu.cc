/*
 * Drives the interactive menus. MainMenu redraws its background and options on each pass and reads
 * a choice through F_OPCION. It hands the choice to the preparation loop, to a printing routine,
 * or to one of three sub-menus, each looping the same way until its prompt is left. Options run
 * through RunRoutine, which calls the routine set in p.routines or reports it as not available.
 * Leaving the main prompt asks for confirmation; a confirmed exit beeps, shows the farewell, saves
 * the settings and closes the tables before MainMenu returns.
 */
#include "app/main_menu.h"

#include <string>
#include <utility>
#include <vector>

#include "app/title_screen.h"
#include "platform/cp850.h"
#include "shell/prompts.h"
#include "shell/windows.h"

namespace tribolex::shell {
namespace {

using platform::cp850_literals::operator""_cp850;

// One menu option: its screen row and label. ShowOptions puts every label at column 18.
struct Line {
  int row;
  const char* text;  // UTF-8 source text
};

void ShowOptions(Screen& s, const std::vector<Line>& lines) {
  // Labels are written in UTF-8 and converted to CP850 before they reach the screen.
  for (const Line& line : lines) s.Say(line.row, 18, platform::Utf8ToCp850(line.text));
}

// Forgets the family in work before a printing run.
void ResetFamily(Program& p, bool with_regis) {
  // Selects the family list's slot, then blanks the family number, its 35-column name and the
  // declarant choice. MREGIS is cleared only when with_regis is true, which option 2 passes and
  // option 3 does not.
  RunState& run = p.run();
  p.areas.Select(kSlotLista);
  run.MNUMERO = 0;
  run.MNOMBRE = std::string(35, ' ');
  run.MMENUDECLA = " ";
  if (with_regis) run.MREGIS = 0;
  run.MREGISLIS = 0;
}

void ListingsMenu(Program& p) {
  while (true) {
    MenuBackground(p, " 4.- LISTADOS INFORMATIVOS ");
    ShowOptions(p.screen, {{6, "[1] De Declaraciones Inacabadas"},
                           {8, "[2] De Rentas Pendientes de Imprimir"},
                           {10, "[3] Sin uso"},
                           {12, "[4] De Rentas Impresas"},
                           {14, "[5] Sin uso"},
                           {16, "[6] Total de Declarantes"},
                           {18, "[7] De Partidas Pendientes de Aplicar"},
                           {20, "[8] Para Solicitud de Datos 2018"}});
    // The keys are the shown option digits plus "-". Options 3 and 5, labelled as unused, are not
    // among them. A false result ends this sub-menu and returns to the main menu.
    if (!F_OPCION(p.screen, "124678-")) return;
    p.run().MMENSAJE.clear();
    // The empty background saved at start-up is restored before the routine runs, so the routine
    // starts from the bare frames.
    p.console().Restore(p.run().MPANTAMENU);
    p.screen.ClearMessage();
    // One routine serves every option of this menu; the chosen key stays in run.MOPCION.
    RunRoutine(p, p.routines.ENTRALIS);
  }
}

void MaintenanceMenu(Program& p) {
  while (true) {
    MenuBackground(p, " 5.- MANTENIMIENTO DE FICHEROS ");
    std::vector<Line> lines = {{8, "[1] Restaurar Indices"},
                               {10, "[2] Recuperar Cabeceras de 2016"},
                               {12, "[3] Eliminar una Declaración"},
                               {14, "[4] Configuraciones"}};
    std::string valid = "1234";
    // Option 5 is both shown and accepted only when the MMEMIMPOR setting is "+".
    if (p.settings().MMEMIMPOR == "+") {
      lines.push_back({16, "[5] Importar Ficheros"});
      valid += "5";
    }
    ShowOptions(p.screen, lines);
    if (!F_OPCION(p.screen, valid + "-")) return;
    p.run().MMENSAJE.clear();
    p.console().Restore(p.run().MPANTAMENU);
    RunRoutine(p, p.routines.ENTRAMAN);
  }
}

void UtilitiesMenu(Program& p) {
  while (true) {
    // Here the message is cleared on every pass before the background is drawn, not only after a
    // choice.
    p.run().MMENSAJE.clear();
    MenuBackground(p, " 6.- UTILIDADES DESPACHO ");
    ShowOptions(p.screen, {{8, "[1] Modificar Cabecera Impresos"},
                           {10, "[2] Facturación Automática"},
                           {12, "[3] Editar Circulares"},
                           {14, "[4] Listado de Facturas"},
                           {16, "[5] Imprimir Facturas"},
                           {18, "[6] Imprimir Circulares"},
                           {20, "[7] Imprimir Etiquetas"}});
    if (!F_OPCION(p.screen, "1234567-")) return;
    p.console().Restore(p.run().MPANTAMENU);
    RunRoutine(p, p.routines.ENTRADES);
  }
}

// The exit confirmation; true when the program is to end.
bool ConfirmExit(Program& p) {
  // Confirmation is switched off while the title screen and the question are shown, and restored
  // afterwards. Since `leave` is the negation of AskOption's result, the function returns
  // AskOption's result itself. The only keys offered are "+" and "-".
  Screen& s = p.screen;
  s.set_confirm(false);
  REDTITUL(s);
  DrawFrames(s);
  F_CENTRA(s, 3, 1, 78, " SALIR DEL PROGRAMA ");
  const bool leave =
      !AskOption(s, "¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú"_cp850, 19, "+-");
  s.ResetConfirm();
  return !leave;
}

// The farewell is shown before the save. The tables are closed even when the save fails, and only
// then is the failure shown.
void Finish(Program& p) {
  Screen& s = p.screen;
  s.Beep();
  s.ClearMessage();
  s.Say(kMessageRow, kMessageCol,
        "Salida de " + p.run().MVERSION + "-17. Gracias por su utilización"_cp850);
  s.console().Present();
  Status saved = p.SaveSettings();
  p.areas.CloseAll();
  if (!saved.ok()) ShowFailure(s, "NO SE PUDO GUARDAR LA CONFIGURACION");
}

}  // namespace

// An EntryRoutine that tests false is never called; NotAvailable answers in its place.
void RunRoutine(Program& p, const EntryRoutine& routine) {
  if (routine) {
    routine(p);
  } else {
    NotAvailable(p);
  }
}

void MainMenu(Program& p) {
  RunState& run = p.run();
  while (true) {
    MenuBackground(p, " MENU DE " + run.MVERSION + "-17 ");
    ShowOptions(p.screen, {{8, "[1] Preparar Declaraciones"},
                           {10, "[2] Imprimir Rentas"},
                           {12, "[3] Imprimir Patrimonios"},
                           {14, "[4] Listados Informativos"},
                           {16, "[5] Mantenimiento de Ficheros"},
                           {18, "[6] Utilidades Despacho"}});
    // Leaving the prompt does not end the loop by itself. Only a confirmed exit saves and returns;
    // otherwise the menu is drawn again.
    if (!F_OPCION(p.screen, "123456-")) {
      if (ConfirmExit(p)) {
        Finish(p);
        return;
      }
      continue;
    }
    // F_OPCION leaves the chosen key in run.MOPCION; only its first character is used.
    const char option = run.MOPCION[0];
    switch (option) {
      case '1': PreparationLoop(p); break;
      case '2':
        ResetFamily(p, true);
        RunRoutine(p, p.routines.ENTRAIMP);
        // A printing routine that sets a nonzero exit_status ends the whole menu at once, without
        // the exit confirmation.
        if (p.exit_status != 0) return;  // settings saved, tables closed
        // The family list's slot is reselected after the routine, which may leave another slot
        // selected.
        p.areas.Select(kSlotLista);
        break;
      case '3':
        ResetFamily(p, false);
        RunRoutine(p, p.routines.ENTIMPPA);
        p.areas.Select(kSlotLista);
        break;
      case '4': ListingsMenu(p); break;
      case '5': MaintenanceMenu(p); break;
      case '6': UtilitiesMenu(p); break;
    }
  }
}

}  // namespace tribolex::shell
