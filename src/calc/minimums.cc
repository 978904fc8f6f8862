#include "calc/minimums.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tribolex::calc {
namespace {

using namespace decimal_literals;

const Decimal kZero;

// A state amount and its regional counterpart.
struct Amount {
  Decimal state;
  Decimal regional;
};

// Illes Balears (code 4) raises some regional amounts by ten per cent.
bool Balears(const Liquidation& liq) { return liq.MCOMUNIDAD == 4; }

Amount ByCommunity(const Liquidation& liq, Decimal state, Decimal balears) {
  return {state, Balears(liq) ? balears : state};
}

bool IsDisabled(const std::string& dis) { return dis == "1" || dis == "2" || dis == "3"; }

// Born `years` or more years before the reference year; an empty birth date
// never qualifies.
bool AgeAtLeast(Date birth, int years, const Liquidation& liq) {
  return !birth.IsEmpty() && birth.year <= liq.MRENPERFIN.year - years;
}

void Add(Liquidation& liq, int state_slot, int regional_slot, Amount amount, Decimal share) {
  liq.A_LIQUI[state_slot] += Round2(amount.state * share);
  liq.A_LIQUI[regional_slot] += Round2(amount.regional * share);
}

void AddDisability(Liquidation& liq, const std::string& dis, Decimal share) {
  const Amount base = ByCommunity(liq, 3000_d, 3300_d);
  if (dis == "1" || dis == "2") Add(liq, 45, 202, base, share);
  if (dis == "3") Add(liq, 45, 202, ByCommunity(liq, 9000_d, 9900_d), share);
  if (dis == "2" || dis == "3") Add(liq, 45, 202, base, share);  // help or reduced mobility
}

void AddAgeIncreases(Liquidation& liq, Date birth) {
  if (AgeAtLeast(birth, 65, liq)) Add(liq, 40, 43, ByCommunity(liq, 1150_d, 1265_d), 1_d);
  if (AgeAtLeast(birth, 75, liq)) Add(liq, 40, 43, ByCommunity(liq, 1400_d, 1540_d), 1_d);
}

void AddPersonal(Liquidation& liq, const store::Record& taxpayer) {
  const Date birth = taxpayer.GetDate("DECLANAC");
  // Balears gives its higher personal amount from the age of 65 only.
  const bool raised = Balears(liq) && AgeAtLeast(birth, 65, liq);
  Add(liq, 40, 43, {5550_d, raised ? 6105_d : 5550_d}, 1_d);
  AddAgeIncreases(liq, birth);
  AddDisability(liq, taxpayer.GetTrimmed("DECLADIS"), 1_d);
}

// One descendant waiting for its place in the order of birth.
struct Queued {
  Decimal share;
  int birth_year;
};

// A child or another relative as the family header records it.
struct Member {
  std::string relation;  // FAM
  std::string living;    // CON
  Date birth;            // NAC
  Date death;            // FAL
  Date adoption;         // ADO
  std::string dis;       // DIS

  Member(const store::Record& h, const std::string& prefix)
      : relation(h.GetTrimmed(prefix + "FAM")),
        living(h.GetTrimmed(prefix + "CON")),
        birth(h.GetDate(prefix + "NAC")),
        death(h.GetDate(prefix + "FAL")),
        adoption(h.GetDate(prefix + "ADO")),
        dis(h.GetTrimmed(prefix + "DIS")) {}

  // Children in the situations of unmarried parents or shared custody.
  bool SharedCustody() const {
    return relation == "3" || relation == "4" || relation == "6" || relation == "7";
  }
  bool Descendant() const {
    return SharedCustody() || relation == "0" || relation == "1" || relation == "2";
  }
  bool YoungOrDisabled(const Liquidation& liq) const {
    return birth.year > liq.MRENPERFIN.year - 25 || IsDisabled(dis);
  }
  // Born, or adopted, within the last three years.
  bool UnderThree(const Liquidation& liq) const {
    const int limit = liq.MRENPERFIN.year - 3;
    return birth.year > limit || (!adoption.IsEmpty() && adoption.year > limit);
  }
};

class FamilyMinimums {
 public:
  FamilyMinimums(const store::Record& header, bool joint, int declarant, Liquidation& liq)
      : header_(header), joint_(joint), declarant_(std::to_string(declarant)), liq_(liq) {}

  void Children(const FamilyData& family) {
    for (int n = 1; n <= 6; ++n) {
      const std::string prefix = "HIJO" + std::to_string(n);
      const std::string cla = header_.GetTrimmed(prefix + "CLA");
      if (cla.empty()) continue;
      Decimal base;
      std::string obliged;
      if (cla == "+") {
        if (const store::Record* own = family.Declarant(n + 2)) {
          base = own->GetNumber("BASEGEN") + own->GetNumber("BASEESP");
          obliged = own->GetTrimmed("OBLDEC");
        }
      }
      const Member child(header_, prefix);
      if ((child.relation == "3" || child.relation == "4") && liq_.A_LIQUI[42] == 2150_d) {
        liq_.A_LIQUI[42] = kZero;  // the single-parent reduction needs sole custody
      }
      if (!Counts(child)) continue;
      const Decimal share = ChildShare(child, base);
      if (base <= 8000_d && (obliged != "+" || joint_) && child.YoungOrDisabled(liq_) &&
          share > kZero) {
        AddDescendant(child, share);
        AddDisability(liq_, child.dis, share);
      }
    }
  }

