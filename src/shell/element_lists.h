#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/family_data.h"
#include "calc/liquidation.h"
#include "store/decimal.h"

namespace tribolex::shell {

// The element-list buffers shared by the viewer and the form printing:
// position p (1..9) holds the section code A_REGIM[p] ("00" for a summary
// row), the owner A_DECLA[p], the element's TEXTO A_TEXTO[p] and in
// A_ELEM[p][f] its value field f (VALORf times the owner factor, rounded to
// cents). Empty positions hold 2 blanks, 6 blanks (or "0" for digits), 60
// blanks and zeros.
struct ElementBuffers {
  calc::OneBased<std::string, 9> A_REGIM;
  calc::OneBased<std::string, 9> A_DECLA;
  calc::OneBased<std::string, 9> A_TEXTO;
  calc::OneBased<calc::OneBased<Decimal, 35>, 9> A_ELEM;

  // Value field f of position p (A_ELEMp[f]).
  Decimal E(int p, int f) const { return A_ELEM[p][f]; }
  // Characters `from` (1-based) .. from+len-1 of position p's text, padded.
  std::string Text(int p, int from, int len) const;
};

// Builds element lists of one family for the pages that show the items of a
// section. Reads the family's elements in the order of the second index of
// the declaration table (section code, declarant digit, record order) and
// keeps no screen state, so the viewer and the form printing share it.
//
//   ElementLists lists(family, "012");
//   lists.F_IMPRLIN("1", "B ", 2, "1", 1);   // rented properties, sheet 1
//   lists.buffers().A_DECLA[1]               // "DECLAR" or "COMUN "
//
// `declarants` is a string of declarant digits (one digit, or every digit
// of a joint return); `section` a section code or its first letter ("D"
// takes "D1" and "D2"); `filter` a sub-list code of the section or a string
// of section codes the item's APARTADO must be part of (empty: any).
class ElementLists {
 public:
  // The lists keep their own copy of the elements. `menudecla` is MMENUDECLA (a leading
  // "0" marks common holdings); `digits` selects the owner digits of the
  // exchange-file modes instead of the owner words.
  ElementLists(const calc::FamilyData& family, std::string menudecla, bool digits = false);

  // At most `size` positions for one screen; the items from position `size`
  // on are summed into one summary buffer (A_ELEM6 for "A " and lists of
  // six, A_ELEM4/A_ELEM6 for "B ", A_ELEM3 otherwise). `extra` is the
  // sub-list of "B " (V2 "0" none, "1" some) and of "D6" (TEXTO char 37).
  bool F_VISULIN(std::string_view declarants, std::string_view section, int size,
                 std::string_view filter, std::string_view extra = "");
  // Sheet `sheet` (1-based) of `per_sheet` items, plus a summary row for
  // the items after it.
  bool F_IMPRLIN(std::string_view declarants, std::string_view section, int per_sheet,
                 std::string_view filter, int sheet);
  // Sheets F_IMPRLIN needs: selected items / per_sheet rounded up; 0 none.
  int F_CONTAELE(std::string_view declarants, std::string_view section, int per_sheet,
                 std::string_view filter) const;
  // One position per declarant with selected items, holding their sum;
  // items of declarant 0 count half for each spouse.
  bool F_IMPRDEC(std::string_view declarants, std::string_view section, int per_sheet,
                 std::string_view filter, int sheet);
  // Sheets F_IMPRDEC needs: declarants with items / per_sheet rounded up.
  int F_CONTADEC(std::string_view declarants, std::string_view section, int per_sheet,
                 std::string_view filter) const;

  const ElementBuffers& buffers() const { return buf_; }

 private:
  enum class Routine { kVisulin, kImprlin, kPerDeclarant };
  // An element as the lists read it, its fields decoded once.
  struct Item {
    int declarant;
    std::string apartado;  // 2 characters
    std::string texto;
    std::array<Decimal, 36> v;  // VALOR1..VALOR35 at 1..35
  };
  std::vector<const Item*> Items(std::string_view digits, std::string_view section) const;
  std::vector<const Item*> Selected(Routine routine, std::string_view declarants,
                                    std::string_view section, int size, std::string_view filter,
                                    std::string_view extra) const;
  std::string ItemDigits(std::string_view declarants) const;
  std::string Owner(int declarant, bool single) const;
  void Clear(int last_value_buffer);
  void Place(int p, std::string owner, const Item& item);
  void PlaceSummary(int p, std::string_view section);

  std::vector<Item> items_;  // every element, second-index order
  std::string menudecla_;
  bool digits_;
  ElementBuffers buf_;
};

// The base of a deduction for printing: `base` when base x rate rounded to
// cents is `deduction`, otherwise deduction / rate rounded to cents.
Decimal F_BAS_DE(Decimal base, Decimal deduction, Decimal rate);

}  // namespace tribolex::shell
