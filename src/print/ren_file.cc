/*
 * Builds the filing file of one return and draws the same records onto the paper form.
 * DeclarationOf gathers a return's header, declarant, spouse, bank account and liquidation.
 * WithContext wraps these in a Context that also holds element lists when family data is present.
 * AppendRecords then writes the envelope header, records 01000 and 02000, the page records flagged
 * in A_PAGINA, and record 32000, before closing the envelope. PrintRenPage runs the same builders
 * for one page code and discards their text. WriteRenFile stores the bytes under a temporary name
 * and renames them into place.
 */
#include "print/ren_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "print/exchange_record.h"
#include "print/filing_layout.h"
#include "print/ren_pages.h"
#include "shell/element_lists.h"
#include "shell/plan_allocation.h"

namespace tribolex::print {
namespace {

namespace fs = std::filesystem;
using pages::Context;
using pages::Half;
using pages::PaddedNif;
using pages::Trim;

// Returns '0' for blank text, '1' when the text parses to a number with a positive integer part,
// and '2' otherwise.
char IdentityType(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return '0';
  const auto value = Decimal::Parse(t);
  return value && value->IntegerPart() > 0 ? '1' : '2';
}

// Only codes 1, 2 and 3 are kept; any other value becomes '0'.
char Disability(const std::string& code) {
  return code == "1" || code == "2" || code == "3" ? code[0] : '0';
}

// Writes the domestic address. It writes the street, then a kind of number with its value, a
// suffix, the stair, floor and door, the postal code, the municipality and the province.
void Address(ExchangeRecord& r, const store::Record& fam) {
  const std::string number = Trim(fam.GetText("NUMERVIA"));
  r.Text(fam.GetText("CODIGVIA"), 5);
  r.Zeros(5);
  r.Text(fam.GetText("NOMBRVIA"), 50, {14, 3});
  const auto value = Decimal::Parse(number);
  // A positive number such as "12" is written as "NUM" with the value 12.
  if (value && value->IntegerPart() > 0) {
    r.Code("NUM", 3);
    r.Number(value->IntegerPart(), 5);
  } else if (!number.empty() && number[0] == 'K') {
    r.Code("KM ", 3);
    auto digits_from = [&](size_t i) -> int64_t {
      if (i >= number.size() || number[i] < '1' || number[i] > '9') return 0;
      size_t j = i;
      while (j < number.size() && number[j] >= '0' && number[j] <= '9') ++j;
      return std::stoll(number.substr(i, j - i));
    };
    int64_t km = digits_from(1);
    if (km == 0) km = digits_from(2);
    r.Number(km, 5);
  } else if (!number.empty() && number[0] == 'S') {
    r.Code("S/N", 3);
    r.Zeros(5);
  } else {
    r.Code("OTR", 3);
    r.Zeros(5);
  }
  // Chooses the suffix from the second-to-last character: "12BI" gives "BIS". A number shorter
  // than two characters gets a blank suffix.
  const char q = number.size() >= 2 ? number[number.size() - 2] : ' ';
  r.Code(q == 'B' ? "BIS" : q == 'D' ? "DUP" : q == 'M' ? "MOD" : q == 'A' ? "ANT" : "", 3);
  r.Blanks(6);
  r.Text(fam.GetText("ESCALVIA"), 3, {14, 34});
  r.Text(fam.GetText("PISOVIA"), 3, {14, 38});
  r.Text(fam.GetText("PUERTVIA"), 3, {14, 42});
  r.Blanks(70);
  const std::string postal = Trim(fam.GetText("CODIGPOS"));
  const auto postal_value = Decimal::Parse(postal);
  // A postal code that does not parse is written as 0.
  r.Number(postal_value ? postal_value->IntegerPart() : 0, 5, {15, 40});
  r.Zeros(5);
  r.Text(fam.GetText("MUNIC").substr(0, 17), 30, {15, 3});
  // Derives the province number from the first two digits of the postal code: "28001" gives 28.
  const auto province = Decimal::Parse(postal.substr(0, 2));
  r.Number(province ? province->IntegerPart() : 0, 2, {15, 37});
  r.Text(fam.GetText("PROVI").substr(0, 13), 20, {15, 21});
  r.Blanks(192);
}

// Writes the domestic slots as blanks and zeros of the same widths as Address. The foreign
// address, joined into one line, then fills the 192 characters Address leaves blank, so both
// functions write the same length.
void ForeignAddress(ExchangeRecord& r, const store::Record& fam, const std::string& country) {
  r.Blanks(5);
  r.Zeros(5);
  r.Blanks(53);
  r.Zeros(5);
  r.Blanks(88);
  r.Zeros(10);
  r.Blanks(30);
  r.Zeros(2);
  r.Blanks(20);
  std::string joined;
  // Joins the non-blank parts with single spaces.
  for (const char* f : {"CODIGVIA", "NOMBRVIA", "NUMERVIA", "ESCALVIA", "PISOVIA", "PUERTVIA"}) {
    const std::string part = Trim(fam.GetText(f));
    if (part.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += part;
  }
  r.Text(joined, 50);
  r.Blanks(40);
  r.Text(fam.GetText("MUNIC").substr(0, 17), 30);
  r.Text(fam.GetText("CODIGPOS"), 10);
  r.Text(fam.GetText("PROVI").substr(0, 13), 30);
  r.Blanks(30);
  r.Text(country, 2);
}

// Records 01000 and 02000 (the identification page).
std::string Identification(const Context& c) {
  const store::Record& fam = c.family;
  const store::Record& self = c.self;
  ExchangeRecord r("01000", ' ', c.paper);
  // Return type: with a positive result, 'U' when there is a bank account and 'I' without one. A
  // zero result gives 'N', and a negative result gives 'R' when fraccionar is "-". Any other
  // negative result stays 'D'.
  const Decimal r2 = c.R2();
  char type = 'D';
  if (r2 > Decimal()) type = c.has_bank() ? 'U' : 'I';
  if (r2.IsZero()) type = 'N';
  if (r2 < Decimal() && c.fraccionar() == "-") type = 'R';
  r.Code(std::string(1, type), 1);
  r.Code(PaddedNif(self.GetText("DECLADNI")), 9, {11, 6});
  r.Text(self.GetText("DECLANOM"), 80, {11, 17});
  r.Code("20170A", 6);
  r.Code(self.GetText("DECLASEX") == "1" ? "H" : "M", 1);
  char civil = '1';
  // Civil status is derived only when the digit is '2' or lower, and only from the family record.
  // A non-blank CONYUCLA gives '2' before REGIMMAT is looked at; without one, REGIMMAT 3 or 4
  // gives '3' or '4'.
  if (c.d.digit <= '2') {
    if (!Trim(fam.GetText("CONYUCLA")).empty()) {
      civil = '2';
    } else if (fam.GetText("REGIMMAT") == "3") {
      civil = '3';
    } else if (fam.GetText("REGIMMAT") == "4") {
      civil = '4';
    }
  }
  r.Code(std::string(1, civil), 1);
  r.DateField(self.GetDate("DECLANAC"));
  r.Code(std::string(1, Disability(self.GetText("DECLADIS"))), 1);
  r.Code(self.GetText("DECLACAM") == "+" ? "1" : "0", 1);
  const std::string country = Trim(self.GetText("DECLAPAIC"));
  // A blank country means a domestic address.
  if (country.empty()) {
    Address(r, fam);
  } else {
    ForeignAddress(r, fam, country);
  }
  r.Blanks(2);
  r.Code(std::string(1, IdentityType(self.GetText("DECLADNI"))), 1);
  // Dwellings: the dwelling list is not read here; every slot is the empty
  // one, the first saying "no habitual dwelling of one's own" (4).
  for (int k = 1; k <= 8; ++k) {
    r.Code(k == 1 ? "4" : "0", 1);
    r.Zeros(11);
    r.Blanks(20);
  }
  r.Blanks(9);
  r.Blanks(20);
  // Reads the spouse's presence from the declarant's own record, unlike the civil status above,
  // which reads the family record.
  const bool has_spouse = !Trim(self.GetText("CONYUCLA")).empty();
  r.Code(PaddedNif(self.GetText("CONYUDNI")), 9, {21, 6});
  r.Text(self.GetText("CONYUNOM"), 80, true);
  // Without a spouse the sex code is blank and the birth date is zeros.
  r.Code(!has_spouse ? " " : self.GetText("CONYUSEX") == "1" ? "H" : "M", 1);
  if (has_spouse) {
    r.DateField(self.GetDate("CONYUNAC"));
  } else {
    r.Zeros(8);
  }
  r.Code(std::string(1, Disability(self.GetText("CONYUDIS"))), 1);
  // The spouse counts as nonresident only for digits up to '2', when the family's CONYUCLA is "-"
  // and a country is given.
  const bool nonresident =
      c.d.digit <= '2' && fam.GetText("CONYUCLA") == "-" && !Trim(fam.GetText("CONYUPAIC")).empty();
  r.Code(nonresident ? "1" : "0", 1);
  r.Code(self.GetText("CONYUCAM") == "+" ? "1" : "0", 1);
  // Writes the spouse's address slots empty, with the same widths that Address and ForeignAddress
  // use.
  r.Blanks(5);
  r.Zeros(5);
  r.Blanks(53);
  r.Zeros(5);
  r.Blanks(88);
  r.Zeros(10);
  r.Blanks(30);
  r.Zeros(2);
  r.Blanks(20);
  r.Blanks(190);
  r.Text(self.GetText("CONYUPAIC"), 2);
  r.Blanks(2);
  r.Code(std::string(1, IdentityType(self.GetText("CONYUDNI"))), 1);
  r.Blanks(12);
  r.Code(PaddedNif(fam.GetText("REPRESDNI")), 9, {59, 3});
  r.Text(fam.GetText("REPRESNOM"), 32, {59, 19});
  const Date period = fam.GetDate("PERIODO");
  // Writes a period date only when one is set and it falls before 2017-12-31; otherwise it writes
  // eight zeros.
  if (!period.IsEmpty() && period < Date{2017, 12, 31}) {
    r.DateField(period);
  } else {
    r.Zeros(8);
  }
  // The option is the return's own: a spouse's individual file of a family
  // that files jointly is still an individual return.
  r.Code(c.joint() ? "2" : "1", 1);
  // The paper mark goes to column 73 for a joint return and to column 64 for an individual one.
  r.PaperOnly("X", c.joint() ? Place{29, 73} : Place{29, 64});
  // For digit '2' the region is read from the declarant's record; every other digit reads it from
  // the family record.
  const store::Record& region = c.d.digit == '2' ? self : fam;
  r.Number(region.GetNumber("COMUNIDAD"), 2, {48, 33});
  r.Zeros(13);
  r.Blanks(634);
  return r.Close();
}

// Record 02000: the children and other descendants, the custodian, the
// ascendants and the tax-allocation marks. The persons are listed only in
// the returns of the couple and of the two spouses.
std::string Descendants(const Context& c) {
  const store::Record& fam = c.family;
  ExchangeRecord r("02000", ' ', c.paper);
  // Persons are listed only for digits up to '2'; other returns write every slot empty.
  const bool listed = c.d.digit <= '2';
  const bool spouse = !Trim(fam.GetText("CONYUCLA")).empty();
  auto field = [&](const char* who, int n, const char* suffix) {
    return fam.GetText(std::string(who) + std::to_string(n) + suffix);
  };
  // A person counts only when the name is non-blank and CON is not "-".
  auto named = [&](const char* who, int n) {
    return !Trim(field(who, n, "NOM")).empty() && field(who, n, "CON") != "-";
  };
  // Children 1 to 6, then the other relatives that are not ascendants.
  struct Person {
    const char* who;
    int n;
  };
  std::vector<Person> descendants;
  // Up to six children come first, then up to four other relatives whose FAM is not 5.
  for (int n = 1; listed && n <= 6; ++n) {
    if (named("HIJO", n)) descendants.push_back({"HIJO", n});
  }
  for (int n = 1; listed && n <= 4; ++n) {
    if (named("OTRO", n) && field("OTRO", n, "FAM") != "5") descendants.push_back({"OTRO", n});
  }
  if (descendants.size() > 12) descendants.resize(12);
  bool custody = false;
  std::vector<std::pair<int, Date>> deaths;
  for (size_t slot = 0; slot < descendants.size(); ++slot) {
    const Person& p = descendants[slot];
    const std::string fam_code = field(p.who, p.n, "FAM");
    // Codes 3, 4, 6 and 7 mark a child of unmarried parents. Such a child uses the 3xx and 4xx
    // link codes, and can require the custodian block.
    const bool unmarried_parents =
        fam_code == "3" || fam_code == "4" || fam_code == "6" || fam_code == "7";
    // The paper form has room for five.
    auto at = [&](int col) { return slot < 5 ? Place{33 + static_cast<int>(slot), col} : Place{}; };
    r.Code(PaddedNif(field(p.who, p.n, "DNI")), 9, at(4));
    r.Text(field(p.who, p.n, "NOM"), 60, true);
    r.DateField(fam.GetDate(std::string(p.who) + std::to_string(p.n) + "NAC"), at(47));
    r.DateField(fam.GetDate(std::string(p.who) + std::to_string(p.n) + "ADO"), at(57));
    r.Code(std::string(1, Disability(field(p.who, p.n, "DIS"))), 1, at(67));
    // The link (1 character) and the order of the other parent (2).
    const std::string own_parent = unmarried_parents ? "301" : "100";
    const std::string other_parent = unmarried_parents ? "401" : "200";
    const std::string con = field(p.who, p.n, "CON");
    std::string link = " 00";
    // Without a spouse the child is always the declarant's own. With one, CON 1 or 2 picks own or
    // other parent, swapped for digit '2'. For example, CON "1" with digit '2' and unmarried
    // parents gives "401". Any other CON keeps " 00".
    if (!spouse) {
      link = own_parent;
    } else if (con == "1") {
      link = c.d.digit == '2' ? other_parent : own_parent;
    } else if (con == "2") {
      link = c.d.digit == '2' ? own_parent : other_parent;
    }
    // Without a link the paper box stays empty.
    r.Code(link, 3, link == " 00" ? Place{} : at(71));
    if (unmarried_parents && link != " 00") custody = true;
    std::string other = " ";
    // The relationship code is written only when there is no spouse and FAM is not one of 0, 3, 4,
    // 6 or 7.
    if (!spouse && fam_code != "0" && fam_code != "6" && fam_code != "7" && fam_code != "3" &&
        fam_code != "4") {
      other = fam_code;
    }
    r.Code(other, 1);
    const Date death = fam.GetDate(std::string(p.who) + std::to_string(p.n) + "FAL");
    // Keeps the first two deaths together with their 1-based slot numbers.
    if (!death.IsEmpty() && deaths.size() < 2)
      deaths.push_back({static_cast<int>(slot) + 1, death});
  }
  // Pads each of the 12 slots that has no person with empty fields.
  for (size_t k = descendants.size(); k < 12; ++k) {
    r.Blanks(69);
    r.Zeros(17);
    r.Blanks(1);
    r.Zeros(2);
    r.Blanks(1);
  }
  for (size_t k = 0; k < 2; ++k) {
    if (k < deaths.size()) {
      r.Number(deaths[k].first, 2);
      r.DateField(deaths[k].second);
    } else {
      r.Zeros(10);
    }
  }
  // The children the joint return relates to, by their numbers.
  int related = 0;
  // Only a joint return lists related children: up to four with CLA "+". Each missing one leaves 9
  // blanks, so one related child leaves 27 blanks.
  for (int n = 1; c.joint() && n <= 6 && related < 4; ++n) {
    if (field("HIJO", n, "CLA") != "+") continue;
    r.Code(PaddedNif(field("HIJO", n, "DNI")), 9);
    ++related;
  }
  r.Blanks(9 * (4 - related));
  // The other parent of children of unmarried parents: the custodian.
  if (custody) {
    const std::string nif = Trim(fam.GetText("CUSTODNIF"));
    const std::string name = fam.GetText("CUSTODNOM");
    r.Code(PaddedNif(nif), 9, {59, 3});
    r.Text(name, 60, {59, 19});
    // The mark is "1" only when the number reads "NO TIENE" and a name is given.
    r.Code(nif == "NO TIENE" && !Trim(name).empty() ? "1" : "0", 1);
  } else {
    r.Blanks(69);
    r.Zeros(1);
  }
  // Three empty 70-character blocks follow the custodian block.
  for (int k = 1; k <= 3; ++k) {
    r.Blanks(69);
    r.Zeros(1);
  }
  r.Blanks(24);
  // Ascendants: an individual return lists those who live with its
  // declarant.
  int ascendants = 0;
  std::vector<std::pair<std::string, Date>> ascendant_deaths;
  // Ascendants are OTRO persons with FAM 5, up to four of them. In an individual return, CON must
  // equal the return's digit.
  for (int n = 1; listed && n <= 4 && ascendants < 4; ++n) {
    if (!named("OTRO", n) || field("OTRO", n, "FAM") != "5") continue;
    const std::string con = field("OTRO", n, "CON");
    if (!c.joint() && con != std::string(1, c.d.digit)) continue;
    ++ascendants;
    // The paper form has room for two.
    auto at = [&](int col) { return ascendants <= 2 ? Place{42 + ascendants, col} : Place{}; };
    r.Code(PaddedNif(field("OTRO", n, "DNI")), 9, at(5));
    r.Text(field("OTRO", n, "NOM"), 60, true);
    r.DateField(fam.GetDate("OTRO" + std::to_string(n) + "NAC"));
    r.Code(std::string(1, Disability(field("OTRO", n, "DIS"))), 1);
    std::string link = " ";
    if (con == "1") link = c.d.digit == '2' ? "2" : "1";
    if (con == "2") link = c.d.digit == '2' ? "1" : "2";
    r.Code(link, 1, at(70));
    // The taxpayers the ascendant lives with, counting this one: 2 to 9.
    const int64_t others = fam.GetNumber("OTRO" + std::to_string(n) + "RED").IntegerPart();
    // Counts this taxpayer too and caps the result at 9. RED 2 gives "3", RED 12 gives "9", and 0
    // or less leaves it blank.
    r.Code(others > 0 ? std::to_string(std::min<int64_t>(others + 1, 9)) : " ", 1, at(75));
    const Date death = fam.GetDate("OTRO" + std::to_string(n) + "FAL");
    if (!death.IsEmpty() && ascendant_deaths.size() < 2) {
      ascendant_deaths.push_back({field("OTRO", n, "DNI"), death});
    }
  }
  // Pads each missing ascendant to four.
  for (int k = ascendants; k < 4; ++k) {
    r.Blanks(69);
    r.Code("000000000  ", 11);
  }
  for (size_t k = 0; k < 2; ++k) {
    if (k < ascendant_deaths.size()) {
      r.Code(PaddedNif(ascendant_deaths[k].first), 9);
      r.DateField(ascendant_deaths[k].second);
    } else {
      r.Blanks(9);
      r.Zeros(8);
    }
  }
  const std::string asi = fam.GetText("DECLAASI");
  // DECLAASI maps to marks: "+" or "1" gives the first, "2" the second, "3" both, and any other
  // value neither.
  r.Code(asi == "+" || asi == "1" ? "X " : asi == "2" ? " X" : asi == "3" ? "XX" : "  ", 2);
  if (asi == "+" || asi == "1" || asi == "3") r.PaperOnly("X", {52, 34});
  if (asi == "2" || asi == "3") r.PaperOnly("X", {52, 75});
  r.Blanks(600);
  return r.Close();
}

// Record 15000: base reductions, liquidable bases, minimums.
std::string Bases(const Context& c) {
  const auto& L = c.L;
  const calc::Liquidation& liq = *c.d.liq;
  ExchangeRecord r("15000", ' ', c.paper);
  // Contributions to the protected estates of disabled persons, with the
  // disabled person's number from the pension-scheme items.
  const shell::PlanAllocation estates = shell::F_PATRMIN(liq);
  const bool items = c.lists != nullptr && c.lists->F_VISULIN(c.who, "J1", 3, "");
  for (int k = 1; k <= 2; ++k) {
    const int pos = k == 1 ? estates.M_NN1 : estates.M_NN2;
    r.Code(c.Relationship(pos), 1);
    r.Code(items ? PaddedNif(c.lists->buffers().Text(k, 46, 10)) : "", 9);
    r.Amount(pages::PersonValue(liq.A_PLAN0, pos));
    r.Amount(pages::PersonValue(liq.A_PLAN8, pos));
  }
  r.Amount(L[165], {12, 64});
  // Compensatory pensions and annuities: the receiver's number, or his name
  // when he has none here.
  const bool pensions = c.lists != nullptr && c.lists->F_VISULIN(c.who, "J2", 3, "");
  for (int k = 1; k <= 2; ++k) {
    // Without "J2" items, each slot gets owner "0", a blank name, mark "0" and a zero amount.
    const shell::ElementBuffers* b = pensions ? &c.lists->buffers() : nullptr;
    const std::string owner = b != nullptr ? b->A_DECLA[k].substr(0, 1) : "0";
    r.Code(owner.empty() || owner == " " ? "0" : owner, 1);
    const std::string number = b != nullptr ? b->Text(k, 46, 10) : "";
    const std::string name = b != nullptr ? b->Text(k, 1, 20) : "";
    // A receiver's number is used when present, with mark "0". Otherwise the name is used, with
    // mark "1" only if the name is non-blank.
    if (!Trim(number).empty()) {
      r.Code(PaddedNif(number), 20);
      r.Code("0", 1);
    } else {
      r.Text(name, 20);
      r.Code(Trim(name).empty() ? "0" : "1", 1);
    }
    r.Amount(b != nullptr ? b->E(k, 1) + b->E(k, 2) : Decimal());
  }
  r.Amount(L[32], {20, 64});
  // Professional sportsmen's mutual societies.
  const shell::PlanAllocation sportsmen = shell::F_PLANDEP(liq);
  for (int k = 1; k <= 2; ++k) {
    const int pos = k == 1 ? sportsmen.M_NN1 : sportsmen.M_NN2;
    r.Code(c.Relationship(pos), 1);
    r.Amount(pages::PersonValue(liq.A_PLANM, pos));
    r.Amount(pages::PersonValue(liq.A_PLAN6, pos));
  }
  r.Amount(L[149], {26, 64});
  // The reductions, the bases and the quotas, one under another.
  PaperColumn rows(30);
  for (int s : {28, 29, 30, 148, 31, 165, 169, 149, 33, 150}) r.Amount(L[s], rows.Next());
  // The general base that is taxed is never negative: slot 34, not 33 - 150.
  r.Amount(L[34], rows.Next());
  for (int s : {37, 38, 170, 39, 40, 43, 41, 176, 44, 201, 45, 202}) r.Amount(L[s], rows.Next());
  // These two sums combine four slots each from the list above.
  r.Amount(L[40] + L[41] + L[44] + L[45], rows.Next());
  r.Amount(L[43] + L[176] + L[201] + L[202], rows.Next());
  for (int s : {118, 119, 177, 178}) r.Amount(L[s], rows.Next());
  r.Blanks(600);
  return r.Close();
}

// Record 16000: the tax computation.
std::string Tax(const Context& c) {
  const auto& L = c.L;
  const calc::Liquidation& liq = *c.d.liq;
  ExchangeRecord r("16000", ' ', c.paper);
  // Exempt income that counts for the rate belongs to the general base.
  // On paper the state's part goes to column 50, the region's to 64.
  r.Amount(L[105], {6, 64});
  r.Amount(Decimal());
  r.Amount(L[24], {7, 64});
  r.Amount(L[51] + L[53], {8, 50});
  r.Amount(L[52] + L[54], {8, 64});
  r.Amount(L[26], {9, 50});
  r.Amount(L[36], {9, 64});
  r.Amount(L[51] + L[53] - L[26], {10, 50});
  r.Amount(L[52] + L[54] - L[36], {10, 64});
  // Writes the average rates in hundredths, with four digits and two decimals on paper.
  r.Number(liq.MTIPMEDA * Decimal::FromInt(100), 4, {11, 56, 2});
  r.Number(liq.MTIPMEDB * Decimal::FromInt(100), 4, {11, 70, 2});
  r.Amount(L[55], {12, 50});
  r.Amount(L[56], {12, 64});
  r.Amount(L[179], {13, 50});
  r.Amount(L[180], {13, 64});
  r.Amount(L[55] - L[179], {14, 50});
  r.Amount(L[56] - L[180], {14, 64});
  // Gives the quota as a percentage of L[39], rounded to two decimals, in hundredths. For example,
  // 1500 against 10000 gives 15.00, written as 1500. It returns zero when L[39] is zero or
  // negative, which avoids dividing by zero.
  auto rate = [&](Decimal quota) {
    if (L[39] <= Decimal()) return Decimal();
    return (quota * Decimal::FromInt(100) / L[39]).RoundHalfAwayFromZero(2) * Decimal::FromInt(100);
  };
  r.Number(rate(L[55] - L[179]), 4, {15, 56, 2});
  r.Number(rate(L[56] - L[180]), 4, {15, 70, 2});
  r.Amount(L[51] + L[53] - L[26] + L[55] - L[179], {16, 50});
  r.Amount(L[52] + L[54] - L[36] + L[56] - L[180], {16, 64});
  int row = 18;
  // Writes Half(x) at column 50 and the rest at 64 on one row, then moves on a row. The two parts
  // always add up to x.
  auto split = [&](Decimal x) {
    r.Amount(Half(x), {row, 50});
    r.Amount(x - Half(x), {row++, 64});
  };
  split(L[122] + L[124] + L[59] + L[135]);
  r.Amount(L[60], {row++, 50});
  split(L[62]);
  split(L[67] + L[68] + L[115] + L[49]);
  split(L[63] + L[64] + L[158]);
  split(L[116]);
  split(L[117]);
  split(L[72]);
  split(L[48]);
  r.Amount(L[89] + L[90], {28, 64});
  r.Amount(L[134], {29, 50});
  r.Amount(L[133], {29, 64});
  r.Amount(L[136], {30, 50});
  r.Amount(L[137], {31, 50});
  // The mark of a lost deduction's late-payment interest is not read here.
  r.Amount(Half(L[76]), {32, 50});
  r.Code("0", 1);
  r.Amount(Half(L[77]), {33, 50});
  r.Amount(L[76] - Half(L[76]), {32, 64});
  r.Amount(L[77] - Half(L[77]), {33, 64});
  r.Amount(L[138], {34, 64});
  r.Code("0", 1);
  r.Amount(L[139], {35, 64});
  r.Amount(L[134] + L[136] + L[137] + Half(L[76]) + Half(L[77]), {37, 50});
  r.Amount(L[133] + L[76] - Half(L[76]) + L[77] - Half(L[77]) + L[138] + L[139], {37, 64});
  r.Blanks(600);
  return r.Close();
}

// Record 17000: payments on account, the differential quota, the family
// deductions with their persons (one of each kind a sheet, continuation
// sheets for more) and the result.
std::string Result(const Context& c) {
  const auto& L = c.L;
  const int sheets = c.lists == nullptr ? 1
                                        : std::max({1, c.lists->F_CONTAELE(c.who, "J4", 1, "1"),
                                                    c.lists->F_CONTAELE(c.who, "J4", 1, "2"),
                                                    c.lists->F_CONTAELE(c.who, "J4", 1, "3"),
                                                    c.lists->F_CONTAELE(c.who, "J4", 1, "4"),
                                                    c.lists->F_CONTAELE(c.who, "J4", 1, "5")});
  std::string out;
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    auto first_only = [&](Decimal x) { return first ? x : Decimal(); };
    ExchangeRecord r("17000", first ? ' ' : 'C', c.paper);
    r.Amount(first_only(L[134] + L[133] + L[136] + L[137] + L[76] + L[77] + L[138] + L[139]));
    // On paper from slot 79, one under another.
    for (int s : {75, 140, 112, 168, 78}) r.Amount(first_only(L[s]));
    PaperColumn rows(6);
    for (int s : {79, 80, 81, 82, 160, 85, 113, 84, 83, 151, 171, 87, 88, 155, 159}) {
      r.Amount(first_only(L[s]), rows.Next());
    }
    // The item of `filter` on this sheet, in position 1 of the buffers;
    // present when it names someone.
    const shell::ElementBuffers* b = nullptr;
    // Loads position 1 for `filter` on this sheet. b stays null when there are no lists or the
    // first 15 characters are blank, and then text, E and date give blanks and zeros.
    auto item = [&](const char* filter) {
      b = nullptr;
      if (c.lists == nullptr) return false;
      c.lists->F_IMPRLIN(c.who, "J4", 1, filter, sheet);
      if (Trim(c.lists->buffers().Text(1, 1, 15)).empty()) return false;
      b = &c.lists->buffers();
      return true;
    };
    auto text = [&](int from, int len) { return b != nullptr ? b->Text(1, from, len) : ""; };
    auto E = [&](int f) { return b != nullptr ? b->E(1, f) : Decimal(); };
    auto date = [&](int f) { return b != nullptr ? pages::DayOfYear(E(f)) : Date(); };
    // "0" nobody, "2" a person without a number here, "1" with one.
    auto id_type = [&](int at) {
      if (Trim(text(1, 10)).empty()) return "0";
      return Trim(text(at, 9)).empty() ? "2" : "1";
    };
    // Descendants with a disability.
    item("1");
    r.Code(PaddedNif(text(32, 9)), 9);
    r.Text(text(1, 15), 15, {26, 3});
    r.DateField(date(17));
    r.DateField(date(18));
    r.Number(E(6), 2);
    r.Code(id_type(41), 1);
    r.Code(PaddedNif(text(41, 9)), 9);
    r.Code(id_type(59), 1);
    r.Code(PaddedNif(text(59, 9)), 9);
    r.Amount(E(1), {26, 50});
    r.Amount(E(2), {26, 64});
    // Ascendants with a disability.
    item("2");
    r.Code(PaddedNif(text(32, 9)), 9);
    r.Text(text(1, 15), 15, {30, 3});
    r.DateField(date(17));
    r.DateField(date(18));
    r.Number(E(6), 2);
    r.Code(id_type(41), 1);
    r.Code(PaddedNif(text(41, 9)), 9);
    // Ascendant and large-family entries also carry a number at 50 followed by 9 blanks, unlike
    // descendants.
    r.Code(PaddedNif(text(50, 9)), 9);
    r.Blanks(9);
    r.Code(id_type(59), 1);
    r.Code(PaddedNif(text(59, 9)), 9);
    r.Amount(E(1), {30, 50});
    r.Amount(E(2), {30, 64});
    // Large family: the title and its category.
    const bool large = item("3");
    const std::string title = text(1, 30);
    const bool titled = !Trim(title).empty();
    r.Text(title, 30, {34, 3});
    // Category marks: text "2" or "3" at 31 sets the first or second mark, and only when a title
    // is given.
    r.Code(titled && text(31, 1) == "2" ? "1" : "0", 1);
    r.Code(titled && text(31, 1) == "3" ? "1" : "0", 1);
    r.DateField(date(17));
    r.DateField(date(18));
    r.Number(E(5), 2);
    r.Code(id_type(41), 1);
    r.Code(PaddedNif(text(41, 9)), 9);
    r.Code(PaddedNif(text(50, 9)), 9);
    r.Blanks(9);
    r.Code(id_type(59), 1);
    r.Code(PaddedNif(text(59, 9)), 9);
    r.Amount(large && first ? L[214] : Decimal(), {34, 50});
    r.Amount(large && first ? L[215] : Decimal(), {34, 64});
    r.Amount(first_only(L[216]), {35, 50});
    r.Amount(first_only(L[217]), {35, 64});
    // Advance payments to regularise: descendants, then ascendants.
    int row = 38;
    // Filter "4" uses L[218] on row 38; filter "5" uses L[219] on row 40.
    for (const auto& [filter, slot] : {std::pair{"4", 218}, std::pair{"5", 219}}) {
      const bool present = item(filter);
      r.Amount(present && first ? L[slot] : Decimal(), {row, 64});
      r.Code(PaddedNif(text(32, 9)), 9, {row, 6});
      row += 2;
    }
    r.Amount(first_only(L[220]), {44, 64});
    r.Blanks(600);
    out += r.Close();
  }
  return out;
}

// Record 18000: the regional part of the tax, the regularisations and the
// suspension of one spouse's payment against the other's refund. A return
// that names the receipt of an earlier one (a "DC" item) asks for that
// return's rectification; otherwise an earlier result goes in as a
// complementary return.
std::string Outcome(const Context& c) {
  const auto& L = c.L;
  ExchangeRecord r("18000", ' ', c.paper);
  // The regional part is written only when DECLACEU is blank and MCOMUNIDAD is below 18. The
  // difference never goes below zero: x 800 with y 1000 gives 0.
  if (Trim(c.self.GetText("DECLACEU")).empty() && c.d.liq->MCOMUNIDAD < 18) {
    const Decimal x = L[133] + L[76] - Half(L[76]) + L[77] - Half(L[77]) + L[138] + L[139];
    const Decimal y = Half(L[75] + L[140] + L[142]);
    r.Amount(x);
    r.Amount(y);
    r.Amount(x - y < Decimal() ? Decimal() : x - y);
  } else {
    for (int k = 0; k < 3; ++k) r.Amount(Decimal());
  }
  std::string reference;
  // Only the "DC" items of key "3" on sheet 1 are read. The last non-blank reference among the
  // three positions wins.
  if (c.lists != nullptr && c.lists->F_IMPRLIN(c.who, "DC", 3, "3", 1)) {
    for (int k = 1; k <= 3; ++k) {
      const std::string text = c.lists->buffers().Text(k, 34, 13);
      if (!Trim(text).empty()) reference = text;
    }
  }
  // Three zero amounts are added only when a reference exists, which shifts the fields that
  // follow.
  if (!reference.empty()) {
    for (int k = 0; k < 3; ++k) r.Amount(Decimal());
  }
  // A positive or zero L[143] goes to row 29; a negative one goes, sign removed, to row 30.
  if (L[143] >= Decimal()) {
    r.Amount(L[143], {29, 61});
    r.Amount(Decimal());
  } else {
    r.Amount(Decimal());
    r.Amount(-L[143], {30, 64});
  }
  if (reference.empty()) {
    // Without a reference, L[220] - L[143] is written only when L[143] is non-zero.
    r.Amount(L[143].IsZero() ? Decimal() : L[220] - L[143], {31, 64});
    for (int k = 0; k < 4; ++k) r.Amount(Decimal());
    r.Blanks(34);
  } else {
    r.Amount(L[220] - L[143], {31, 64});
    r.Code(reference, 13);
    // Writes "ES" followed by the first 22 characters of the account, in a width of 34; it is
    // blank without a bank account.
    r.Code(c.has_bank() ? "ES" + c.d.bank_account.substr(0, 22) : "", 34);
  }
  // When suspension does not apply or there is no other spouse, this block is all zeros and
  // blanks.
  if (!c.suspended() || c.d.other_spouse == nullptr) {
    for (int k = 0; k < 4; ++k) r.Amount(Decimal());
    r.Blanks(34);
  } else {
    const Decimal u = c.self.GetNumber("CUOTA");
    const Decimal v = c.d.other_spouse->GetNumber("CUOTA");
    // With u positive, if the couple's total is positive, -v goes to row 40 and the total to row
    // 41. For example, u 300 and v -100 give 100 and 200. Otherwise, as with u 300 and v -500, u
    // goes to row 43.
    if (u > Decimal()) {
      if (u + v > Decimal()) {
        r.Amount(-v, {40, 64});
        r.Amount(u + v, {41, 64});
      } else {
        r.Amount(u, {43, 64});
        r.Amount(Decimal());
      }
      r.Amount(Decimal());
      r.Amount(Decimal());
      r.Blanks(34);
    } else if (u < Decimal()) {
      r.Amount(Decimal());
      r.Amount(Decimal());
      if (u + v >= Decimal()) {
        r.Amount(-u, {55, 64});
        r.Amount(Decimal());
      } else {
        r.Amount(v, {55, 64});
        r.Amount(u + v, {56, 64});
      }
      r.Code(c.has_bank() ? "ES" + c.d.bank_account.substr(0, 22) : "", 34);
    } else {
      for (int k = 0; k < 4; ++k) r.Amount(Decimal());
      r.Blanks(34);
    }
  }
  r.Blanks(22);
  r.Blanks(578);
  return r.Close();
}

// Record 32000: the payment or refund document.
std::string Document(const Context& c) {
  const auto& L = c.L;
  ExchangeRecord r("32000", ' ', c.paper);
  // The general base that is taxed is never negative: slot 34.
  r.Amount(L[34]);
  r.Amount(L[39]);
  r.Amount(L[51] + L[53] - L[26] + L[55] - L[179]);
  r.Amount(L[52] + L[54] - L[36] + L[56] - L[180]);
  r.Amount(L[134]);
  r.Amount(L[133]);
  r.Amount(c.R(), {28, 62});
  r.Code(c.joint() ? "2" : "1", 1);
  r.PaperOnly("X", c.joint() ? Place{29, 73} : Place{29, 64});
  r.Code(c.suspended() ? "1" : "0", 1);
  if (c.suspended()) r.PaperOnly("X", {30, 73});
  r.Amount(L[143].IsZero() ? Decimal() : c.self.GetNumber("CUOTA"), {34, 62});
  const Decimal r2 = c.R2();
  const std::string frac = c.fraccionar();
  const std::string account =
      c.has_bank() ? "ES" + c.d.bank_account.substr(0, 22) + std::string(10, ' ') : "";
  if (r2 > Decimal()) {
    // The first instalment is 60% of r2, rounded half away from zero. For example, 1000.01 gives
    // 600.01, and the second part is the rest, 400.00.
    const Decimal first = (r2 * Decimal::FromCents(60)).RoundHalfAwayFromZero(2);
    // Any fraccionar value other than "-" splits the payment in two.
    const bool split = frac != "-";
    r.Code(split ? "01" : "10", 2);
    if (!split) r.PaperOnly("X ", {42, 35});
    r.Amount(split ? first : r2, {47, 25});
    r.Code(c.has_bank() ? "3" : "1", 1);
    if (!split) {
      r.Code("00", 2);
      r.Amount(Decimal());
    } else if (c.has_bank()) {
      r.Code("01", 2);
      r.Amount(r2 - first);
    } else {
      r.Code("10", 2);
      r.Amount(Decimal());
    }
    r.Code("0", 1);
    r.Amount(Decimal());
    r.Code(account, 34);
  } else {
    r.Code("00", 2);
    r.Amount(Decimal());
    r.Code("0", 1);
    r.Code("00", 2);
    r.Amount(Decimal());
    // A zero result writes nothing more. A negative one writes code "2" with a paper mark when
    // fraccionar is "-"; otherwise it writes code "1" with the account.
    if (r2.IsZero()) {
      r.Code("0", 1);
      r.Amount(Decimal());
      r.Blanks(34);
    } else if (frac == "-") {
      r.Code("2", 1);
      r.PaperOnly("X ", {56, 22});
      r.Amount(-r2, {56, 62});
      r.Blanks(34);
    } else {
      r.Code("1", 1);
      r.Amount(-r2, {56, 62});
      r.Code(account, 34);
    }
  }
  r.Blanks(600);
  return r.Close();
}

}  // namespace

// Stores pointers to liq and family, so both must outlive the returned declaration.
RenDeclaration DeclarationOf(const calc::FamilyData& family, char digit,
                             const calc::Liquidation& liq) {
  RenDeclaration d;
  d.family = family.RENTANUM();
  d.digit = digit;
  d.header = family.Header();
  d.declarant = family.Declarant(digit - '0');
  // Only digits '1' and '2' get the other spouse's declarant: 1 pairs with 2, and 2 pairs with 1.
  if (digit == '1' || digit == '2') d.other_spouse = family.Declarant(digit == '1' ? 2 : 1);
  // The first element with CLAVE "BA" supplies the account, taken from the first 22 characters of
  // its TEXTO, trimmed.
  for (const store::Record& e : family.Elements(digit - '0')) {
    if (e.Has("CLAVE") && Trim(e.GetText("CLAVE")) == "BA") {
      d.bank_account = Trim(e.GetText("TEXTO").substr(0, 22));
      break;
    }
  }
  d.liq = &liq;
  d.data = &family;
  return d;
}

// For example, family 7 with digit '1' gives "100007_1.REN"; a family number above 999 gives more
// digits.
std::string RenFileName(int family, char digit) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "100%03d_%c.REN", family, digit);
  return buf;
}

