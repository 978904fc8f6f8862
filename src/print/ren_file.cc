#include "print/ren_file.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>

#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "print/exchange_record.h"
#include "print/filing_layout.h"
#include "print/ren_pages.h"
#include "shell/element_lists.h"

namespace tribolex::print {
namespace {

namespace fs = std::filesystem;
using pages::Context;
using pages::Half;
using pages::PaddedNif;
using pages::Trim;

char IdentityType(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return '0';
  const auto value = Decimal::Parse(t);
  return value && value->IntegerPart() > 0 ? '1' : '2';
}

char Disability(const std::string& code) {
  return code == "1" || code == "2" || code == "3" ? code[0] : '0';
}

void Address(ExchangeRecord& r, const store::Record& fam) {
  const std::string number = Trim(fam.GetText("NUMERVIA"));
  r.Text(fam.GetText("CODIGVIA"), 5);
  r.Zeros(5);
  r.Text(fam.GetText("NOMBRVIA"), 50, {14, 3});
  const auto value = Decimal::Parse(number);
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
  const char q = number.size() >= 2 ? number[number.size() - 2] : ' ';
  r.Code(q == 'B' ? "BIS" : q == 'D' ? "DUP" : q == 'M' ? "MOD" : q == 'A' ? "ANT" : "", 3);
  r.Blanks(6);
  r.Text(fam.GetText("ESCALVIA"), 3, {14, 34});
  r.Text(fam.GetText("PISOVIA"), 3, {14, 38});
  r.Text(fam.GetText("PUERTVIA"), 3, {14, 42});
  r.Blanks(70);
  const std::string postal = Trim(fam.GetText("CODIGPOS"));
  const auto postal_value = Decimal::Parse(postal);
  r.Number(postal_value ? postal_value->IntegerPart() : 0, 5, {15, 40});
  r.Zeros(5);
  r.Text(fam.GetText("MUNIC").substr(0, 17), 30, {15, 3});
  const auto province = Decimal::Parse(postal.substr(0, 2));
  r.Number(province ? province->IntegerPart() : 0, 2, {15, 37});
  r.Text(fam.GetText("PROVI").substr(0, 13), 20, {15, 21});
  r.Blanks(192);
}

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
  const Decimal r2 = c.R2();
  char type = 'D';
  if (r2 > Decimal()) type = c.has_bank() ? 'U' : 'I';
  if (r2.IsZero()) type = 'N';
  if (r2 < Decimal() && c.fraccionar() == "-") type = 'R';
  r.Code(std::string(1, type), 1);
  r.Code(PaddedNif(self.GetText("DECLADNI")), 9, {11, 6});
  r.Text(self.GetText("DECLANOM"), 80);
  r.Code("20170A", 6);
  r.Code(self.GetText("DECLASEX") == "1" ? "H" : "M", 1);
  char civil = '1';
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
  const bool has_spouse = !Trim(self.GetText("CONYUCLA")).empty();
  r.Code(PaddedNif(self.GetText("CONYUDNI")), 9, {21, 6});
  r.Text(self.GetText("CONYUNOM"), 80, true);
  r.Code(!has_spouse ? " " : self.GetText("CONYUSEX") == "1" ? "H" : "M", 1);
  if (has_spouse) {
    r.DateField(self.GetDate("CONYUNAC"));
  } else {
    r.Zeros(8);
  }
  r.Code(std::string(1, Disability(self.GetText("CONYUDIS"))), 1);
  const bool nonresident =
      c.d.digit <= '2' && fam.GetText("CONYUCLA") == "-" && !Trim(fam.GetText("CONYUPAIC")).empty();
  r.Code(nonresident ? "1" : "0", 1);
  r.Code(self.GetText("CONYUCAM") == "+" ? "1" : "0", 1);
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
  if (!period.IsEmpty() && period < Date{2017, 12, 31}) {
    r.DateField(period);
  } else {
    r.Zeros(8);
  }
  // The option is the return's own: a spouse's individual file of a family
  // that files jointly is still an individual return.
  r.Code(c.joint() ? "2" : "1", 1);
  r.PaperOnly("X", c.joint() ? Place{29, 73} : Place{29, 64});
  const store::Record& region = c.d.digit == '2' ? self : fam;
  r.Number(region.GetNumber("COMUNIDAD"), 2, {48, 33});
  r.Zeros(13);
  r.Blanks(634);
  return r.Close();
}

std::string Descendants(const Context& c) {
  ExchangeRecord r("02000", ' ', c.paper);
  // The children and relatives are not listed here yet: every slot is the
  // empty one of the layout (no NIF, no name, zero dates, no link, order 00).
  for (int k = 1; k <= 12; ++k) {
    r.Blanks(69);
    r.Zeros(17);
    r.Blanks(1);
    r.Zeros(2);
    r.Blanks(1);
  }
  for (int k = 1; k <= 2; ++k) r.Zeros(10);
  r.Blanks(36);
  for (int k = 1; k <= 4; ++k) {
    r.Blanks(69);
    r.Zeros(1);
  }
  r.Blanks(24);
  for (int k = 1; k <= 4; ++k) {
    r.Blanks(69);
    r.Code("000000000  ", 11);
  }
  for (int k = 1; k <= 2; ++k) {
    r.Blanks(9);
    r.Zeros(8);
  }
  const std::string asi = c.family.GetText("DECLAASI");
  r.Code(asi == "+" || asi == "1" ? "X " : asi == "2" ? " X" : asi == "3" ? "XX" : "  ", 2);
  if (asi == "+" || asi == "1" || asi == "3") r.PaperOnly("X", {52, 34});
  if (asi == "2" || asi == "3") r.PaperOnly("X", {52, 75});
  r.Blanks(600);
  return r.Close();
}

// Record 15000: base reductions, liquidable bases, minimums.
std::string Bases(const Context& c) {
  const auto& L = c.L;
  ExchangeRecord r("15000", ' ', c.paper);
  // Persons of the protected-estate contributions (not read here: empty).
  for (int k = 1; k <= 2; ++k) {
    r.Code("0", 1);
    r.Blanks(9);
    r.Amount(Decimal());
    r.Amount(Decimal());
  }
  r.Amount(L[165]);
  for (int k = 1; k <= 2; ++k) {
    r.Code("0", 1);
    r.Blanks(20);
    r.Code("0", 1);
    r.Amount(Decimal());
  }
  r.Amount(L[32]);
  for (int k = 1; k <= 2; ++k) {
    r.Code("0", 1);
    r.Amount(Decimal());
    r.Amount(Decimal());
  }
  r.Amount(L[149]);
  for (int s : {28, 29, 30, 148, 31, 165, 169, 149, 33, 150}) r.Amount(L[s]);
  // The general base that is taxed is never negative: slot 34, not 33 - 150.
  r.Amount(L[34]);
  for (int s : {37, 38, 170, 39, 40, 43, 41, 176, 44, 201, 45, 202}) r.Amount(L[s]);
  r.Amount(L[40] + L[41] + L[44] + L[45]);
  r.Amount(L[43] + L[176] + L[201] + L[202]);
  for (int s : {118, 119, 177, 178}) r.Amount(L[s]);
  r.Blanks(600);
  return r.Close();
}

// Record 16000: the tax computation.
std::string Tax(const Context& c) {
  const auto& L = c.L;
  const calc::Liquidation& liq = *c.d.liq;
  ExchangeRecord r("16000", ' ', c.paper);
  // Exempt income that counts for the rate belongs to the general base.
  r.Amount(L[105]);
  r.Amount(Decimal());
  r.Amount(L[24]);
  r.Amount(L[51] + L[53]);
  r.Amount(L[52] + L[54]);
  r.Amount(L[26]);
  r.Amount(L[36]);
  r.Amount(L[51] + L[53] - L[26]);
  r.Amount(L[52] + L[54] - L[36]);
  r.Number(liq.MTIPMEDA * Decimal::FromInt(100), 4);
  r.Number(liq.MTIPMEDB * Decimal::FromInt(100), 4);
  for (int s : {55, 56, 179, 180}) r.Amount(L[s]);
  r.Amount(L[55] - L[179]);
  r.Amount(L[56] - L[180]);
  auto rate = [&](Decimal quota) {
    if (L[39] <= Decimal()) return Decimal();
    return (quota * Decimal::FromInt(100) / L[39]).RoundHalfAwayFromZero(2) * Decimal::FromInt(100);
  };
  r.Number(rate(L[55] - L[179]), 4);
  r.Number(rate(L[56] - L[180]), 4);
  r.Amount(L[51] + L[53] - L[26] + L[55] - L[179]);
  r.Amount(L[52] + L[54] - L[36] + L[56] - L[180]);
  auto split = [&](Decimal x) {
    r.Amount(Half(x));
    r.Amount(x - Half(x));
  };
  split(L[122] + L[124] + L[59] + L[135]);
  r.Amount(L[60]);
  split(L[62]);
  split(L[67] + L[68] + L[115] + L[49]);
  split(L[63] + L[64] + L[158]);
  split(L[116]);
  split(L[117]);
  split(L[72]);
  split(L[48]);
  r.Amount(L[89] + L[90]);
  for (int s : {134, 133, 136, 137}) r.Amount(L[s]);
  // The mark of a lost deduction's late-payment interest is not read here.
  r.Amount(Half(L[76]));
  r.Code("0", 1);
  r.Amount(Half(L[77]));
  r.Amount(L[76] - Half(L[76]));
  r.Amount(L[77] - Half(L[77]));
  r.Amount(L[138]);
  r.Code("0", 1);
  r.Amount(L[139]);
  r.Amount(L[134] + L[136] + L[137] + Half(L[76]) + Half(L[77]));
  r.Amount(L[133] + L[76] - Half(L[76]) + L[77] - Half(L[77]) + L[138] + L[139]);
  r.Blanks(600);
  return r.Close();
}

// Record 17000: payments on account, the differential quota, the result.
std::string Result(const Context& c) {
  const auto& L = c.L;
  ExchangeRecord r("17000", ' ', c.paper);
  r.Amount(L[134] + L[133] + L[136] + L[137] + L[76] + L[77] + L[138] + L[139]);
  for (int s :
       {75, 140, 112, 168, 78, 79, 80, 81, 82, 160, 85, 113, 84, 83, 151, 171, 87, 88, 155, 159}) {
    r.Amount(L[s]);
  }
  // The persons of the family deductions are not listed here: each item is
  // the empty one (no identification, zero dates and amounts).
  auto empty_person = [&](int extra_numbers) {
    r.Blanks(24);
    r.Zeros(16);
    r.Zeros(2);
    r.Zeros(1);
    r.Blanks(9);
    r.Blanks(9 * extra_numbers);
    r.Zeros(1);
    r.Blanks(9);
  };
  empty_person(0);
  r.Amount(Decimal());
  r.Amount(Decimal());
  empty_person(2);
  r.Amount(Decimal());
  r.Amount(Decimal());
  r.Blanks(30);
  r.Zeros(2);
  r.Zeros(16);
  r.Zeros(2);
  r.Zeros(1);
  r.Blanks(27);
  r.Zeros(1);
  r.Blanks(9);
  for (int s : {214, 215, 216, 217}) r.Amount(L[s]);
  r.Amount(L[218]);
  r.Blanks(9);
  r.Amount(L[219]);
  r.Blanks(9);
  r.Amount(L[220]);
  r.Blanks(600);
  return r.Close();
}

// Record 18000: the regional part of the tax, the regularisations and the
// suspension of one spouse's payment against the other's refund. The
// reference of a complementary return (a "DC" item) is not read here: the
// return is written as an ordinary one.
std::string Outcome(const Context& c) {
  const auto& L = c.L;
  ExchangeRecord r("18000", ' ', c.paper);
  if (Trim(c.self.GetText("DECLACEU")).empty() && c.d.liq->MCOMUNIDAD < 18) {
    const Decimal x = L[133] + L[76] - Half(L[76]) + L[77] - Half(L[77]) + L[138] + L[139];
    const Decimal y = Half(L[75] + L[140] + L[142]);
    r.Amount(x);
    r.Amount(y);
    r.Amount(x - y < Decimal() ? Decimal() : x - y);
  } else {
    for (int k = 0; k < 3; ++k) r.Amount(Decimal());
  }
  if (L[143] >= Decimal()) {
    r.Amount(L[143], {29, 61});
    r.Amount(Decimal());
  } else {
    r.Amount(Decimal());
    r.Amount(-L[143], {30, 64});
  }
  r.Amount(L[143].IsZero() ? Decimal() : L[220] - L[143], {31, 64});
  for (int k = 0; k < 4; ++k) r.Amount(Decimal());
  r.Blanks(34);
  if (!c.suspended() || c.d.other_spouse == nullptr) {
    for (int k = 0; k < 4; ++k) r.Amount(Decimal());
    r.Blanks(34);
  } else {
    const Decimal u = c.self.GetNumber("CUOTA");
    const Decimal v = c.d.other_spouse->GetNumber("CUOTA");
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
    const Decimal first = (r2 * Decimal::FromCents(60)).RoundHalfAwayFromZero(2);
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

RenDeclaration DeclarationOf(const calc::FamilyData& family, char digit,
                             const calc::Liquidation& liq) {
  RenDeclaration d;
  d.family = family.RENTANUM();
  d.digit = digit;
  d.header = family.Header();
  d.declarant = family.Declarant(digit - '0');
  if (digit == '1' || digit == '2') d.other_spouse = family.Declarant(digit == '1' ? 2 : 1);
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

std::string RenFileName(int family, char digit) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "100%03d_%c.REN", family, digit);
  return buf;
}

namespace {

// The whole filing file of `decl`, appended to `out`.
void AppendRecords(const RenEnvelope& envelope, const RenDeclaration& decl, const Context& c,
                   std::string& out) {
  out += kEnvelopeOpen;
  out += "<AUX>";
  out.append(kLanguagePos - 1 - out.size(), ' ');
  out += (envelope.language + " ").substr(0, 1);
  out.append(kVersionPos - 1 - out.size(), ' ');
  std::string version = envelope.version.substr(0, 4);
  version.resize(4, ' ');
  out += version;
  out.append(kDeveloperPos - 1 - out.size(), ' ');
  std::string nif = envelope.developer_nif.substr(0, 9);
  nif.resize(9, ' ');
  out += nif;
  out.append(kEnvelopeHeaderLength - 6 - out.size(), ' ');
  out += "</AUX>";

  const auto& page = decl.liq->A_PAGINA;
  out += Identification(c);
  out += Descendants(c);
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
    pages::DwellingAndRent(c, out);
    if (page[18] != 0) pages::Donations(c, out);
  }
  if (page[19] != 0) pages::BusinessIncentives(c, out);
  if (page[20] != 0 && c.lists != nullptr) pages::RegionalDeductions(c, out);
  out += Document(c);
  out += kEnvelopeClose;
  out += "\r\n";
}

// Runs `fn` with the context of `decl`: its element lists and the digits of
// the return.
template <typename Fn>
void WithContext(const RenDeclaration& decl, PaperForm* paper, Fn fn) {
  std::optional<shell::ElementLists> lists;
  std::string who(1, decl.digit);
  if (decl.data != nullptr) {
    lists.emplace(*decl.data, decl.data->MMENUDECLA(), true);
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
      if (page >= 3 && page <= 20 && kRoutines[page] != nullptr) kRoutines[page](c, none);
    }
  });
}

std::string BuildRenFile(const RenEnvelope& envelope, const RenDeclaration& decl) {
  std::string out;
  WithContext(decl, nullptr, [&](const Context& c) { AppendRecords(envelope, decl, c, out); });
  return out;
}

Status WriteRenFile(const fs::path& folder, const std::string& shown_folder,
                    const std::string& name, const std::string& bytes) {
  const Status refused = Status::IOError(platform::Utf8ToCp850("¡ NO SE PUEDE ESCRIBIR EN ") +
                                         shown_folder + " ! Pulse una tecla ...");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) return refused;
  const fs::path target = folder / name;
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
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return refused;
  }
  return Status::Ok();
}

}  // namespace tribolex::print
