#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "calc/family_data.h"
#include "calc/liquidation.h"
#include "shell/element_lists.h"
#include "shell/program.h"
#include "shell/visu.h"

namespace tribolex::view {

// What a page of the income-tax viewer reads and writes: the label lines
// and their output, the liquidation just computed, the family's records and
// element lists, and the sheet state of the page being produced.
struct PageContext {
  shell::Program& p;
  shell::Visu& visu;
  shell::TextTableLabels& labels;
  const calc::Liquidation& liq;
  const calc::FamilyData& family;
  shell::ElementLists& lists;
  std::string MMENUVIS;  // declarant digits the pages collect
  std::string MDECLAR;   // "0" joint return, else the declarant shown
  int MPAGCOMP = 1;      // sheets the page needs (a page may raise it)
  int MPAGACTU = 1;      // sheet being produced
  std::string MCORTAR = "NO";

  Decimal L(int slot) const { return liq.A_LIQUI[slot]; }
  bool on_screen() const { return visu.on_screen(); }

  // One label line (skip 1, advance 1) with a value at `col` (0: none).
  void Line(int col = 0, const shell::VisuValue& value = Decimal()) {
    visu.F_VISU(1, 1, col, value);
  }
  // A further value on the current line.
  void Also(int col, const shell::VisuValue& value) { visu.F_VISU(0, 0, col, value); }
  // One line per slot, each with that slot at `col`.
  void Slots(int col, std::initializer_list<int> slots) {
    for (int n : slots) Line(col, L(n));
  }
  void Skip(int n) { visu.F_SALTAPAN(n); }
  // A screen break; true when the user ended the page with End.
  bool Wait();
  // After a break on screen, the last line again at the top with its value.
  void Repeat(int col, const shell::VisuValue& value);
  // The rows of the tax-parameter table RENTABLA (slot 4), read at the first
  // call of the request and kept for its pages and sheets (none when the
  // table cannot be read).
  const std::vector<store::Record>& TaxParameters();

  std::optional<std::vector<store::Record>> tax_parameters;  // see TaxParameters()
};

// half(x): x x 0.50 rounded to cents.
Decimal Half(Decimal x);
// A number as a fixed-width text with `decimals` decimals ("5.25" 6 wide is
// "  5.25"); overflow marks ("*") when it does not fit.
std::string Fixed(Decimal value, int width, int decimals);
// A count or code as one digit, blank when 0.
std::string Digit(Decimal value);

}  // namespace tribolex::view