namespace {

// The whole filing file of `decl`, appended to `out`.
void AppendRecords(const RenEnvelope& envelope, const RenDeclaration& decl, const Context& c,
                   std::string& out) {
  // Header positions are counted from the start of out, so out must begin empty, as BuildRenFile
  // passes it.
  out += kEnvelopeOpen;
  out += "<AUX>";
  out.append(kLanguagePos - 1 - out.size(), ' ');
  // Writes the first character of the language, or a blank when the language is empty.
  out += (envelope.language + " ").substr(0, 1);
  out.append(kVersionPos - 1 - out.size(), ' ');
  // Cuts or pads the version to 4 characters and the developer number to 9.
  std::string version = envelope.version.substr(0, 4);
  version.resize(4, ' ');
  out += version;
  out.append(kDeveloperPos - 1 - out.size(), ' ');
  std::string nif = envelope.developer_nif.substr(0, 9);
  nif.resize(9, ' ');
  out += nif;
  // Pads so the header, including the 6 characters of "</AUX>", is kEnvelopeHeaderLength long.
  out.append(kEnvelopeHeaderLength - 6 - out.size(), ' ');
  out += "</AUX>";

  // A non-zero page flag adds that page's records. The order of the calls fixes the order of the
  // records in the file.
  const auto& page = decl.liq->A_PAGINA;
  out += Identification(c);
  out += Descendants(c);
  // Pages that read element lists are skipped when the context has none.
  if (c.lists != nullptr) {
    pages::Complementary(c, out);
    if (page[2] != 0) pages::Employment(c, out);
    if (page[3] != 0) pages::RealEstate(c, out);
    if (page[4] != 0) pages::DirectBusiness(c, out);
    if (page[5] != 0) pages::ObjectiveBusiness(c, out);
    if (page[6] != 0) pages::ObjectiveFarming(c, out);
    if (page[7] != 0) pages::Attribution(c, out);
    if (page[8] != 0) pages::Imputed(c, out);
    if (page[9] != 0) pages::FundsAndShares(c, out);
    if (page[10] != 0) pages::OtherGains(c, out);
    if (page[11] != 0) pages::GeneralBase(c, out);
    if (page[12] != 0) pages::SavingsBase(c, out);
  }
  if (page[13] != 0) out += Bases(c);
  if (page[14] != 0) out += Tax(c);
  if (page[15] != 0) out += Result(c);
  if (page[16] != 0) out += Outcome(c);
  if (c.lists != nullptr) {
    // The dwelling page is written whenever lists exist, whatever its page flag.
    pages::DwellingAndRent(c, out);
    if (page[18] != 0) pages::Donations(c, out);
  }
  if (page[19] != 0) pages::BusinessIncentives(c, out);
  if (page[20] != 0 && c.lists != nullptr) pages::RegionalDeductions(c, out);
  // Pending amounts and the document are written for every return.
  pages::PendingAmounts(c, out);
  out += Document(c);
  out += kEnvelopeClose;
  out += "\r\n";
}

// Runs `fn` with the context of `decl`: its element lists and the digits of
// the return.
template <typename Fn>
void WithContext(const RenDeclaration& decl, PaperForm* paper, Fn fn) {
  // Element lists exist only when family data is present; the Context points to them only for the
  // duration of fn.
  std::optional<shell::ElementLists> lists;
  std::string who(1, decl.digit);
  if (decl.data != nullptr) {
    lists.emplace(*decl.data, decl.data->MMENUDECLA(), true);
    // Digit '0' takes its digits from MMENUDECLA; any other digit uses itself.
    if (decl.digit == '0') who = decl.data->MMENUDECLA();
  }
  const Context c{
      decl, decl.liq->A_LIQUI, *decl.header, *decl.declarant, lists ? &*lists : nullptr, who,
      paper};
  fn(c);
}

}  // namespace

