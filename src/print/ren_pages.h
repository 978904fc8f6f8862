#pragma once

#include <string>

#include "calc/family_data.h"
#include "calc/liquidation.h"
#include "print/exchange_record.h"
#include "print/paper_form.h"
#include "print/ren_file.h"
#include "shell/element_lists.h"
#include "store/decimal.h"
#include "store/record.h"

// The records of the filing file, page by page. Each routine appends its
// page's record (one per sheet, continuation sheets marked "C") to `out`.
namespace tribolex::print::pages {

// What a declaration reads besides the liquidation.
struct Context {
  const RenDeclaration& d;
  const calc::OneBased<Decimal, 226>& L;
  const store::Record& family;
  const store::Record& self;
  // The element lists of the family (nullptr without elements) and the
  // declarant digits of the return: one digit, or every digit of the family
  // for the joint return.
  shell::ElementLists* lists = nullptr;
  std::string who;
  // Paper mode: the sheets the page's values are placed on (nullptr writes
  // the filing records).
  PaperForm* paper = nullptr;

  bool joint() const { return d.digit == '0'; }
  bool spouse_digit() const { return d.digit == '1' || d.digit == '2'; }
  bool suspended() const { return spouse_digit() && family.GetText("SUSPENDE") == "+"; }
  bool has_bank() const;
  // R: the result to pay or refund, with a suspended spouse's result added
  // when it keeps the sign of this one's.
  Decimal R() const;
  // R2: the stored result when the return has one of its own.
  Decimal R2() const { return L[143].IsZero() ? R() : self.GetNumber("CUOTA"); }
  std::string fraccionar() const { return self.GetText("FRACCIONAR"); }
  // The first non-blank character 33 of the declarant's "DC" elements, else
  // of any of the family's; blank when none.
  char ComplementaryMark() const;
  // The relationship digit of the person at position `pos` (1-based, in the
  // liquidation's declarant order) of a base-reduction block: "0" none,
  // "2" the declarant of an individual return, else the digit + 1.
  std::string Relationship(int pos) const;
};

// The sum of every item of `section` (with `filter`) of the return, by
// value field (the summary row of the list of one item a sheet). Needs the
// element lists.
calc::OneBased<Decimal, 35> SumOf(const Context& c, std::string_view section,
                                  std::string_view filter = "");

// A day counted from the start of the tax year, as the items store dates.
Date DayOfYear(Decimal day);

// Element `pos` of a per-declarant array of the liquidation; 0 when none.
Decimal PersonValue(const calc::PerDeclarant<Decimal>& a, int pos);

std::string Trim(std::string s);
// An identity number trimmed and padded on the left with zeros to 9; blank
// when empty.
std::string PaddedNif(const std::string& text);
// x x 0.50 rounded to cents: the state half of a deduction.
Decimal Half(Decimal x);
// The digits of a text read as a whole number; 0 when it holds none.
int64_t WholeNumber(const std::string& text);

// Identification page: records 03000 (reasons of a complementary return).
void Complementary(const Context& c, std::string& out);
// Page 2: employment and savings capital income (04000).
void Employment(const Context& c, std::string& out);
// Page 3: general capital income and real estate (05000).
void RealEstate(const Context& c, std::string& out);
// Page 4: business income in direct estimation (06000).
void DirectBusiness(const Context& c, std::string& out);
// Page 9: gains from investment funds, shares and rights (11000).
void FundsAndShares(const Context& c, std::string& out);
// Page 10: gains from other assets and from earlier years (12000).
void OtherGains(const Context& c, std::string& out);
// Page 11: gains not from transfers and the general base (13000).
void GeneralBase(const Context& c, std::string& out);
// Page 12: the savings base and the pension-scheme reductions (14000).
void SavingsBase(const Context& c, std::string& out);
// Page 17: dwelling, new companies and rent deductions (19000).
void DwellingAndRent(const Context& c, std::string& out);
// Page 18: donations and the other general deductions (20000).
void Donations(const Context& c, std::string& out);
// Page 19: business-incentive deductions carried forward (21000, 22000).
void BusinessIncentives(const Context& c, std::string& out);
// Page 20: the regional deductions of the family's region (23000 to
// 27000) and the landlords of a regional rent deduction (28000).
void RegionalDeductions(const Context& c, std::string& out);
// The amounts of earlier years still pending: negative balances and bases
// (29000, 31000) and excess contributions not yet reduced (30000, 31000).
void PendingAmounts(const Context& c, std::string& out);
// Page 5: business income in objective estimation (07000).
void ObjectiveBusiness(const Context& c, std::string& out);
// Page 6: farming income in objective estimation (08000).
void ObjectiveFarming(const Context& c, std::string& out);
// Page 7: entities under attribution of income (09000).
void Attribution(const Context& c, std::string& out);
// Page 8: imputed income and gains not from transfers (10000).
void Imputed(const Context& c, std::string& out);

// The second-deadline payment document, on paper only.
void IMPRS(const Context& c, Date today);
// Pages 3 and 5 of the simplified form, on paper only.
void IMPRRS3(const Context& c);
void IMPRRS5(const Context& c);

}  // namespace tribolex::print::pages
