// The amounts of earlier years still pending (29000 to 31000): negative
// balances and bases carried forward, and the excess contributions to
// pension schemes and protected estates not yet reduced.
//
// The computation keeps, for each kind of balance, what was pending at the
// start and what it applied this year as one amount; the returns apply the
// oldest year first, so each year's applied part is the total taken from
// the years in order.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "calc/liquidate.h"
#include "print/ren_pages.h"
#include "shell/plan_allocation.h"

namespace tribolex::print::pages {
namespace {

Decimal Positive(Decimal x) { return x > Decimal() ? x : Decimal(); }

// `total` taken from the years' balances, oldest first.
std::vector<Decimal> OldestFirst(const std::vector<Decimal>& starts, Decimal total) {
  std::vector<Decimal> applied;
  for (const Decimal& s : starts) {
    const Decimal a = std::min(Positive(s), Positive(total));
    applied.push_back(a);
    total -= a;
  }
  return applied;
}

// One kind of balance: its owner, then for each year the balance at the
// start, the part applied and (except for the oldest year when it expires
// now) what stays pending; then this year's own amount.
struct Balance {
  std::string owner = "0";
  std::vector<Decimal> starts;
  std::vector<Decimal> applied;
  Decimal current;
  bool oldest_expires = true;
  // The disabled person's number, for the blocks that carry one.
  std::optional<std::string> nif;

