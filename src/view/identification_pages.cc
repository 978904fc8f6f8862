// Pages 1, 3 and 4: identification, employment and movable capital, real
// estate.
#include <algorithm>

#include "shell/picture.h"
#include "view/pages.h"

namespace tribolex::view {
namespace {

using namespace tribolex::decimal_literals;

std::string DateText(PageContext& c, const store::Record& r, const char* field) {
  const Date d = r.GetDate(field);
  // An empty date gives empty text. Any other date is formatted with four- or two-digit years, as
  // the screen setting says.
  return d.IsEmpty() ? std::string() : shell::FormatDate(d, c.p.screen.four_digit_years());
}

std::string Trimmed(std::string text) {
  // Trailing blanks are dropped; a text that is all blanks becomes empty.
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// A child or other relative is recorded: fields named prefix + suffix.
bool RelativePresent(const store::Record* r, const std::string& prefix) {
  // A null record never counts. Otherwise the relative is present when its name and identifier
  // together hold a character that is not blank.
  return r != nullptr && Trimmed(r->GetText(prefix + "NOM") + r->GetText(prefix + "DNI")) != "";
}

// The record whose children and other relatives the pages show: the
// family's first record for the couple and its two declarants, else the
// declarant's own.
const store::Record* KinRecord(const calc::FamilyData& family, char declarant) {
  // The declarant character is read as a digit. For example, '0', '1' and '2' give 0 to 2 and take
  // the header, while '3' gives Declarant(3).
  const int shown = declarant - '0';
  return shown <= 2 ? family.Header() : family.Declarant(shown);
}

// A child or other relative: fields named prefix + n + suffix.
void Relative(PageContext& c, const store::Record* r, const std::string& prefix) {
  auto get = [&](const char* suffix) { return r ? r->GetText(prefix + suffix) : std::string(); };
  // An absent relative still writes one blank line, so each relative slot keeps a fixed line.
  if (!RelativePresent(r, prefix)) {
    c.Line();
    return;
  }
  c.Line(2, get("DNI") + " " + get("NOM"));
  // The date is built from the field named prefix + "NAC"; the other pieces are separated by fixed
  // runs of blanks.
  c.Also(49, get("FAM") + "   " + DateText(c, *r, (prefix + "NAC").c_str()) + "   " + get("DIS") +
                 "     " + get("CON"));
}

// S(f): value field f summed over the employment list.
Decimal S(const shell::ElementBuffers& b, int f) {
  return b.E(1, f) + b.E(2, f) + b.E(3, f) + b.E(6, f);
}

}  // namespace

bool HasDescendantsOrAscendants(const calc::FamilyData& family, char declarant) {
  const store::Record* kin = KinRecord(family, declarant);
  // These are the same four HIJO and three OTRO slots that VISURO1 lists, so the result tells
  // whether that list has anyone in it.
  for (int n = 1; n <= 4; ++n) {
    if (RelativePresent(kin, "HIJO" + std::to_string(n))) return true;
  }
  for (int n = 1; n <= 3; ++n) {
    if (RelativePresent(kin, "OTRO" + std::to_string(n))) return true;
  }
  return false;
}

void VISURO1(PageContext& c) {
  const store::Record* header = c.family.Header();
  const int shown = c.MDECLAR[0] - '0';
  // Digit 0 uses the header as the declarant's own record.
  const store::Record* own = shown == 0 ? header : c.family.Declarant(shown);
  const store::Record* kin = KinRecord(c.family, c.MDECLAR[0]);
  auto text = [](const store::Record* r, const char* f) {
    return r ? r->GetText(f) : std::string();
  };

  c.Line(16, std::string("ORDINARIA"));
  const std::string status = text(header, "ELEDECLAR");
  c.Also(26, std::string(status == "I"   ? "INDIVIDUAL"
                         : status == "S" ? "SEPARADA"
                         : status == "C" ? "CONJUNTA"
                                         : ""));
  // The tax period: the declarant's own when he has one, else the family's.
  const store::Record* period = own != nullptr && !own->GetDate("PERIODO").IsEmpty() ? own : header;
  if (period != nullptr && !period->GetDate("PERIODO").IsEmpty()) {
    const Date end = period->GetDate("PERIODO");
    const int days = static_cast<int>(period->GetNumber("DIAS").IntegerPart());
    // The start is the end less DIAS plus one, counting both ends. For example, an end with day
    // number N and DIAS of 365 gives a start of N − 364.
    const Date start = Date::FromDayNumber(end.DayNumber() - days + 1);
    c.Also(55, shell::FormatDate(start, c.p.screen.four_digit_years()));
    c.Also(67, DateText(c, *period, "PERIODO"));
  }
  const std::string regime = text(header, "REGIMMAT");
  // The marriage regime is shown only for declarants 0 to 2; higher declarants get an empty field.
  c.Line(55, std::string(shown > 2       ? ""
                         : regime == "S" ? "SEPARACION"
                         : regime == "G" ? "GANANCIALES"
                         : regime == "O" ? "OTROS"
                                         : ""));
  if (own != nullptr) {
    c.Line(13, text(own, "DECLADNI") + " " + text(own, "DECLANOM") + " " +
                   DateText(c, *own, "DECLANAC"));
    c.Also(77, text(own, "DECLADIS"));
  } else {
    c.Line();
  }
  // The street name is cut to 29 characters.
  c.Line(13, text(header, "CODIGVIA") + " " + text(header, "NOMBRVIA").substr(0, 29) + " " +
                 text(header, "NUMERVIA") + " " + text(header, "ESCALVIA") + " " +
                 text(header, "PISOVIA") + " " + text(header, "PUERTVIA"));
  c.Line(13,
         text(header, "CODIGPOS") + "  " + text(header, "MUNIC") + "  " + text(header, "PROVI"));
  c.Also(77, text(header, "DECLAASI"));

  // Dwellings: the family's for the couple, else the declarant's own.
  const std::string who = shown <= 2 ? "012" : c.MDECLAR;
  // Only the first sheet of the "B " list with filter "2" is shown, six positions a sheet.
  c.lists.F_IMPRLIN(who, "B ", 6, "2", 1);
  const shell::ElementBuffers& b = c.lists.buffers();
  for (int k = 1; k <= 3; ++k) {
    // When position 1 is empty, the line shows "INDEFI" with use "4". Positions 2 and 3 are
    // written whatever their regime.
    if (k == 1 && b.A_REGIM[1] == "  ") {
      c.Line(17, std::string("INDEFI"));
      c.Also(30, std::string("4"));
      continue;
    }
    c.Line(17, b.A_DECLA[k]);
    c.Also(30, Digit(b.E(k, 6)));
    if (b.E(k, 4) > 0_d) c.Also(38, Fixed(b.E(k, 4), 6, 2));
    c.Also(52, Digit(b.E(k, 7)));
    c.Also(59, b.Text(k, 3, 20));
  }
  if (own != nullptr && Trimmed(text(own, "CONYUNOM")) != "") {
    c.Line(13, text(own, "CONYUDNI") + " " + text(own, "CONYUNOM") + " " +
                   DateText(c, *own, "CONYUNAC"));
    c.Also(77, text(own, "CONYUDIS"));
  } else {
    c.Line();
  }
  c.Line();
  for (int n = 1; n <= 4; ++n) Relative(c, kin, "HIJO" + std::to_string(n));
  c.Line();
  for (int n = 1; n <= 3; ++n) Relative(c, kin, "OTRO" + std::to_string(n));
  // Trimming drops the blanks left when no representative is recorded.
  c.Line(13, Trimmed(text(header, "REPRESDNI") + " " + text(header, "REPRESNOM")));
  if (c.Wait()) return;
}

namespace {

// Movable capital of section "C1" summed (list size 1), 18 lines.
bool F_VISMOBIL(PageContext& c) {
  c.Line();
  c.lists.F_VISULIN(c.MMENUVIS, "C1", 1, "C1");
  const shell::ElementBuffers& b = c.lists.buffers();
  // Every value is read from position 3.
  auto E = [&b](int f) { return b.E(3, f); };
  // Each of these lines pairs field n at column 51 with field n + 7 at column 67.
  for (int n : {1, 3, 2, 4, 5, 6}) {
    c.Line(51, E(n));
    c.Also(67, E(n + 7));
  }
  c.Line(24, E(16));
  c.Also(36, E(17));
  c.Line(51, E(7));
  c.Also(67, E(14));
  c.Line(51, E(18));
  c.Also(67, E(19));
  c.Line(51, E(20));
  c.Also(67, E(21));
  Decimal sum = E(18) + E(20);
  for (int n = 1; n <= 7; ++n) sum += E(n);
  c.Line(51, sum);
  c.Also(67, c.L(10));
  c.Line();
  c.Line(67, E(23));
  c.Line(67, c.L(10) - E(23));
  c.Line(67, E(15));
  c.Line(67, c.L(11));
  if (c.on_screen()) {
    c.Skip(1);
  } else {
    c.Line();
  }
  // The block adds up to 18 lines: one blank, eleven lines of fields, the totals line, one blank,
  // four result lines and the closing line.
  return !c.Wait();
}

// Movable capital of section "C2" summed, 12 lines.
bool MobilGeneral(PageContext& c) {
  c.Line();
  c.lists.F_VISULIN(c.MMENUVIS, "C2", 1, "C2");
  const shell::ElementBuffers& b = c.lists.buffers();
  auto E = [&b](int f) { return b.E(3, f); };
  Decimal sum;
  for (int n = 1; n <= 5; ++n) {
    c.Line(51, E(n));
    c.Also(67, E(n + 7));
    sum += E(n);
  }
  c.Line(51, sum);
  c.Also(67, c.L(12));
  c.Line();
  c.Line(67, E(23));
  c.Line(67, c.L(12) - E(23));
  c.Line(67, E(15));
  c.Line(67, c.L(13));
  return !c.Wait();
}

}  // namespace

void VISURO2(PageContext& c) {
  const bool first = c.MPAGACTU == 1;
  if (c.liq.A_APARTADO[1] > 0 && first) {
    c.lists.F_VISULIN(c.MMENUVIS, "A ", 4, "A ");
    const shell::ElementBuffers& b = c.lists.buffers();
    const Decimal income = c.L(1) + c.L(2) + c.L(3) + c.L(167) + c.L(166) - c.L(4);
    c.Line();
    c.Line();
    c.Line(67, c.L(1));
    c.Line();
    c.Line(27, S(b, 1));
    c.Also(39, S(b, 3));
    c.Also(51, S(b, 14));
    c.Also(67, c.L(2));
    c.Slots(67, {3, 167, 166, 4});
    c.Line(67, income);
    c.Line();
    c.Line(67, S(b, 10));
    c.Line(67, S(b, 11));
    // The shown amounts are capped at 500 and 300.
    c.Line(67, std::min(S(b, 12), 500_d));
    c.Line(67, std::min(S(b, 13), 300_d));
    c.Line(67, c.L(5));
    c.Line(67, income - c.L(5));
    if (c.Wait()) return;
    c.Repeat(67, income - c.L(5));
    c.Slots(67, {153, 156, 47});
    c.Line(67, c.L(6) + c.L(7));
    c.Line();
    c.Slots(67, {7, 6});
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(25);
  }
  const bool c1 = c.liq.A_APARTADO[3] > 0, c2 = c.liq.A_APARTADO[13] > 0;
  // Movable capital shows only on the first sheet. When neither section is set, nothing is written
  // after the first block.
  if (!first || (!c1 && !c2)) return;
  c.Line();
  if (c1) {
    if (!F_VISMOBIL(c)) return;
  } else {
    c.Skip(18);
  }
  if (c2) MobilGeneral(c);
}

namespace {

// The use code of a rented property: "1" a holiday let, else by its use.
std::string UseCode(const shell::ElementBuffers& b, int p) {
  // A positive field 9 gives "1" whatever the use. Otherwise use 1 or 4 maps to "4", 2 or 5 to
  // "2", 3 to "5" and 8 to "6", and any other use gives "".
  if (b.E(p, 9) > 0_d) return "1";
  const Decimal use = b.E(p, 5);
  if (use == 1_d || use == 4_d) return "4";
  if (use == 2_d || use == 5_d) return "2";
  if (use == 3_d) return "5";
  if (use == 8_d) return "6";
  return "";
}

// 20 characters of a property's text: from position 3, or 1 for a summary.
std::string Place(const shell::ElementBuffers& b, int p) {
  // A summary element, with regime "00", takes its text from character 1.
  return b.A_REGIM[p] == "00" ? b.Text(p, 1, 20) : b.Text(p, 3, 20);
}

std::string Ordinal(int n) { return Fixed(Decimal::FromInt(n), 3, 0); }

// Unlike the gains pages, only two blanks mean empty here, so a "00" summary element is shown.
bool Filled(const shell::ElementBuffers& b, int p) { return b.A_REGIM[p] != "  "; }

// One rented property of the sheet (23 lines); false when End was pressed.
bool RentedProperty(PageContext& c, int p) {
  const shell::ElementBuffers& b = c.lists.buffers();
  // An empty position skips all 23 lines of the block, so the second property keeps its place.
  if (!Filled(b, p)) {
    c.Skip(23);
    return true;
  }
  auto E = [&b, p](int f) { return b.E(p, f); };
  auto positive = [](Decimal v) { return v > 0_d ? v : Decimal(); };
  c.Line(15, b.Text(p, 23, 37));
  c.Line();
  c.Line(3, Ordinal((c.MPAGACTU - 1) * 3 + p));
  c.Also(8, b.A_DECLA[p]);
  if (E(4) > 0_d) c.Also(16, Fixed(E(4), 6, 2));
  if (E(23) > 0_d) c.Also(22, Fixed(E(23), 6, 2));
  c.Also(31, Digit(positive(E(21))));
  c.Also(37, UseCode(b, p));
  c.Also(42, Digit(positive(E(7))));
  c.Also(47, Place(b, p));
  c.Line(67, E(1));
  // Uses 2, 3 and 5 also show field 20 and field 3 on the amount line.
  if (E(5) == 2_d || E(5) == 3_d || E(5) == 5_d) {
    c.Also(23, Fixed(E(20), 6, 2));
    c.Also(40, Fixed(E(3), 3, 0));
  }
  if (c.Wait()) return false;
  c.Line(50, E(8));
  c.Also(67, E(9));
  c.Line(67, E(22));
  c.Line(67, E(12));
  c.Line(51, E(11));
  for (int f = 24; f <= 29; ++f) c.Line(67, E(f));
  // Field 22 plus field 12 is capped at field 9. For example, field 9 at 1000 and the sum at 1500
  // give m = 1000, so net is 0 less field 13.
  const Decimal m = std::min(E(9), E(22) + E(12));
  const Decimal net = E(9) - m - E(13);
  c.Line(67, m + E(13));
  c.Line(67, net);
  c.Line(67, E(16));
  c.Line(67, E(18));
  c.Line(67, net - E(16) - E(18));
  c.Line(50, E(14));
  c.Also(67, E(15));
  c.Line(67, E(19));
  c.Line(67, E(1) + E(19));
  c.Line();
  return !c.Wait();
}

// The three properties of a sub-list of the sheet, one per line.
void OtherProperties(PageContext& c, const char* filter) {
  c.lists.F_IMPRLIN(c.MMENUVIS, "B ", 3, filter, c.MPAGACTU);
  const shell::ElementBuffers& b = c.lists.buffers();
  // Filter "4" picks the layout with the cadastre column.
  const bool used = std::string(filter) == "4";
  c.Line();
  c.Line();
  for (int p = 1; p <= 3; ++p) {
    c.Line();
    if (!Filled(b, p)) continue;
    auto E = [&b, p](int f) { return b.E(p, f); };
    c.Also(3, Ordinal((c.MPAGACTU - 1) * 5 + p));
    c.Also(8, b.A_DECLA[p]);
    if (E(4) > 0_d) c.Also(16, Fixed(E(4), 6, 2));
    if (used) {
      if (E(7) > 0_d) c.Also(24, Digit(E(7)));
      if (E(21) > 0_d) c.Also(30, Digit(E(21)));
      c.Also(35, Place(b, p));
      // Characters 61 to 70 hold the cadastre text. When present, 12 characters from 23 follow it
      // at column 66; otherwise 20 characters from 23 take column 56.
      const std::string cadastre = Trimmed(b.Text(p, 61, 10));
      if (!cadastre.empty()) {
        c.Also(56, cadastre);
        c.Also(66, b.Text(p, 23, 12));
      } else {
        c.Also(56, b.Text(p, 23, 20));
      }
    } else {
      if (E(23) > 0_d) c.Also(22, Fixed(E(23), 6, 2));
      if (E(7) > 0_d) c.Also(30, Digit(E(7)));
      if (E(21) > 0_d) c.Also(36, Digit(E(21)));
      c.Also(41, Place(b, p));
      c.Also(62, b.Text(p, 23, 17));
    }
  }
  // The block is always 6 lines: two blank, one per position and a closing blank.
  c.Line();
}

}  // namespace

void VISURO3(PageContext& c) {
  const std::string& who = c.MMENUVIS;
  // The rented list, filter "1", holds two a sheet, and its count bounds the sheets that show it.
  const int rented = c.lists.F_CONTAELE(who, "B ", 2, "1");
  c.MPAGCOMP = std::max({c.MPAGCOMP, rented, c.lists.F_CONTAELE(who, "B ", 3, "4"),
                         c.lists.F_CONTAELE(who, "B ", 3, "3")});
  if (c.liq.A_APARTADO[2] > 0 && c.MPAGACTU <= rented) {
    c.Line();
    c.lists.F_IMPRLIN(who, "B ", 2, "1", c.MPAGACTU);
    for (int p = 1; p <= 2; ++p) {
      if (!RentedProperty(c, p)) return;
    }
    c.Slots(67, {101, 103});
    c.Line(67, c.L(101) + c.L(103));
    c.Line();
    if (c.Wait()) return;
  } else {
    // Skipping the 51 lines of the rented block keeps the other property lists in their place.
    c.Skip(51);
  }
  // Both lists run on every sheet, and F_IMPRLIN picks sheet MPAGACTU of each.
  OtherProperties(c, "4");
  OtherProperties(c, "3");
  if (c.Wait()) return;
}

}  // namespace tribolex::view
