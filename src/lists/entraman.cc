/*
 * Dispatches the maintenance menu on the first character of MOPCION: restore the index files,
 * recover the previous year's headers, delete a family, configure, or import files. Each screen
 * except configuration follows the same path. It shows a title and notes, takes the table locks of
 * slots 2-5 (CommonStart), asks "¿ CONTINUAR ?" (Confirm), shows "PROCESANDO" and runs the work.
 * CommonEnd then releases the locks, flushes when the settings ask for it and reports a failure.
 * Every exit path releases the locks and selects the families slot again.
 */
#include "lists/entraman.h"

#include <filesystem>
#include <string>
#include <vector>

#include "lists/family_delete.h"
#include "lists/header_recovery.h"
#include "lists/import_files.h"
#include "lists/settings_screen.h"
#include "platform/cp850.h"
#include "shell/family_select.h"
#include "shell/form.h"
#include "shell/prompts.h"
#include "shell/table_maintenance.h"
#include "shell/windows.h"

namespace tribolex::lists {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Program;
using shell::Screen;

// One line of explanatory text for ShowText, drawn at column 17 of row `row`.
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

// The refusal while another workstation uses the tables.
void Refused(Program& p) {
  Screen& s = p.screen;
  s.Beep();
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol,
        "¡ HAY OTRO USUARIO EN RED. NO PUEDE CONTINUAR "_cp850);
  p.areas.UnlockAll();
  p.areas.Select(shell::kSlotLista);
  s.ReadKey();
  s.ClearMessage();
}

// The table locks of slots 2-5; refused while another workstation holds
// one of them.
bool CommonStart(Program& p) {
  if (shell::LockDataTables(p.areas)) return true;
  Refused(p);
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

// "¿ DIRECTORIO ?": the previous year's folder, proposed from MMEMDIRANT;
// empty when left blank.
std::string AskPreviousYearFolder(Program& p) {
  Screen& s = p.screen;
  s.Beep();
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol,
        "¿ DIRECTORIO ? [        ]  [        ] Salir"_cp850);
  std::string folder = p.settings().MMEMDIRANT;
  folder.resize(8, ' ');
  shell::Form form;
  form.Add(shell::Field(shell::kMessageRow, 20, shell::Binding(folder), "@!", {}, {}));
  s.Read(form);
  const size_t first = folder.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return folder.substr(first, folder.find_last_not_of(' ') - first + 1);
}

void RecoverHeadersScreen(Program& p) {
  Screen& s = p.screen;
  Title(p, " 5.2.- RECUPERAR CABECERAS DE 2016 ");
  ShowText(s, {{7, "¡ ATENCION ! con esta opción se borrarán"},
               {8, "             todas las Declaraciones ya"},
               {9, "             introducidas de 2017 y se"},
               {10, "             añadirán los datos de cabe-"},
               {11, "             cera de las de 2016."},
               {12, "             Se añadiran también los da-"},
               {13, "             tos de Ref.Catastrales."},
               {15, "IMPORTANTE : Indique el directorio donde"},
               {16, "             se encuentren los ficheros"},
               {17, "             \"LISTA16.DBF\" y \"RENTA16.DBF\"."}});
  if (!CommonStart(p)) return;
  // Releases the locks and selects the families slot again for the early exits below.
  const auto leave = [&p] {
    p.areas.UnlockAll();
    p.areas.Select(shell::kSlotLista);
  };
  const std::string folder = AskPreviousYearFolder(p);
  s.ClearMessage();
  if (folder.empty()) return leave();
  // The folder is taken from the root of the drive, and the paths are resolved through the
  // program's roots before they are checked.
  const std::string lista = "\\" + folder + "\\LISTA16.DBF";
  const std::string renta = "\\" + folder + "\\RENTA16.DBF";
  const PreviousYear source{p.roots.Resolve(lista), p.roots.Resolve(renta)};
  std::error_code ec;
  // Both tables must exist; a missing one beeps twice, releases the locks and names the folder.
  if (!std::filesystem::exists(source.lista, ec) || !std::filesystem::exists(source.renta, ec)) {
    s.Beep();
    s.Beep();
    leave();
    s.Say(shell::kMessageRow, shell::kMessageCol,
          "¡ NO ESTAN LOS FICHEROS EN EL DIRECTORIO \\"_cp850 + folder + "!");
    s.ReadKey();
    s.ClearMessage();
    return;
  }
  // A non-empty text from PreviousYearFault is the reason the tables cannot be used, and it is
  // shown as a failure.
  if (const std::string fault = PreviousYearFault(source, folder); !fault.empty()) {
    leave();
    shell::ShowFailure(s, fault);
    s.ClearMessage();
    return;
  }
  // Before anything is replaced this year's tables are copied aside; the
  // office is told where.
  const std::filesystem::path copies = CopyFolder(p.folder, p.clock.Today());
  s.Blank(15, 17, 20, 78);
  s.Say(15, 17, platform::Utf8ToCp850("IMPORTANTE : Los datos se recuperarán de"));
  s.Say(16, 17, "             los ficheros de 2016 :");
  s.Say(17, 17, std::string(13, ' ') + "\"" + lista + "\" y    ");
  s.Say(18, 17, std::string(13, ' ') + "\"" + renta + "\".    ");
  s.Say(19, 17, platform::Utf8ToCp850("COPIA      : los de 2017 se guardan antes en"));
  s.Say(20, 17,
        std::string(13, ' ') + "\"" + copies.filename().string() + "\" (carpeta de trabajo).");
  if (!Confirm(p)) return;
  // The folder is remembered as the next proposal before processing. Failing to save the settings
  // is reported but does not stop the recovery.
  p.settings().MMEMDIRANT = folder;
  if (!p.SaveSettings().ok()) shell::ShowFailure(s, "NO SE PUDO GUARDAR LA CONFIGURACION");
  Processing(s);
  Result<int> done = RecoverHeaders(p.areas, p.folder, source, copies,
                                    TaxPeriod{p.run().MRENPERINI, p.run().MRENPERFIN});
  // A Locked result means another workstation took a table, so it gets the network refusal instead
  // of the generic failure.
  if (!done.ok() && done.status().IsLocked()) {
    Refused(p);
    return;
  }
  CommonEnd(p, done.status());
}

