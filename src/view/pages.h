#pragma once

#include <string_view>

#include "view/page_context.h"

namespace tribolex::view {

// The page routines of the income-tax viewer. Each writes its page through
// ctx.visu from the label block the dispatcher positioned it on, and may
// raise ctx.MPAGCOMP (more sheets) or set ctx.MCORTAR (End pressed).
void VISURO1(PageContext& ctx);   // page 1: identification
void VISURO2(PageContext& ctx);   // page 3: employment and movable capital
void VISURO3(PageContext& ctx);   // page 4: real estate
void VISURO4(PageContext& ctx);   // page 5: activities in direct estimation
void VISURO5(PageContext& ctx);   // page 6: activities in objective estimation
void VISURO6(PageContext& ctx);   // page 7: agricultural activities, objective estimation
void VISURO7(PageContext& ctx);   // page 8: entities under attribution, imputations
void VISURO8(PageContext& ctx);   // page 9: imputed income, fund gains
void VISURO9(PageContext& ctx);   // page 10: capital gains
void VISURO10(PageContext& ctx);  // page 11: gains not from transfers, balances
void VISURO11(PageContext& ctx);  // page 12: integration and offsetting of the bases
void VISURO12(PageContext& ctx);  // page 13: base reductions and liquidable bases
void VISURO13(PageContext& ctx);  // page 14: savings base and minimums
void VISURO14(PageContext& ctx);  // page 15: gross tax
void VISURO15(PageContext& ctx);  // page 16: net tax and result
void VISURO17(PageContext& ctx);  // page 18: dwelling and donations
void VISURO18(PageContext& ctx);  // page 19: other state deductions
void VISURO19(PageContext& ctx);  // page 20: business incentives carried forward
void VISURO20(PageContext& ctx);  // page 21: regional deductions
void VISUROL1(PageContext& ctx);  // summary: income and bases
void VISUROL2(PageContext& ctx);  // summary: scales
void VISUROL3(PageContext& ctx);  // summary: deductions and result

// True when the cover page read for `declarant` ("0" the couple) records a
// child or another relative: the content of the form's page 2, which page 1
// shows.
bool HasDescendantsOrAscendants(const calc::FamilyData& family, char declarant);

// A page code of the prompt ("1 ", "3 ".."21", "L1".."L3"): its routine and
// label block; null routine for a code that has no page.
struct PageEntry {
  const char* code;
  void (*routine)(PageContext&);
  const char* block;
};
const PageEntry* FindPage(std::string_view code);

}  // namespace tribolex::view
