#include "calc/liquidate.h"

#include "calc/accumulation.h"
#include "calc/calcuded.h"
#include "calc/wealth.h"

namespace tribolex::calc {

ReturnScope ReturnScope::Individual(std::string_view own, char digit) {
  const std::size_t at = own.find(digit);
  return ReturnScope{std::string(1, digit),
                     at == std::string_view::npos ? 1 : static_cast<int>(at) + 1,
                     static_cast<int>(own.size()), std::string(1, digit)};
}

ReturnScope ReturnScope::Joint(std::string_view declarants) {
  const int max = static_cast<int>(declarants.size());
  return ReturnScope{std::string(declarants), max + 1, max, "0"};
}

std::string OwnDeclarants(const FamilyData& family) {
  std::string menuval = family.MMENUDECLA();
  if (!menuval.empty() && menuval[0] == '0') menuval.erase(0, 1);
  return menuval;
}

ReturnScope ChosenReturn(const FamilyData& family) {
  const std::string own = OwnDeclarants(family);
  const store::Record* header = family.Header();
  const std::string status = header ? header->GetText("ELEDECLAR") : std::string();
  const bool files_jointly = status == "C" || (status != "I" && status != "S" && own.size() > 1);
  return files_jointly ? ReturnScope::Joint(own) : ReturnScope::Individual(own, '1');
}

void LiquidateBases(const ReturnScope& scope, const FamilyData& family, Liquidation& liq) {
  liq.MPOS = scope.MPOS;
  liq.MMAX = scope.MMAX;
  liq.MDECLAR = scope.MDECLAR;
  liq.MCLADEC = "O";
  liq.MOBLDEC = "-";
  F_REDCALRE(scope.declarants, family, liq);
}

void Liquidate(const ReturnScope& scope, const FamilyData& family, Liquidation& liq,
               std::string_view mode) {
  LiquidateBases(scope, family, liq);
  F_CALCUDED(scope.declarants, family, liq, mode);
}

void LiquidateWealth(char digit, const FamilyData& family, WealthLiquidation& wl) {
  F_REDCALPA(std::string(1, digit), family, wl);
  F_PATINGRE(family, digit - '0', wl);
}

}  // namespace tribolex::calc
