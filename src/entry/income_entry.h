#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/liquidation.h"
#include "entry/element_table.h"
#include "platform/console.h"
#include "shell/program.h"
#include "shell/screen.h"
#include "store/decimal.h"

namespace tribolex::entry {

class IncomeEntry;

// A section's entry procedure (DATOSA, ...): follows the section contract
// over the working state of the IncomeEntry.
using SectionProcedure = std::function<void(IncomeEntry&)>;

// The income-data menu of the family in work and the machinery every income
// section uses to keep its elements (records of RENTA17 keyed by family,
// declarant, section and element number). Members keep the names of the
// run values they stand for.
class IncomeEntry {
 public:
  // Works on the program's screen, run state, settings and the tables in
  // slots 2 (RENTEXTO), 3 (RENTA17) and 5 (LISTA17); slot 7 holds an import
  // table while one is read.
  explicit IncomeEntry(shell::Program& p);

  // Entry procedures by name; DATOSA is always there. A section whose
  // procedure is missing shows its screen and says that its entry is not
  // available yet.
  std::map<std::string, SectionProcedure, std::less<>> procedures;

  // The menu: returns when the user answers "-".
  void ENTRAREN();

  // --- Working state of one section (reset when a declarant is chosen) ----
  std::string MAPARTADO;  // stored section code
  std::string MPROCE;     // entry procedure name
  // The declarant chosen, the digits offered and the section's saved
  // screen are the run values MDECLAR, MMENUVAL and MPANTAENTR.
  std::string MAMBITO;         // scope key: family(3) + declarant + code trimmed
  uint32_t MREGIS = 0;         // first record of the scope, 0 when empty
  uint32_t MREGISELE = 0;      // element shown or edited, 0 for a new one
  int MELEMENTO = 0;           // -1 leave, 0 search, 999 new, 9999 import
  int MNUEVOELE = 0;           // highest element number of the scope
  std::string MELIMINA = "-";  // "-" none, "+" just blanked, "." shown again
  std::string MGUARDA = "-";   // "+" once an element was saved
  std::string MCLAVE = "  ";
  std::string MTEXTO = std::string(70, ' ');
  Decimal MVALOR;
  Decimal MVALORANT;
  std::vector<Decimal> A_ELEMENTO;
  std::vector<Decimal> A_ELEANTE;
  std::vector<Decimal> A_SUM;
  std::vector<std::string> A_TEXTOELE;

  // --- Routines ---------------------------------------------------------
  // Screen text `code` of RENTEXTO: title on row 3, 17 body lines on rows
  // 5..21, row 23 cleared.
  bool F_PANTA(std::string_view code);
  // Section "DA": the community's block of texts, then MPANTAENTR again.
  bool F_PANTACOM();
  // "->" on the menu lines of the sections that hold data.
  bool F_MOSTRARE();
  bool F_ELEMENTO() { return AskElement(false); }
  bool F_ELEMIMPO() { return AskElement(true); }
  bool LOCAELEM();
  bool F_INICIELE(int first, int n);
  bool F_IMPORTAR();
  // Reads the pending fields, or only shows them when MPASA is "+" or a
  // deletion is under way.
  bool F_GRUPO();
  // Validation of the description sub-field `index` (0-based in A_TEXTOELE).
  bool F_ELIMINA(size_t index);
  // Ends an element's form; true when finished, false to show it again.
  bool F_FINALELE(int first, int n, size_t description_index);
  bool F_SUMAS(int n);

  // Writes the confirmed element (steps 6 to 12 of F_FINALELE): a new one
  // is appended with the next number, a blanked one is deleted; MREGIS
  // stays the scope's first record; the family's wealth status is updated.
  // False (after a message) when the table refused the write.
  bool WriteElement(int first, int n);
  // True when `read` (a read of the declaration table) succeeded; else shows
  // the failure on the message line and waits for a key.
  bool ReadOk(const Status& read);

  // A wealth item was assigned to the element: the family's wealth status
  // "0" becomes "  ", the family table goes to the declarant's record and
  // the tables are flushed when MMEMDOS is "-".
  void MarkWealthPending();

  // Section contract helpers for the procedures.
  // After the loop: A_SUM += A_ELEMENTO - A_ELEANTE when the element was
  // confirmed while editing.
  void FollowTotals();
  // "NINGUNO" or "RESUMEN DE TODOS" at (row, col).
  void ShowTotalsLabel(int row, int col);

  shell::Program& program() { return p_; }
  shell::Screen& s() { return p_.screen; }
  shell::RunState& run() { return p_.run(); }
  ElementTable& elements() { return elements_; }

 private:
  void DrawFamilyFrame();
  bool AskMenuOption(std::string* option);
  // A null procedure: the section's screen is shown for the declarant, with
  // the notice that its entry is not available yet.
  void DeclarantLoop(const SectionProcedure* procedure);
  void PositionOnDeclarant();
  void ResetWorkingState();
  bool AskElement(bool with_import);
  bool SetFamilyStatus(const char* field, const std::function<std::string(std::string)>& next);

  shell::Program& p_;
  ElementTable elements_;
  std::string declarant_message_;
  platform::Region section_screen_;  // the section's screen before F_PANTACOM
};

// The family menu's option "[2] Datos de Renta".
void ENTRAREN(shell::Program& p);

}  // namespace tribolex::entry
