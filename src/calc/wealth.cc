#include "calc/wealth.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calc/wealth_keys.h"

namespace tribolex::calc {
namespace {

using namespace tribolex::decimal_literals;

constexpr Decimal kZero;
constexpr Decimal kDwellingExemption = 300000_d;

Decimal Get(const store::Record* r, const char* field) {
  return r == nullptr ? kZero : r->GetNumber(field);
}

std::string GetText(const store::Record* r, const char* field) {
  return r == nullptr ? std::string() : r->GetText(field);
}

bool RealObligation(const FamilyData& family) {
  const std::string kind = GetText(family.Header(), "DECLAEXT");
  return kind == "+" || kind == "1" || kind == "3";
}

void Reset(WealthLiquidation& wl) {
  const Decimal obligation = wl.MPATOBLBIE;
  const Decimal allowance = wl.MPATDEDGEN;
  wl = WealthLiquidation{};
  wl.MPATOBLBIE = obligation;
  wl.MPATDEDGEN = allowance;
}

// The wealth items of declarant `d` grouped by stored key (the wealth
// order), equal keys in the family's element order.
std::vector<const store::Record*> ItemsByKey(const FamilyData& family, int d) {
  std::vector<const store::Record*> items;
  for (const store::Record& r : family.Elements(d)) {
    if (r.GetText("CLAVE") != "  ") items.push_back(&r);
  }
  if (items.size() > 1) {
    const int field = items.front()->schema().IndexOf("CLAVE");
    const size_t offset = items.front()->schema().field(field).offset;
    std::stable_sort(items.begin(), items.end(),
                     [offset](const store::Record* a, const store::Record* b) {
                       return a->bytes().compare(offset, 2, b->bytes(), offset, 2) < 0;
                     });
  }
  return items;
}

void ReadDeclarant(const FamilyData& family, int d, Decimal share, WealthLiquidation& wl) {
  const std::vector<const store::Record*> items = ItemsByKey(family, d);
  size_t i = 0;
  while (i < items.size()) {
    const std::string key = items[i]->GetText("CLAVE");
    size_t end = i + 1;
    while (end < items.size() && items[end]->GetText("CLAVE") == key) ++end;
    F_ACUMPATR(&items[i], static_cast<int>(end - i), share, wl);
    i = end;
  }
}

void MarkPages(WealthLiquidation& wl) {
  auto any = [&](std::initializer_list<int> slots) {
    return std::any_of(slots.begin(), slots.end(), [&](int s) { return wl.A_CLAVE[s] != 0; });
  };
  wl.A_PAGINAPA[1] = 1;
  wl.A_PAGINAPA[2] = any({1, 2});
  wl.A_PAGINAPA[3] = any({3, 4, 5});
  wl.A_PAGINAPA[4] = any({6, 7, 8});
  wl.A_PAGINAPA[5] = any({9, 10, 11});
  wl.A_PAGINAPA[6] = any({12, 13, 14, 15, 24});
  wl.A_PAGINAPA[7] = any({16, 17, 18, 19});
  wl.A_PAGINAPA[8] = any({20, 21, 22, 23});
  wl.A_PAGINAPA[9] = 1;
  wl.A_PAGINAPA[10] = 1;
}

Decimal Allowance(const FamilyData& family, const WealthLiquidation& wl) {
  if (RealObligation(family)) return 700000_d;
  const std::string& dis = wl.MPATRIDIS;
  switch (wl.MCATALAN) {
    case 2:
      return 400000_d;
    case 9:
      return 500000_d;
    case 10:
      if (dis == "3") return 800000_d;
      return dis == "1" || dis == "2" ? 600000_d : 500000_d;
    case 17:
      return dis == "3" ? 1000000_d : 600000_d;
    default:
      return wl.MPATDEDGEN;
  }
}

// amount x numerator / denominator rounded, 0 when the denominator is not
// positive. The product comes first while it stays within the exact range of
// a quotient (a base of a hundred million times a quota of millions does not).
Decimal Share(Decimal amount, Decimal numerator, Decimal denominator) {
  if (denominator <= kZero) return kZero;
  const Decimal product = amount * numerator;
  constexpr Decimal kExactQuotient = 1'000'000'000'000_d;
  if (product < kExactQuotient && -product < kExactQuotient) {
    return Round2(product / denominator);
  }
  return Round2(amount / denominator * numerator);
}

// The reduction of the wealth quota by the income-tax limit (MDEDEFE,
// MCUOEFE and the working values).
void IncomeTaxLimit(const FamilyData& family, const store::Record* own, WealthLiquidation& wl) {
  const store::Record* header = family.Header();
  const std::string status = GetText(header, "ELEDECLAR");
  const bool joint = status == "C";
  const store::Record* income = joint ? header : own;
  wl.MPATGENER = Get(income, "PATGENER");
  wl.MCUOIRP = Get(income, "PATCUOTR");
  wl.MPATDIVIR = Get(own, "PATDIVIR");
  wl.MBASAHORRO = Get(own, "BASAHORRO");
  wl.MCUOAHORRO = Get(own, "CUOAHORRO");

  Decimal wealth_quota = wl.MCUOINT;  // the quota the 80 % ceiling is taken on
  if (joint) {
    Decimal not_counted;
    for (const store::Record& r : family.lista()) not_counted += r.GetNumber("BASENO");
    wealth_quota = Get(header, "CUOTAPAT");
    const Decimal base = Get(header, "BASEPAT");
    wl.MPARINT = Share(base - not_counted, wealth_quota, base);
  } else {
    wl.MPARINT = Share(wl.MBASLIQ - Get(own, "BASENO"), wl.MCUOINT, wl.MBASLIQ);
  }
  wl.MSUMCUO = wl.MCUOIRP - wl.MCUOAHORRO + wl.MPARINT;
  wl.MLIMIRP = Max(Round2((wl.MPATGENER + wl.MPATDIVIR - wl.MBASAHORRO) * 60_d / 100_d), kZero);
  wl.MDEDLIM = Round2(wealth_quota * 0.80_d);

  wl.MCUOEFE = wl.MCUOINT;
  if (wl.MLIMIRP >= wl.MSUMCUO) return;
  // An income return not yet finished (status blank) gives no reduction.
  wl.MDEDEXC = status == " " ? kZero : Max(wl.MSUMCUO - wl.MLIMIRP, kZero);
  const Decimal reduction = Min(wl.MDEDEXC, wl.MDEDLIM);
  wl.MDEDEFE = joint ? Share(reduction, wl.MCUOINT, wealth_quota) : reduction;
  wl.MCUOEFE = wl.MCUOINT - wl.MDEDEFE;
}

Decimal Bonus(const store::Record* own, const WealthLiquidation& wl) {
  const Decimal q = wl.MCUOING;
  auto exempt_share = [&](const char* field, Decimal kept) {
    if (wl.MBASIMP <= kZero) return kZero;
    return Min(Round2(Round2(Get(own, field) / wl.MBASIMP * q) * kept), Round2(q * kept));
  };
  switch (wl.MCATALAN) {
    case 12:
      return q;
    case 17:
      return exempt_share("BIENVAL", 0.9999_d);
    case 9:
    case 3:
      return exempt_share("BIENCAT", 0.99_d);
    default:
      return kZero;
  }
}

}  // namespace

int WealthCommunity(const FamilyData& family, int d) {
  int code = static_cast<int>(Get(family.Declarant(d), "COMUNIDAD").IntegerPart());
  if (code == 0) code = static_cast<int>(Get(family.Header(), "COMUNIDAD").IntegerPart());
  return code >= 1 && code <= 17 ? code : 0;
}

void F_ACUMPATR(const store::Record* const* group, int count, Decimal share,
                WealthLiquidation& wl) {
  if (count <= 0) return;
  const std::string key = group[0]->GetText("CLAVE");
  const int slot = WealthSlot(key);
  if (slot == 0) return;
  Decimal sum;
  for (int i = 0; i < count; ++i) {
    const Decimal value = Round2(share * group[i]->GetNumber("VALOR"));
    sum += value;
    const std::string text = group[i]->GetText("TEXTO");
    if (key == "A " && text.size() >= 2 && text[1] == 'H') wl.MSUMVIVHAB += value;
  }
  wl.A_LIQUIPAT[slot] += sum;
  wl.A_CLAVE[slot] = 1;
}

bool F_REDCALPA(std::string_view declarants, const FamilyData& family, WealthLiquidation& wl) {
  Reset(wl);
  const bool common = family.MMENUDECLA().starts_with('0');
  for (char c : declarants) {
    if (c < '1' || c > '9') continue;
    const int d = c - '0';
    const store::Record* person = family.Declarant(d);
    wl.MBIENEXTR = Get(person, "BIENEXTR");
    wl.MCATALAN = WealthCommunity(family, d);
    wl.MPATRIDIS = GetText(person, "DECLADIS");
    if (common && (d == 1 || d == 2)) ReadDeclarant(family, 0, 0.50_d, wl);
    ReadDeclarant(family, d, 1_d, wl);
  }
  MarkPages(wl);

  auto& s = wl.A_LIQUIPAT;
  wl.MSUMVIVEXE = Min(wl.MSUMVIVHAB, kDwellingExemption);
  s[1] -= wl.MSUMVIVEXE;
  for (int slot = 1; slot <= 22; ++slot) wl.MTOTBIE += Round2(s[slot]);
  wl.MTOTBIE -= s[5] + s[13];
  wl.MBASIMP = wl.MTOTBIE - s[23];
  if (wl.MTOTBIE + wl.MSUMVIVEXE + s[5] + s[13] + s[24] > wl.MPATOBLBIE) wl.MOBLDEC = "+";

  wl.MDEDGEN = Allowance(family, wl);
  wl.MBASLIQ = Max(wl.MBASIMP - wl.MDEDGEN, kZero);
  return F_CUOPATRI(1, wl.MCATALAN, wl);
}

bool F_PATINGRE(const FamilyData& family, int d, WealthLiquidation& wl) {
  wl.MCUOING = wl.MTIPMED = wl.MDEDEXT = wl.MDEDCEU = wl.MDEDEFE = kZero;
  wl.MCUOEFE = wl.MCUOBONIF = kZero;
  wl.MPATGENER = wl.MCUOIRP = wl.MPATDIVIR = wl.MBASAHORRO = wl.MCUOAHORRO = kZero;
  wl.MLIMIRP = wl.MPARINT = wl.MSUMCUO = wl.MDEDEXC = wl.MDEDLIM = kZero;
  wl.MCUOEXT = wl.MPOREXT = wl.MBASCEU = wl.MPORCEU = wl.MCUOMIN = kZero;
  if (RealObligation(family)) {
    wl.MCUOING = wl.MCUOEFE = wl.MCUOMIN = wl.MCUOINT;
    if (wl.MCUOING > kZero) wl.MOBLDEC = "+";
    return true;
  }
  const store::Record* own = family.Declarant(d);
  wl.MTIPMED = Share(wl.MCUOINT, 100_d, wl.MBASLIQ);
  wl.MCUOEXT = Get(own, "CUOTAEXT");
  wl.MPOREXT = Round2(Get(own, "BASEEXT") * wl.MTIPMED / 100_d);
  wl.MDEDEXT = Min(wl.MCUOEXT, wl.MPOREXT);
  wl.MBASCEU = Get(own, "BASECEU");
  wl.MPORCEU = Share(wl.MBASCEU, wl.MCUOINT, wl.MBASLIQ);
  wl.MDEDCEU = Round2(wl.MPORCEU * 0.75_d);

  IncomeTaxLimit(family, own, wl);

  wl.MDEDCEU = Min(wl.MDEDCEU, Round2(wl.MCUOEFE * 0.75_d));
  wl.MCUOING = Max(wl.MCUOEFE - wl.MDEDEXT - wl.MDEDCEU, kZero);
  wl.MCUOMIN = wl.MCUOING;
  wl.MCUOBONIF = Bonus(own, wl);
  wl.MCUOING = Max(wl.MCUOING - wl.MCUOBONIF, kZero);
  if (wl.MCUOING > kZero) wl.MOBLDEC = "+";
  return true;
}

}  // namespace tribolex::calc
