#pragma once

#include <string>
#include <vector>

#include "entry/wealth_layout.h"
#include "shell/program.h"

namespace tribolex::entry {

// The wealth menu of the family in work ("[3] Datos de Patrimonio"): the
// items of one key and one declarant are edited as a list, the wealth-tax
// data of a declarant (key "DC") as a form. Works on the program's screen
// and the tables in slots 2 (RENTEXTO), 3 (RENTA17, in the wealth order while
// the menu is open) and 5 (LISTA17, left selected). Every write locks its
// record; a saved list or form sets the family's PATIMPRES to "  ".
class WealthEntry {
 public:
  explicit WealthEntry(shell::Program& p);

  // The menu: returns when the user answers "-".
  void ENTRAPAT();

  // "->" beside the keys that hold items of the family's declarants.
  bool F_MOSTRAPA();
  // Loads the items of MCLAVE of the declarant MDECLAR; one blank row and
  // MPASA "-" when there is none.
  bool F_BUSCAPAT();
  // Shows list rows first_row..last_row from item `first` (1-based).
  bool F_SAYPATRI(int first_row, int last_row, int first);
  // The list editor; false when left with Esc (nothing is to be written).
  bool F_DATOSPAT();
  // Writes the list back; false after a failure shown on row 23.
  bool F_TRASPASA();
  // Appends a blank row.
  bool F_MASPATRI();
  // The wealth-tax data form of the declarant MDECLAR; false on Esc.
  bool F_PATRIDC(bool edit);

  // Working state.
  std::string MCLAVE = "  ";  // stored key being edited
  std::vector<WealthItem> items;
  int M_NUM = 1;  // current item
  int M_POS = 1;  // its list row, 1..10 (screen rows 8..17)

 private:
  void DrawFamilyFrame();
  bool AskMenuOption(std::string* option);
  void DeclarantLoop(const std::string& screen_key);
  WealthItem BlankItem() const;
  Decimal Total() const;
  void ShowTotal();
  void ShowRow(int row, const WealthItem& item);
  bool EditRow(int* nav_key);
  bool SetFamilyPending();
  uint32_t DeclarantRecord();
  bool WriteDc();

  shell::Program& p_;
  platform::Region blank_row_;   // row 8 of the key's screen
  platform::Region footer_row_;  // row 19
  // The "DC" form's values.
  std::string status_ = " ";
  Decimal dc_[13];
};

// The family menu's option "[3] Datos de Patrimonio".
void ENTRAPAT(shell::Program& p);

}  // namespace tribolex::entry