// The faults of an import in the work area; the tables they name were left
// as they were.
void ShowImportFaults(Screen& s, const std::vector<std::string>& faults) {
  // Faults go on rows 6-20, each cut to 74 characters. With 20 faults, rows 6-19 show the first
  // 14, and row 20 reads "... y 6 errores más" instead of the 15th. With exactly 15 faults, the
  // 15th still fits on row 20.
  constexpr int kFirst = 6, kLast = 20;
  s.Blank(5, 2, 21, 77);
  s.Say(5, 3, "NO SE HAN IMPORTADO (sus tablas siguen como estaban):");
  int row = kFirst;
  for (size_t i = 0; i < faults.size(); ++i, ++row) {
    if (row == kLast && i + 1 < faults.size()) {
      s.Say(row, 3, "... y " + std::to_string(faults.size() - i) + " errores más"_cp850);
      break;
    }
    s.Say(row, 3, faults[i].substr(0, 74));
  }
  shell::ShowFailure(s, "HAY LINEAS ERRONEAS EN LOS FICHEROS");
}

void ImportFilesScreen(Program& p) {
  Title(p, " 5.5.- IMPORTAR FICHEROS ");
  ShowText(p.screen, {{8, "¡ ATENCION ! con esta opción se importan todos"},
                      {9, "             los ficheros de enlace con otros"},
                      {10, "             programas compatibles que exporten"},
                      {11, "             datos de actividades económicas."},
                      {13, "IMPORTANTE : esta opción es conveniente realizarla"},
                      {14, "             siempre que se haya modificado alguna"},
                      {15, "             actividad en el programa de origen,"},
                      {16, "             antes deberá realizarse la exportación."}});
  if (!CommonStart(p) || !Confirm(p)) return;
  Processing(p.screen);
  // The import reports its faults in the report instead of a status, so CommonEnd gets success and
  // still flushes when configured.
  const ImportReport report = ImportFiles(p.folder);
  CommonEnd(p, Status::Ok());
  if (!report.faults.empty()) ShowImportFaults(p.screen, report.faults);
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
    // A failed seek's area error is cleared so it does not reach later operations.
    if (!lista.Seek(Decimal::FromInt(run.MNUMERO))) {
      lista.ClearError();
      run.MMENSAJE = " ¡ NO EXISTE !"_cp850;
      continue;
    }
    run.MNOMBRE = lista.Get().GetText("DECLANOM");
    shell::ShowFamilyLine(s);
    if (const int disk = ArchiveDisk(lista.Get()); disk > 0) {
      run.MMENSAJE = " ¡ ESTA GUARDADA !"_cp850;
      // The archive file is named from the disk number, for example disk 3 gives "A:RENTA_3.DBF".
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
  // The family number and a blank 35-character name are reset before the prompt and again after
  // the deletion, so no later screen keeps the deleted family.
  run.MNUMERO = 0;
  run.MNOMBRE = std::string(35, ' ');
  run.MMENSAJE = "ELIJA DECLARACION A ELIMINAR";
  // Leaving the prompt releases the locks taken by CommonStart here, since Confirm is never
  // reached.
  if (!ChooseFamily(p)) {
    p.areas.UnlockAll();
    p.areas.Select(shell::kSlotLista);
    return;
  }
  if (!Confirm(p, run.MMENSAJE)) return;
  Processing(p.screen);
  // The locks stay held from CommonStart through the deletion, and CommonEnd releases them.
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
    case '2':
      RecoverHeadersScreen(p);
      break;
    case '3':
      DeleteFamilyScreen(p);
      break;
    case '4':
      Configure(p);
      break;
    case '5':
      // Importing is offered only when MMEMIMPOR is "+"; otherwise the option does nothing.
      if (p.settings().MMEMIMPOR == "+") ImportFilesScreen(p);
      break;
    default:
      shell::NotAvailable(p);
      break;
  }
  // The families slot is selected again whatever the option did.
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::lists
