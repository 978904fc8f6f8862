#pragma once

#include <functional>
#include <string>

#include "entry/cover_data.h"
#include "entry/cover_tables.h"
#include "shell/screen.h"
#include "store/work_areas.h"

namespace tribolex::entry {

// The cover page of a family: the first screen (period, declarant,
// address, spouse), the second (children, other relatives, other parent,
// representative), the allocation of a new family's number and the saving
// of the header and declarant records. Nothing of a screen is written
// before the user accepts it; Esc or "-" at "¿ CORRECTO ?" leaves it
// untouched.
//
// Run state used: MNUMERO (999 for a new family, set to its number once
// allocated, 0 when the new family is abandoned before), MREGISLIS,
// MNOMBRE, MMENUDECLA, MCOMUNIDAD, MCONYUCOM, MPASA, M_SALTO, MOPCION,
// MPANTAMENU; settings MMEMDOS.
class CoverPage {
 public:
  CoverPage(shell::Screen& s, CoverTables& tables) : s_(s), t_(tables) {}

  // ENTRACAR: a new family when MNUMERO is 999, else the family of
  // MREGISLIS.
  void ENTRACAR();

  // Failure of the last save, for the caller's message line (ok when none).
  const Status& last_error() const { return error_; }
  const CoverData& data() const { return d_; }

 private:
  void DATOS1();
  void DATOS11(bool editing);

  // The end of a pass over a screen: Esc or "-" at "¿ CORRECTO ?" leaves,
  // "+" reviews (editing mode from then on), a blank accepts.
  enum class Answer { kLeave, kReview, kAccept };
  Answer AskCorrect();
  bool LoadExisting();
  void ShowTextPage(int page);
  void ReadOrShow();
  void BindEsc();
  void BlockPaging(bool block);

  void FirstScreenForm1();
  void FirstScreenForm2();
  void FirstScreenForm3();
  void FirstScreenForm4();
  void ChildLine(int n);
  void RelativeLine(int n);
  void TableField(int row, int col, shell::Binding var, const char* picture, int mode,
                  const char* help_text, std::function<bool()> open, shell::Condition valid);
  void CommunityField(int row, int& code);
  void NamedPersonLine(int row, std::string& nif, std::string& name, const char* nif_help,
                       const char* name_help);

  bool AllocateNumber();
  // Under the counter lock: the number typed (or 999 for the next one),
  // checked, counted and given its header record; 0 with `warning` set
  // when refused.
  Result<int> NumberUnderLock(int typed, std::string* warning);
  void ReportError();
  Date PeriodStart() const;
  // Each save is one all-or-nothing change of the family (BeginSave and
  // EndSave around the Write* steps).
  bool SaveFirstScreen();
  bool SaveSecondScreen();
  bool WriteFirstScreen();
  bool WriteSecondScreen();
  // The statuses back on the header, the flush when MMEMDOS asks for it,
  // the locks released.
  bool FinishSave();
  // Finds, appends or recalls the family's record of `digit`.
  Result<uint32_t> DeclarantRecord(int digit, store::Record* record);
  void DeleteDeclarant(int digit);
  bool Check(const Status& status);

  bool editing() const;
  shell::Condition When(int mode, std::string cp850_text);
  shell::Condition OneOf(std::string& var, std::string valid);
  // Validations that say why they refuse (on the message line).
  bool Required(const std::string& text);
  bool Nif(std::string& nif, bool required);

  shell::Screen& s_;
  CoverTables& t_;
  CoverData d_;
  std::string text_conv_;  // MTEXTOCONV
  bool escaped_ = false;
  bool table_open_ = false;  // community or relation table on screen
  Status error_;
};

// ENTRACAR on the session's tables (LISTA17 in slot 5, RENTEXTO in slot 2).
void ENTRACAR(shell::Screen& s, store::WorkAreas& areas);

}  // namespace tribolex::entry