  void Relatives() {
    for (int n = 1; n <= 4; ++n) {
      const std::string prefix = "OTRO" + std::to_string(n);
      if (header_.GetTrimmed(prefix + "DNI").empty()) continue;
      const Member relative(header_, prefix);
      if (!Counts(relative)) continue;
      const Decimal share = RelativeShare(relative, Max(header_.GetNumber(prefix + "RED"), kZero));
      if (relative.Descendant()) {
        if (relative.YoungOrDisabled(liq_)) AddDescendant(relative, share);
      } else if (relative.relation == "5") {
        const Amount first{1150_d, 1150_d};
        const Amount more{1400_d, 1400_d};
        if (AgeAtLeast(relative.birth, 65, liq_) || IsDisabled(relative.dis)) {
          Add(liq_, 44, 201, first, share);
        }
        if (AgeAtLeast(relative.birth, 75, liq_)) Add(liq_, 44, 201, more, share);
      }
      AddDisability(liq_, relative.dis, share);
    }
  }

  // The living descendants by order of birth, eldest first; twins take the
  // share of the first of them entered.
  void ByOrderOfBirth() {
    std::vector<Queued> order = queue_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Queued& a, const Queued& b) { return a.birth_year < b.birth_year; });
    const bool raised = liq_.MCOMUNIDAD == 12 || liq_.MCOMUNIDAD == 4;
    const Amount amounts[] = {{2400_d, 2400_d},
                              {2700_d, 2700_d},
                              {4000_d, raised ? 4400_d : 4000_d},
                              {4500_d, raised ? 4950_d : 4500_d}};
    for (size_t i = 0; i < order.size(); ++i) {
      const auto first = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& q) {
        return q.birth_year == order[i].birth_year;
      });
      Add(liq_, 41, 176, amounts[std::min<size_t>(i, 3)], first->share);
    }
  }

 private:
  bool Counts(const Member& m) const {
    return (joint_ && m.living != "-") || m.living == declarant_ || m.living == "0";
  }

  Decimal ChildShare(const Member& child, Decimal base) const {
    if (child.SharedCustody()) {
      if (joint_ && base > 1800_d) return 1_d;
      if (joint_ || child.living == declarant_) return 0.50_d;
      return kZero;
    }
    if ((joint_ && child.living != "-") || child.living == declarant_) return 1_d;
    return liq_.MPART;
  }

  // 1 / (1 + red) is kept to twelve decimals, not cut to cents.
  Decimal RelativeShare(const Member& relative, Decimal red) const {
    const Decimal part = 1_d / (1_d + red);
    if ((joint_ && relative.living != "-") ||
        (relative.living == declarant_ && !relative.SharedCustody())) {
      return part;
    }
    if (relative.living == declarant_) return 0.50_d;
    return liq_.MPART * part;
  }

  void AddDescendant(const Member& m, Decimal share) {
    if (m.death.IsEmpty()) {
      queue_.push_back({share, m.birth.year});
    } else {
      Add(liq_, 41, 176, {2400_d, 2400_d}, share);  // died during the year
    }
    if (m.UnderThree(liq_)) Add(liq_, 41, 176, {2800_d, 2800_d}, share);
  }

  const store::Record& header_;
  bool joint_;
  std::string declarant_;
  Liquidation& liq_;
  std::vector<Queued> queue_;
};

}  // namespace

void ComputeMinimums(const FamilyData& family, const store::Record& taxpayer, bool joint,
                     int declarant, Liquidation& liq) {
  liq.MPART = joint ? 1_d : 0.50_d;
  AddPersonal(liq, taxpayer);
  const store::Record* header = family.Header();
  if (header == nullptr) return;
  if (joint) {
    const std::string spouse = header->GetTrimmed("CONYUCLA");
    if (spouse.empty()) liq.A_LIQUI[42] = 2150_d;
    if (spouse == "+") {
      liq.A_LIQUI[42] = 3400_d;
      AddAgeIncreases(liq, header->GetDate("CONYUNAC"));
      AddDisability(liq, header->GetTrimmed("CONYUDIS"), 1_d);
    }
  }
  if (!joint && declarant != 1 && declarant != 2) return;
  FamilyMinimums minimums(*header, joint, declarant, liq);
  minimums.Children(family);
  minimums.Relatives();
  minimums.ByOrderOfBirth();
}

}  // namespace tribolex::calc
