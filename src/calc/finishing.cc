#include "calc/finishing.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "calc/accumulation.h"
#include "calc/calcuded.h"
#include "calc/liquidate.h"
#include "calc/wealth.h"

namespace tribolex::calc {
namespace {

using Field = std::pair<const char*, Decimal>;

Decimal Sum(const Liquidation& liq, std::initializer_list<int> plus,
            std::initializer_list<int> minus = {}) {
  Decimal total;
  for (int n : plus) total += liq.A_LIQUI[n];
  for (int n : minus) total -= liq.A_LIQUI[n];
  return total;
}

std::string Where(const store::Record& record, const char* field) {
  return "LISTA17 family " + std::to_string(record.GetNumber("RENTANUM").IntegerPart()) +
         " declarant " + std::to_string(record.GetNumber("DECLANUM").IntegerPart()) + " field " +
         field;
}

Status Store(store::Record& record, std::initializer_list<Field> numbers,
             std::initializer_list<std::pair<const char*, std::string>> texts = {}) {
  for (const auto& [name, text] : texts) {
    if (Status st = record.SetText(name, text); !st.ok()) {
      return Status::InvalidArgument(Where(record, name) + ": " + st.message());
    }
  }
  for (const auto& [name, value] : numbers) {
    if (Status st = record.SetNumber(name, value); !st.ok()) {
      return Status::InvalidArgument(Where(record, name) + ": " + st.message());
    }
  }
  return Status::Ok();
}

Status StoreFirstPass(const Liquidation& liq, store::Record& record) {
  const auto& s = liq.A_LIQUI;
  return Store(record,
               {{"BASEREN", s[25]},
                {"GANAGEN", Sum(liq, {91, 92}, {94})},
                {"BASEGEN", s[28]},
                {"ANUHIJOS", s[24]},
                {"REDULIM", Sum(liq, {165, 30, 148, 31})},
                {"REDULIQ", s[149]},
                {"GANAESP", Sum(liq, {93}, {95})},
                {"BASEESP", s[37]},
                {"RETENCION", s[87]},
                {"PENSIEXE", s[126]}},
               {{"TIPDECLAR", liq.MCLADEC}, {"RENIMPRES", "- "}, {"OBLDEC", liq.MOBLDEC}});
}

Decimal Quota(const Liquidation& liq) { return liq.A_LIQUI[220] - liq.A_LIQUI[143]; }

Status StoreSecondPass(const Liquidation& liq, store::Record& record) {
  const auto& s = liq.A_LIQUI;
  return Store(record, {{"TIPOMED", liq.MTIPMEDA},
                        {"CUOTAREN", s[50]},
                        {"CUOTALIQ", s[74]},
                        {"CUOTA", Quota(liq)},
                        {"PATGENER", s[28] + s[37]},
                        {"PATCUOTR", Sum(liq, {51, 52, 53, 54, 55, 56}, {26, 36, 179, 180})}});
}

int ChildrenPresent(const store::Record& header) {
  int children = 0;
  for (int n = 1; n <= 6; ++n) {
    if (!header.GetTrimmed("HIJO" + std::to_string(n) + "CLA").empty()) ++children;
  }
  return children;
}

}  // namespace

Result<FinishedReturns> FinishIncomeReturns(FamilyData& family, Liquidation& liq) {
  store::Record* header = family.MutableHeader();
  if (header == nullptr) {
    return Status::NotFound("LISTA17 family " + std::to_string(family.RENTANUM()) +
                            ": no family record");
  }
  const std::string menuval = OwnDeclarants(family);
  const int max = static_cast<int>(menuval.size());

  std::vector<store::Record*> records;
  for (char c : menuval) {
    store::Record* record = family.MutableDeclarant(c - '0');
    if (record == nullptr) {
      return Status::NotFound("LISTA17 family " + std::to_string(family.RENTANUM()) +
                              ": no record of declarant " + std::string(1, c));
    }
    records.push_back(record);
  }

  FinishedReturns out;
  for (int p = 1; p <= max; ++p) {
    const std::string d(1, menuval[p - 1]);
    LiquidateBases(ReturnScope::Individual(menuval, d[0]), family, liq);
    if (Status st = StoreFirstPass(liq, *records[p - 1]); !st.ok()) return st;
    if (liq.MOBLDEC != "+" && d[0] > '2') out.child_not_obliged = true;
    out.individual.push_back({d[0] - '0', liq.MCLADEC, liq.MOBLDEC, Decimal()});
  }
  for (int p = 1; p <= max; ++p) {
    Liquidate(ReturnScope::Individual(menuval, menuval[p - 1]), family, liq);
    if (Status st = StoreSecondPass(liq, *records[p - 1]); !st.ok()) return st;
    out.individual[p - 1].quota = Quota(liq);
    out.individual_total += Quota(liq);
  }

  out.children = ChildrenPresent(*header);
  const std::string conyucla = header->GetTrimmed("CONYUCLA");
  if (conyucla == "+" || (out.children > 0 && conyucla.empty())) {
    LiquidateBases(ReturnScope::Joint(menuval), family, liq);
    if (Status st = StoreFirstPass(liq, *header); !st.ok()) return st;
    FinishedReturn joint{0, liq.MCLADEC, liq.MOBLDEC, Decimal()};
    F_CALCUDED(menuval, family, liq, "NO");
    if (Status st = StoreSecondPass(liq, *header); !st.ok()) return st;
    if (Status st = Store(*header, {{"CUOTAEFE", Decimal()}}); !st.ok()) return st;
    joint.quota = Quota(liq);
    out.joint = joint;
  }
  liq.MCLADEC = "O";
  liq.MOBLDEC = "-";
  return out;
}

std::string_view FinishChoices(const FinishedReturns& returns) {
  return returns.joint ? "SC" : "I";
}

Result<FinishedWealthReturns> FinishWealthReturns(FamilyData& family, WealthLiquidation& wl) {
  store::Record* header = family.MutableHeader();
  if (header == nullptr) {
    return Status::NotFound("LISTA17 family " + std::to_string(family.RENTANUM()) +
                            ": no family record");
  }
  const std::string menuval = OwnDeclarants(family);
  std::vector<store::Record*> records;
  for (char c : menuval) {
    store::Record* record = family.MutableDeclarant(c - '0');
    if (record == nullptr) {
      return Status::NotFound("LISTA17 family " + std::to_string(family.RENTANUM()) +
                              ": no record of declarant " + std::string(1, c));
    }
    records.push_back(record);
  }

  Decimal base, quota, taxable;
  for (size_t p = 0; p < records.size(); ++p) {
    F_REDCALPA(std::string(1, menuval[p]), family, wl);
    if (Status st =
            Store(*records[p],
                  {{"BASEPAT", wl.MBASLIQ}, {"CUOTAPAT", wl.MCUOINT}, {"IMPOPAT", wl.MBASIMP}},
                  {{"PATOBLIG", wl.MOBLDEC}});
        !st.ok()) {
      return st;
    }
    base += wl.MBASLIQ;
    quota += wl.MCUOINT;
    taxable += wl.MBASIMP;
  }
  if (Status st = Store(*header, {{"BASEPAT", base}, {"CUOTAPAT", quota}, {"IMPOPAT", taxable}});
      !st.ok()) {
    return st;
  }

  FinishedWealthReturns out;
  for (size_t p = 0; p < records.size(); ++p) {
    store::Record& record = *records[p];
    const int d = menuval[p] - '0';
    wl.MBASLIQ = record.GetNumber("BASEPAT");
    wl.MCUOINT = record.GetNumber("CUOTAPAT");
    wl.MBASIMP = record.GetNumber("IMPOPAT");
    wl.MCATALAN = WealthCommunity(family, d);
    wl.MOBLDEC = "-";
    F_PATINGRE(family, d, wl);
    if (wl.MOBLDEC == "+") {
      if (Status st = Store(record, {}, {{"PATOBLIG", "+"}}); !st.ok()) return st;
    }
    if (Status st = Store(record, {}, {{"PATIMPRES", "- "}}); !st.ok()) return st;
    const std::string obligation = record.GetText("PATOBLIG");
    out.declarants.push_back(
        {d, wl.MCUOING, obligation, obligation == "+" || wl.MCUOING > Decimal()});
    out.total += wl.MCUOING;
  }
  if (Status st = Store(*header, {}, {{"PATIMPRES", "  "}}); !st.ok()) return st;
  return out;
}

Status ConfirmWealthReturns(FamilyData& family) {
  store::Record* header = family.MutableHeader();
  if (header == nullptr) {
    return Status::NotFound("LISTA17 family " + std::to_string(family.RENTANUM()) +
                            ": no family record");
  }
  return Store(*header, {}, {{"PATIMPRES", "- "}});
}

}  // namespace tribolex::calc
