#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"
#include "store/work_areas.h"

namespace tribolex::print {

// The batch of the printing menu over the families table (slot 5), shared
// by the filing files and the continuous forms: the exclusivity lock, the
// selection of families between limits, and the marking pass.

// Only one workstation runs a batch: the lock of record 12 of RENTEXTO
// (slot 2), one attempt. False when another workstation holds it. The lock
// is dropped by UnlockBatch (or when the program ends).
bool LockBatch(store::WorkAreas& areas);
void UnlockBatch(store::WorkAreas& areas);

struct BatchLimits {
  int first = 0;               // MRENTAINI: 0 from the first family
  int last = 999;              // MRENTAFIN: 999 to the last
  std::string classes = "OS";  // MCLASEBUS: the return types taken
};

// One declaration of the batch: the family and its declarant digit ('0'
// the joint return), with its type TIPDECLAR.
struct BatchDeclaration {
  int family = 0;
  char digit = '0';
  std::string type;
};

struct BatchSelection {
  std::vector<BatchDeclaration> declarations;  // in family order
  std::vector<int> families;                   // the families marked "I"
  std::vector<int> reserved;                   // open at a workstation ("R"): left out
};

// Counts and selects: every family between the limits with a finished
// return (ELEDECLAR "I", "S" or "C") and not reserved gets "I" as the first
// character of CARACTER (under its record lock). A joint return (ELEDECLAR
// "C") counts once when not printed (RENIMPRES not "+") and of a wanted
// type; otherwise each declarant record not printed and of a wanted type
// counts once. A family whose lock is refused is reported as reserved.
Result<BatchSelection> SelectBatch(store::WorkAreas& areas, const BatchLimits& limits);

// How the marking pass leaves the processed declarations.
enum class Mark {
  kPrinted,           // RENIMPRES "+ "
  kPrintedWithClass,  // "+" + the return's type (MMEMHACI "+")
  kNotMarked,         // "- ": processed, not marked printed
  kUnselectOnly,      // RENIMPRES untouched (a batch stopped by a failure)
};

// The marking pass: the first `processed` declarations of `selection` get
// RENIMPRES as `mark` says, and every selected family gets CARACTER's "I"
// back to blank (families beyond the quantity are only unselected).
Status MarkBatch(store::WorkAreas& areas, const BatchSelection& selection, int processed,
                 Mark mark);

// The form class of a declaration: its TIPDECLAR when "S" or "C", else
// "O" (ordinary).
char ClassOf(const store::Record& declarant);
// The class as the return lists show it: "ORDINARIA   ", "SIMPLIFICADA" or
// "MODELO 104  ".
std::string ClassWord(char MCLASE);

// The booklet's marking of one declaration: RENIMPRES of declarant `digit`
// (0 the family record) of `family` becomes `state` ("+ ", "+" + class or
// two blanks), under the record's lock. NotFound when there is no such
// record.
Status MarkDeclaration(store::WorkAreas& areas, int family, char digit, const std::string& state);

}  // namespace tribolex::print