  bool empty() const {
    bool none = current.IsZero();
    for (const Decimal& s : starts) none = none && s.IsZero();
    return none;
  }
  void Write(ExchangeRecord& r) const {
    r.Code(empty() ? "0" : owner, 1);
    if (nif) r.Code(empty() ? "" : *nif, 9);
    for (size_t y = 0; y < starts.size(); ++y) {
      r.Amount(starts[y]);
      r.Amount(applied[y]);
      if (y > 0 || !oldest_expires) r.Amount(starts[y] - applied[y]);
    }
    r.Amount(current);
  }
};

Balance Pending(std::string owner, std::vector<Decimal> starts, std::vector<Decimal> applied,
                Decimal current, bool oldest_expires = true) {
  return {std::move(owner), std::move(starts), std::move(applied), current, oldest_expires, {}};
}

// A kind of balance with nothing in it, of `years` years.
Balance None(int years) {
  return Pending("0", std::vector<Decimal>(years), std::vector<Decimal>(years), Decimal());
}

// The values of the items of `section` of `who`, all summed (E3).
const shell::ElementBuffers& Summed(const Context& c, const std::string& who, const char* section) {
  c.lists->F_VISULIN(who, section, 1, "");
  return c.lists->buffers();
}

// A person's excess contributions of earlier years (`first` to `last` of
// the "J1" fields, oldest first) and what remains of this year's.
Balance Excesses(const Context& c, const shell::PlanAllocation& plan, int person, int excess_kind,
                 int current_kind, int first, int last, bool oldest_expires) {
  const int pos = person == 1 ? plan.M_NN1 : plan.M_NN2;
  const std::string own = c.d.data != nullptr ? calc::OwnDeclarants(*c.d.data) : "";
  if (pos < 1 || pos > static_cast<int>(own.size())) {
    Balance none = None(last - first + 1);
    none.oldest_expires = oldest_expires;
    return none;
  }
  const shell::ElementBuffers& b = Summed(c, std::string(1, own[pos - 1]), "J1");
  std::vector<Decimal> starts;
  for (int f = first; f <= last; ++f) starts.push_back(b.E(3, f));
  return Pending(c.Relationship(pos), starts,
                 OldestFirst(starts, plan.Allocated(person, excess_kind)),
                 plan.Excess(person, current_kind), oldest_expires);
}

// The number of the disabled person of the person's "J1" items.
std::string DisabledNif(const Context& c, const shell::PlanAllocation& plan, int person) {
  const int pos = person == 1 ? plan.M_NN1 : plan.M_NN2;
  const std::string own = c.d.data != nullptr ? calc::OwnDeclarants(*c.d.data) : "";
  if (pos < 1 || pos > static_cast<int>(own.size())) return "";
  c.lists->F_VISULIN(std::string(1, own[pos - 1]), "J1", 3, "");
  for (int k = 1; k <= 3; ++k) {
    const std::string nif = PaddedNif(c.lists->buffers().Text(k, 46, 10));
    if (!Trim(nif).empty()) return nif;
  }
  return "";
}

// The owner of the return's pooled balances: the declarant of an
// individual return; for the joint return the first spouse.
std::string PooledOwner(const Context& c) { return c.Relationship(1); }

}  // namespace

void PendingAmounts(const Context& c, std::string& out) {
  if (c.lists == nullptr) return;
  const auto& L = c.L;
  const calc::Liquidation& liq = *c.d.liq;
  // The balances of earlier years entered (F4), kept before the lists are
  // read again.
  const auto f4 = Summed(c, c.who, "F4").A_ELEM[3];
  auto E = [&](int f) { return f4[f]; };
  const std::string owner = PooledOwner(c);

  // 29000: negative balances of gains and losses of the general base
  // (2013 to 2016) and of the savings base, whose 2013 and 2014 balances
  // are of two kinds, each applied on its own.
  const std::vector<Decimal> general = {E(23), E(24), E(25), E(26)};
  const Balance general_gains = Pending(owner, general, OldestFirst(general, L[207] - L[145]),
                                        Positive(-(L[91] + L[92] + L[182] - L[94]) - L[200]));
  const std::vector<Decimal> with_gains = OldestFirst({E(11), E(12)}, L[147]);
  const std::vector<Decimal> with_income = OldestFirst({E(15), E(16)}, L[204] - L[185]);
  const Balance savings_gains =
      Pending(owner, {E(11) + E(15), E(12) + E(16), E(13), E(14)},
              {with_gains[0] + with_income[0], with_gains[1] + with_income[1],
               Positive(E(13) - L[146]), Positive(E(14) - L[221])},
              Positive(-(L[93] - L[95]) - L[184]) + Positive(L[184] - L[192] - L[196]));
  if (!general_gains.empty() || !savings_gains.empty()) {
    ExchangeRecord r("29000");
    r.Zeros(3);  // interest on capital invested in property: not kept
    r.Code("0", 1);
    for (int k = 0; k < 12; ++k) r.Amount(Decimal());
    // Exemptions for reinvestment (dwelling, new companies, annuities):
    // not kept either.
    for (int amounts : {5, 5, 6}) {
      r.Code("0", 1);
      for (int k = 0; k < amounts; ++k) r.Amount(Decimal());
    }
    general_gains.Write(r);
    savings_gains.Write(r);
    r.Blanks(600);
    out += r.Close();
  }

  // 30000: negative movable capital income of the savings base, then each
  // person's excess contributions, one person a sheet.
  const std::vector<Decimal> income_with_income = OldestFirst({E(17), E(18)}, L[174]);
  const std::vector<Decimal> income_with_gains = OldestFirst({E(21), E(22)}, L[206] - L[186]);
  const Balance capital = Pending(
      owner, {E(17) + E(21), E(18) + E(22), E(19), E(20)},
      {income_with_income[0] + income_with_gains[0], income_with_income[1] + income_with_gains[1],
       Positive(E(19) - L[152]), Positive(E(20) - L[222])},
      Positive(-(L[11] + L[161]) - L[183]) + Positive(L[183] - L[191] - L[195]));
  const shell::PlanAllocation general_plans = shell::F_PLANGEN(liq);
  const shell::PlanAllocation disabled_plans = shell::F_PLANMIN(liq);
  const shell::PlanAllocation estates = shell::F_PATRMIN(liq);
  bool sheet_written = false;
  for (int person = 1; person <= 2; ++person) {
    const Balance own_capital = person == 1 ? capital : None(4);
    const Balance schemes = Excesses(c, general_plans, person, 1, 3, 2, 6, true);
    const Balance dependency = Excesses(c, general_plans, person, 2, 4, 8, 11, false);
    const Balance disabled = Excesses(c, disabled_plans, person, 1, 3, 14, 18, true);
    // Contributions for a disabled relative and to a protected estate name
    // the disabled person.
    Balance family = Excesses(c, disabled_plans, person, 2, 4, 20, 24, true);
    family.nif = DisabledNif(c, disabled_plans, person);
    Balance estate = Excesses(c, estates, person, 1, 2, 26, 29, true);
    estate.nif = DisabledNif(c, estates, person);
    if (own_capital.empty() && schemes.empty() && dependency.empty() && disabled.empty() &&
        family.empty() && estate.empty()) {
      continue;
    }
    ExchangeRecord r("30000", sheet_written ? 'C' : ' ');
    sheet_written = true;
    own_capital.Write(r);
    schemes.Write(r);
    dependency.Write(r);
    disabled.Write(r);
    family.Write(r);
    estate.Write(r);
    r.Blanks(600);
    out += r.Close();
  }

  // 31000: the professional sportsmen's excess contributions (one person a
  // sheet) and the negative general liquidable bases (first sheet).
  const std::vector<Decimal> bases = {E(27), E(28), E(29), E(30)};
  const Balance negative_bases =
      Pending(owner, bases, OldestFirst(bases, L[150]), L[33] < Decimal() ? -L[33] : Decimal());
  const shell::PlanAllocation sportsmen = shell::F_PLANDEP(liq);
  sheet_written = false;
  for (int person = 1; person <= 2; ++person) {
    const Balance mutual = Excesses(c, sportsmen, person, 1, 2, 31, 35, true);
    const Balance own_bases = person == 1 ? negative_bases : None(4);
    if (mutual.empty() && own_bases.empty()) continue;
    ExchangeRecord r("31000", sheet_written ? 'C' : ' ');
    sheet_written = true;
    mutual.Write(r);
    own_bases.Write(r);
    r.Blanks(600);
    out += r.Close();
  }
}

}  // namespace tribolex::print::pages