void PrintRenPage(const RenDeclaration& decl, std::string_view code, char form_class, Date today,
                  PaperForm& paper) {
  if (form_class == 'C') return;  // the refund request is a form of its own, filled by hand
  WithContext(decl, &paper, [&](const Context& c) {
    std::string none;
    const bool lists = c.lists != nullptr;
    if (code == "1 ") {
      // The text these builders return is dropped; only what they send to the paper form through
      // c.paper is kept.
      Identification(c);
      Descendants(c);
      if (lists) pages::Complementary(c, none);
    } else if (code == "2 ") {
      if (lists) pages::Employment(c, none);
    } else if (code == "D ") {
      Document(c);
    } else if (code == "S ") {
      pages::IMPRS(c, today);
    } else if (form_class == 'S') {
      if (code == "3 " && lists) pages::IMPRRS3(c);
      if (code == "5 " && lists) pages::IMPRRS5(c);
      if (code == "6 ") Tax(c);
      if (code == "7 ") Result(c);
    } else {
      // Page codes such as "13" are read as whole numbers.
      const int page = static_cast<int>(pages::WholeNumber(std::string(code)));
      switch (page) {
        case 13:
          Bases(c);
          return;
        case 14:
          Tax(c);
          return;
        case 15:
          Result(c);
          return;
        case 16:
          Outcome(c);
          return;
        case 19:
          pages::BusinessIncentives(c, none);
          return;
        default:
          break;
      }
      if (!lists) return;
      using Routine = void (*)(const Context&, std::string&);
      // Indexed by page number. Null entries are pages handled above or not printed through this
      // table.
      static constexpr Routine kRoutines[] = {nullptr,
                                              nullptr,
                                              nullptr,
                                              pages::RealEstate,
                                              pages::DirectBusiness,
                                              pages::ObjectiveBusiness,
                                              pages::ObjectiveFarming,
                                              pages::Attribution,
                                              pages::Imputed,
                                              pages::FundsAndShares,
                                              pages::OtherGains,
                                              pages::GeneralBase,
                                              pages::SavingsBase,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              pages::DwellingAndRent,
                                              pages::Donations,
                                              nullptr,
                                              pages::RegionalDeductions};
      // The range check keeps page within the table's 21 entries.
      if (page >= 3 && page <= 20 && kRoutines[page] != nullptr) kRoutines[page](c, none);
    }
  });
}

// Runs AppendRecords in the return's context and returns the file's bytes.
std::string BuildRenFile(const RenEnvelope& envelope, const RenDeclaration& decl) {
  std::string out;
  WithContext(decl, nullptr, [&](const Context& c) { AppendRecords(envelope, decl, c, out); });
  return out;
}

// Writes the bytes to a temporary file and renames it onto the target. Every failure removes the
// temporary file and returns the same refused status.
Status WriteRenFile(const fs::path& folder, const std::string& shown_folder,
                    const std::string& name, const std::string& bytes) {
  const Status refused = Status::IOError(platform::Utf8ToCp850("¡ NO SE PUEDE ESCRIBIR EN ") +
                                         shown_folder + " ! Pulse una tecla ...");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) return refused;
  const fs::path target = folder / name;
  // The process id in the name keeps two processes writing to the same folder from sharing a
  // temporary file.
  const fs::path temp = folder / (name + ".tmp" + std::to_string(::getpid()));
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) return refused;
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.flush();
    if (!f) {
      f.close();
      fs::remove(temp, ec);
      return refused;
    }
  }
  // The target is replaced only after every byte has been written and flushed.
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return refused;
  }
  return Status::Ok();
}

}  // namespace tribolex::print
