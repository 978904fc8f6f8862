/*
 * Prints the listings of menu 4 (options 1, 2, 4, 6, 7 and 8) from LISTA17. Listing::Print builds
 * a Run, whose Print walks the families of the requested number range with ForEachFamily and lets
 * ScanFamily pick the lines of each family. Items go straight to PrintItem or, for the name order,
 * into the AlphaTable, which prints them once the walk is done. Listings 7 and 8 instead compute
 * each finished return again with calc::Liquidate from the family's RENTA17 items. BeforeItem
 * counts lines and starts pages, and the first failure, kept in failure_, stops the walk.
 */
#include "lists/listings.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "base/text.h"
#include "calc/family_data.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "shell/element_lists.h"
#include "shell/family_select.h"
#include "shell/picture.h"

namespace tribolex::lists {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Visu;
using Amount = std::pair<std::string, Decimal>;  // CP850 text, amount

// The records of one family in the order of LISTA17.NDX (header first).
struct Family {
  std::vector<store::Record> records;
  // The header is the first record with DECLANUM 0. It is null when the family has none, so
  // callers test it before using it.
  const store::Record* header() const {
    for (const store::Record& r : records) {
      if (shell::IntField(r, "DECLANUM") == 0) return &r;
    }
    return nullptr;
  }
  // "?" matches none of the status tests, so a family without a header is listed only by listing
  // 6.
  std::string ELEDECLAR() const { return header() ? header()->GetText("ELEDECLAR") : "?"; }
  // records is never empty here, because flush calls fn only for a non-empty family.
  int number() const { return shell::IntField(records.front(), "RENTANUM"); }
  // The declarant records (DECLANUM 1 onwards), in key order.
  std::vector<const store::Record*> declarants() const {
    std::vector<const store::Record*> out;
    for (const store::Record& r : records) {
      if (shell::IntField(r, "DECLANUM") > 0) out.push_back(&r);
    }
    return out;
  }
};

// Calls fn(family) for every family with records numbered from `from` to
// `to`, in number order, until fn returns false.
Status ForEachFamily(store::Area& lista, int from, int to, const std::function<bool(Family&)>& fn) {
  lista.SetOrder(1);
  // Family numbers are read through order 1, and a negative `from` starts at 0.
  lista.Seek(Decimal::FromInt(std::max(from, 0)), true);
  Family family;
  int number = -1;
  // flush hands the gathered family to fn and empties the buffer. An empty buffer means go on.
  auto flush = [&] {
    if (family.records.empty()) return true;
    const bool go_on = fn(family);
    family.records.clear();
    return go_on;
  };
  for (; !lista.Eof(); lista.Skip()) {
    const int n = shell::IntField(lista.Get(), "RENTANUM");
    // The first record numbered above `to` ends the walk, since key order keeps each family's
    // records together.
    if (n > to) break;
    // A new number closes the previous family. When fn asks to stop, the walk ends without reading
    // the rest.
    if (n != number && !flush()) return lista.error();
    number = n;
    family.records.push_back(lista.Get());
  }
  // The last family is passed on only when no read error occurred. The error is cleared from the
  // area but returned.
  const Status read = lista.error();
  lista.ClearError();
  if (read.ok()) flush();
  return read;
}

bool IsFinished(const std::string& eledeclar) {
  return eledeclar == "I" || eledeclar == "S" || eledeclar == "C";
}

// A disk number 1..99 in RENIMPRES (a family archived by an old version).
std::string DiskNumber(const std::string& renimpres) {
  // Blanks are trimmed and the rest must be digits from 1 to 99: "  7 " gives "7", while " 0",
  // "100" and "+ " give "".
  std::string t = renimpres;
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return "";
  const int n = std::stoi(t);
  return n >= 1 && n <= 99 ? std::to_string(n) : "";
}

std::string ClassText(const std::string& tipdeclar) {
  if (tipdeclar == "O") return "ORDIN.";
  if (tipdeclar == "S") return "SIMPL.";
  if (tipdeclar == "C") return "104105";
  return "";
}

// The print state of a return; a return never printed (two blanks) shows
// nothing.
std::string PrintState(const std::string& renimpres) {
  // Any text starting with "+" is printed and "- " is pending. Any other non-blank text is shown
  // after "RENTA_", so "12" gives "RENTA_12".
  if (renimpres.starts_with('+')) return "IMPRESA";
  if (renimpres == "- ") return "PENDIENTE";
  if (renimpres.find_first_not_of(' ') == std::string::npos) return "";
  return "RENTA_" + renimpres;
}

Decimal Sum(const calc::PerDeclarant<Decimal>& a) {
  Decimal total;
  // Each declarant's amount is rounded to two decimals before it is added.
  for (const Decimal& d : a) total += Round2(d);
  return total;
}

// The amounts of a return still to be applied in later years, each only
// when positive, in the order they are printed.
std::vector<Amount> PendingAmounts(const calc::Liquidation& liq, Decimal donation) {
  // Every line is computed first, and only those above zero are kept, in the order listed. In the
  // two pension lines, when E exceeds L[30] the whole Y is shown. Otherwise Y is shown less what
  // L[30] leaves after E, with a floor of zero: E 100, L[30] 300 and Y 250 give 50.
  const auto& L = liq.A_LIQUI;
  const Decimal zero;
  const Decimal P = Sum(liq.A_PLAN8) + Sum(liq.A_PLAN0);
  const Decimal E = Sum(liq.A_PLAN4) + Sum(liq.A_PLAN7);
  const Decimal Y = Sum(liq.A_PLAN) + Sum(liq.A_PLAN1);
  const Decimal M = Sum(liq.A_PLAN9) + Sum(liq.A_PLAN2) + Sum(liq.A_PLAN3);
  const std::vector<Amount> all = {
      {"2013-2014 Pérd.P.Ahorro NO subor./preferen.."_cp850, L[203] - L[147]},
      {"2017      Pérd.P.Ahorro NO subor./preferen.."_cp850, -(L[93] - L[95]) - L[184]},
      {"2013-2014 Pérd.P.Ahorro SI subor./preferen.."_cp850, L[185]},
      {"2017      Pérd.P.Ahorro SI subor./preferen.."_cp850, L[184] - L[192] - L[196]},
      {"2013-2014 Rend.Neg.Aho. NO subor./preferen..", L[205] - L[174]},
      {"2017      Rend.Neg.Aho. NO subor./preferen..", -(L[11] + L[161]) - L[183]},
      {"2013-2014 Rend.Neg.Aho. SI subor./preferen..", L[186]},
      {"2017      Rend.Neg.Aho. SI subor./preferen..", L[183] - L[191] - L[195]},
      {"2013-2014 Pérdidas patrimoniales P.General ."_cp850, L[145]},
      {"2015      Pérdidas patrimoniales P.General ."_cp850, L[146]},
      {"2017      Pérdidas patrimoniales P.General ."_cp850,
       -(L[91] + L[92] + L[182] - L[94]) - L[200]},
      {"2013-2014 Base Liquidable General negativa .", L[209] - L[150]},
      {"2017      Base Liquidable General negativa .", L[33].IsNegative() ? -L[33] : zero},
      {"Patrim. Minusv.: Exceso aportac. 2013/2016 .", P > L[165] ? Round2(P - L[165]) : zero},
      {"Plan Pensiones : Excesos aportac. 2012/2016.", E > L[30] ? E - L[30] : zero},
      {"Plan Pensiones : Exceso aportaciones 2017. .", E > L[30] ? Y : Max(Y - (L[30] - E), zero)},
      {"Plan Pens.Minus: Exceso aporta. 2012/2016. .", M > L[31] ? M - L[31] : zero},
      {"Donativos      : Exceso base deducción 2017."_cp850, donation},
  };
  std::vector<Amount> out;
  for (const Amount& a : all) {
    if (a.second > zero) out.push_back(a);
  }
  return out;
}

// One run: the page frame of every listing and the line printers.
class Run {
 public:
  // Only listings 1, 2, 4 and 6 can go in name order. MLINPAG_ is MLONG less 14 with a floor of 1,
  // so MLONG 66 allows 52 item lines per page.
  Run(shell::Program& p, const ListingRequest& request, AlphaTable& alfab, Visu& visu,
      shell::PagePrinter& page)
      : p_(p),
        run_(p.run()),
        request_(request),
        alfab_(alfab),
        visu_(visu),
        page_(page),
        port_(!visu.to_text_file()),
        alphabetical_(request.MALFAB == "+" && (request.option == 1 || request.option == 2 ||
                                                request.option == 4 || request.option == 6)),
        MLINPAG_(std::max(p.run().MLONG - 14, 1)) {}

  Result<int> Print();

 private:
  // Page break before an item of `lines` lines.
  void BeforeItem(int lines);
  void PageHead();
  void ColumnHeads();
  // One item: printed at once, or kept for the name order.
  void Item(const ListingItem& item);
  void PrintItem(const ListingItem& item);
  void TotalLine();
  void Separator(int width);

  bool ScanFamily(Family& family);
  void Returns(Family& family);   // listings 2 and 4
  void Computed(Family& family);  // listings 7 and 8
  std::vector<store::Record> Elements(int family);

  shell::Program& p_;
  shell::RunState& run_;
  ListingRequest request_;
  AlphaTable& alfab_;
  Visu& visu_;
  shell::PagePrinter& page_;
  bool port_;
  bool alphabetical_;
  int MLINPAG_;
  int MPAGINA_ = 0;
  // MCONTALINEA_ starts at 100, so the first item opens page 1 unless MLINPAG_ is 100 or more.
  int MCONTALINEA_ = 100;
  int items_ = 0;         // lines written for items (a count above 999 widens)
  int count_ = 0;         // what the total line counts
  int wealth_blank_ = 0;  // listing 1: families whose wealth return is started
  Status failure_;
};

void Run::BeforeItem(int lines) {
  // With MLINPAG_ 52 and 51 lines used, a 3-line block starts a new page. In a text file no sheet
  // is ejected and only page 1 gets the heads, though the pages are still counted.
  if (MCONTALINEA_ + lines > MLINPAG_) {
    if (port_ && MPAGINA_ > 0) page_.NewSheet();
    ++MPAGINA_;
    MCONTALINEA_ = 0;
    if (MPAGINA_ == 1 || port_) PageHead();
  }
  MCONTALINEA_ += lines;
  items_ += lines;
}

void Run::PageHead() {
  run_.MLIN = 0;
  visu_.F_VISU(0, 1, 5, "Fecha : " + shell::FormatDate(run_.MFECHA, p_.screen.four_digit_years()));
  if (port_) {
    char number[8];
    // Only the last two digits of the page number fit, so page 105 shows " 5".
    std::snprintf(number, sizeof number, "%2d", MPAGINA_ % 100);
    visu_.F_VISU(0, 0, 60, "Página : "_cp850 + number);
  }
  const std::string title = TextsOf(request_.option).title;
  // On the printer the title is wrapped in the control bytes shown, and the text file gets it
  // plain.
  visu_.F_VISU(0, 2, 13, port_ ? "\x0F\x0E" + title + "\x12\x14" : title);
  ColumnHeads();
}

void Run::ColumnHeads() {
  const std::string renta = "│   R E N T A    │"_cp850;
  // Only the listing options have column heads, and any other option prints none.
  switch (request_.option) {
    case 1:
      visu_.F_VISU(0, 2, 13, std::string("NUMERO  NOMBRE"));
      visu_.F_VISU(0, 0, 56, renta);
      visu_.F_VISU(0, 1, 13, std::string(61, '-'));
      break;
    case 2:
    case 4:
      visu_.F_VISU(0, 1, 13, std::string("DECLARACIONES ORDINARIAS"));
      visu_.F_VISU(0, 2, 13, std::string("NUMERO  DECLAR.   NOMBRE "));
      visu_.F_VISU(0, 1, 13, std::string(53, '-'));
      break;
    case 6:
      visu_.F_VISU(0, 2, 56, renta);
      visu_.F_VISU(0, 1, 13, std::string("DECLAR. NOMBRE"));
      visu_.F_VISU(0, 0, 56, "│CLASE │IMPRESION│"_cp850);
      visu_.F_VISU(0, 1, 13, std::string(61, '-'));
      break;
    case 7:
      visu_.F_VISU(0, 2, 3, std::string("NUMERO  DECLAR. NIF       NOMBRE / Concepto Pendiente"));
      visu_.F_VISU(0, 0, 66, std::string("    IMPORTE"));
      visu_.F_VISU(0, 1, 3, std::string(74, '-'));
      break;
    case 8:
      visu_.F_VISU(0, 2, 3, std::string("NUMERO  DECLAR. NIF       NOMBRE "));
      visu_.F_VISU(0, 0, 67, std::string("CASILA [450]"));
      visu_.F_VISU(0, 1, 3, std::string(76, '-'));
      break;
  }
}

// The separator after a block of listings 7 and 8: a line of "-" below it
// in the text file; on the printer the block's last line is underlined.
void Run::Separator(int width) {
  if (port_) {
    // On the printer the underline is struck over the current line MLIN, so it takes no line of
    // its own.
    page_.Overstrike(run_.MLIN, 3, std::string(width, '_'));
  } else {
    visu_.F_VISU(0, 1, 3, std::string(width, '-'));
  }
}

void Run::Item(const ListingItem& item) {
  if (alphabetical_) {
    // After a failed Append, no more items are stored, and ScanFamily stops the walk.
    if (failure_.ok()) failure_ = alfab_.Append(item);
  } else {
    PrintItem(item);
  }
}

// LISCABDE (1), LISTAUTI (2, 4), LISCABTO (6).
void Run::PrintItem(const ListingItem& item) {
  BeforeItem(1);
  const std::string digit = std::to_string(item.DECLANUM);
  switch (request_.option) {
    case 1: {
      const std::string disk = DiskNumber(item.RENIMPRES);
      visu_.F_VISU(0, 1, 14, Str(item.RENTANUM, 3));
      visu_.F_VISU(0, 0, 21, item.DECLANOM);
      visu_.F_VISU(0, 0, 57, disk.empty() ? "SIN ACABAR" : "DISCO RENTA_" + disk);
      // Listing 1 counts only headers without a disk number. A blank PATIMPRES is counted apart,
      // for the total line.
      if (disk.empty()) ++count_;
      if (item.PATIMPRES == "  ") ++wealth_blank_;
      break;
    }
    case 2:
    case 4:
      visu_.F_VISU(0, 1, 14, Str(item.RENTANUM, 3));
      visu_.F_VISU(0, 0, 23, digit);
      visu_.F_VISU(0, 0, 31, item.DECLANOM);
      ++count_;
      break;
    case 6: {
      const bool header = item.DECLANUM == 0;
      const std::string& status = item.ELEDECLAR0;
      std::string klass, state;
      // Status "0" or blank labels a line only on the header or in name order. "C" labels the
      // header alone, so the declarant lines of a joint family stay blank. "I" and "S" label every
      // line.
      if (status == "0" || status == " ") {
        if (header || alphabetical_) klass = status == "0" ? "SIN ACTIVAR" : "SIN ACABAR";
      } else if (status == "C") {
        if (header) {
          klass = ClassText(item.TIPDECLAR);
          state = PrintState(item.RENIMPRES);
        }
      } else if (status == "I" || status == "S") {
        klass = ClassText(item.TIPDECLAR);
        state = PrintState(item.RENIMPRES);
      }
      visu_.F_VISU(0, 1, 14, Str(item.RENTANUM, 3) + "/" + digit);
      visu_.F_VISU(0, 0, 21, item.DECLANOM);
      visu_.F_VISU(0, 0, 57, klass);
      visu_.F_VISU(0, 0, 64, state);
      break;
    }
  }
}

void Run::TotalLine() {
  switch (request_.option) {
    case 1:
      // The total line of listing 1 appears only when something was counted. It reads "TOTAL
      // INACABADAS", because Print sets MMENSAJE for this listing.
      if (count_ > 0 || wealth_blank_ > 0) {
        visu_.F_VISU(0, 1, 14, Str(count_, 3));
        visu_.F_VISU(0, 0, 21, "TOTAL " + run_.MMENSAJE);
      }
      break;
    case 2:
    case 4:
      visu_.F_VISU(0, 1, 23, Str(count_, 3));
      visu_.F_VISU(0, 0, 31,
                   std::string(request_.option == 2 ? "DECLARACIONES PENDIENTES"
                                                    : "DECLARACIONES IMPRESAS"));
      break;
    case 7:
    case 8:
      visu_.F_VISU(0, 1, 23, Str(count_, 3));
      visu_.F_VISU(0, 0, request_.option == 7 ? 31 : 29, std::string("DECLARACIONES LISTADAS"));
      break;
  }
}

// Listings 2 and 4: the family's returns of class "O", not printed (2) or
// printed (4).
void Run::Returns(Family& family) {
  // header is not null, since ScanFamily tests it before calling.
  const store::Record* header = family.header();
  auto test = [&](const store::Record& r) {
    const bool printed = r.GetText("RENIMPRES").starts_with('+');
    // Listing 2 takes returns not printed and listing 4 printed ones, and only those of TIPDECLAR
    // "O".
    if (printed == (request_.option == 4) && r.GetText("TIPDECLAR") == "O") {
      Item(ItemOf(r, header));
    }
  };
  const std::string status = family.ELEDECLAR();
  // A joint family ("C") is judged by its header and an "I" family by its first declarant. Any
  // other family is judged by each declarant.
  if (status == "C") {
    test(*header);
  } else if (status == "I") {
    const auto declarants = family.declarants();
    if (!declarants.empty()) test(*declarants.front());
  } else {
    for (const store::Record* r : family.declarants()) test(*r);
  }
}

std::vector<store::Record> Run::Elements(int family) {
  store::Area& renta = p_.areas.Select(shell::kSlotRenta);
  const int order = renta.order();
  // RENTA17 is read in kOrderRenta to seek the family's key, and its order is restored afterwards.
  // The LISTA17 slot is made current again for the caller.
  renta.SetOrder(shell::kOrderRenta);
  std::vector<store::Record> out;
  const Decimal number = Decimal::FromInt(family);
  for (renta.Seek(calc::FamilyKey(family));
       !renta.Eof() && renta.Get().GetNumber("RENTANUM") == number; renta.Skip()) {
    out.push_back(renta.Get());
  }
  // A read error is kept only when no earlier failure is held.
  if (failure_.ok()) failure_ = renta.error();
  renta.ClearError();
  renta.SetOrder(order);
  p_.areas.Select(shell::kSlotLista);
  return out;
}

// Listings 7 (F_LISTAPAR) and 8 (F_LISTASOL): each return of the family
// computed again.
void Run::Computed(Family& family) {
  // header is not null, since ScanFamily tests it before calling Computed.
  const store::Record& header = *family.header();
  // The list holds the declarant digits. Declarants 1 and 3 give list "13" and menuval "13".
  // Declarants 1, 2 and 3 give list "0123" and menuval "123", so "0" is only in the list when a
  // second declarant exists.
  std::string list = "1";
  for (const store::Record* r : family.declarants()) {
    if (shell::IntField(*r, "DECLANUM") == 2) list = "012";
  }
  for (const store::Record* r : family.declarants()) {
    const int d = shell::IntField(*r, "DECLANUM");
    if (d > 2) list += static_cast<char>('0' + d);
  }
  const std::string menuval = list.starts_with('0') ? list.substr(1) : list;
  run_.MMENUVAL = menuval;
  run_.MDECLAEXT = header.GetText("DECLAEXT");
  // One FamilyData serves every Liquidate call below. Each call overwrites the program's shared
  // liquidation, which is read right after it.
  const calc::FamilyData data(family.records, Elements(family.number()));
  calc::Liquidation& liq = p_.liquidation;
  const bool joint = family.ELEDECLAR() == "C";
  const bool file = !port_;

  if (request_.option == 7) {
    auto block = [&](const store::Record& r, const calc::ReturnScope& scope,
                     const std::string& menuvis) {
      run_.MDECLAR = scope.MDECLAR;
      calc::Liquidate(scope, data, liq);
      shell::ElementLists lists(data, list);
      lists.F_VISULIN(menuvis, "OD", 1, "OD");
      // The donation line is the lesser of A_LIQUI[70] and buffer value E(3,25) of the element
      // lists.
      const Decimal donation = Min(liq.A_LIQUI[70], lists.buffers().E(3, 25));
      const std::vector<Amount> amounts = PendingAmounts(liq, donation);
      // A return with no positive amount prints nothing and is not counted.
      if (amounts.empty()) return;
      // The block reserves its name line, one line per amount and, in a text file, the separator
      // line, so BeforeItem never splits it across pages.
      BeforeItem(1 + static_cast<int>(amounts.size()) + (file ? 1 : 0));
      visu_.F_VISU(0, 1, 4, Str(family.number(), 3));
      if (scope.joint()) {
        visu_.F_VISU(0, 0, 10, std::string("CONJUNTA"));
      } else {
        visu_.F_VISU(0, 0, 13, scope.MDECLAR);
      }
      visu_.F_VISU(0, 0, 21, r.GetText("DECLANOM"));
      for (const Amount& a : amounts) {
        visu_.F_VISU(0, 1, 21, a.first);
        visu_.F_VISU(0, 0, 66, a.second);
      }
      Separator(74);
      ++count_;
    };
    // A joint family gives one block for the header with the whole list, and otherwise each
    // declarant is computed on its own digit.
    if (joint) {
      block(header, calc::ReturnScope::Joint(menuval), list);
    } else {
      for (const store::Record* r : family.declarants()) {
        const char d = static_cast<char>('0' + shell::IntField(*r, "DECLANUM"));
        block(*r, calc::ReturnScope::Individual(menuval, d), std::string(1, d));
      }
    }
    return;
  }

  auto line = [&](const store::Record& r, const std::string& digit, bool with_amount) {
    visu_.F_VISU(0, 1, 4, Str(family.number(), 3));
    if (digit == "0") {
      visu_.F_VISU(0, 0, 10, std::string("CONJUNTA"));
    } else {
      visu_.F_VISU(0, 0, 13, digit);
    }
    visu_.F_VISU(0, 0, 18, r.GetText("DECLADNI"));
    visu_.F_VISU(0, 0, 29, r.GetText("DECLANOM"));
    if (with_amount) {
      // Only lines that carry the amount A_LIQUI[33] less A_LIQUI[150] are counted.
      visu_.F_VISU(0, 0, 68, liq.A_LIQUI[33] - liq.A_LIQUI[150]);
      ++count_;
    }
  };
  const auto declarants = family.declarants();
  // A joint family with two declarants needs 3 lines, or 4 in a text file with the separator. A
  // family that is neither joint nor has declarants prints nothing.
  const int lines = (joint ? 1 : 0) + static_cast<int>(declarants.size());
  if (lines == 0) return;
  BeforeItem(lines + (file ? 1 : 0));
  if (joint) {
    run_.MDECLAR = "0";
    calc::Liquidate(calc::ReturnScope::Joint(menuval), data, liq);
    line(header, "0", true);
    for (const store::Record* r : declarants) {
      line(*r, std::to_string(shell::IntField(*r, "DECLANUM")), false);
    }
  } else {
    for (const store::Record* r : declarants) {
      const char d = static_cast<char>('0' + shell::IntField(*r, "DECLANUM"));
      run_.MDECLAR = std::string(1, d);
      calc::Liquidate(calc::ReturnScope::Individual(menuval, d), data, liq);
      line(*r, run_.MDECLAR, true);
    }
  }
  Separator(76);
}

bool Run::ScanFamily(Family& family) {
  const store::Record* header = family.header();
  switch (request_.option) {
    case 1:
      // Listing 1 takes families whose header status is blank.
      if (header != nullptr && family.ELEDECLAR() == " ") Item(ItemOf(*header, header));
      break;
    case 2:
    case 4:
      if (header != nullptr && IsFinished(family.ELEDECLAR())) Returns(family);
      break;
    case 6: {
      const std::string status = family.ELEDECLAR();
      for (const store::Record& r : family.records) {
        // For "I" and "S" families the header is skipped and only the declarants are listed, while
        // every other family lists its header too.
        if (&r == header && (status == "I" || status == "S")) continue;
        Item(ItemOf(r, header));
      }
      break;
    }
    case 7:
    case 8:
      if (header != nullptr && IsFinished(family.ELEDECLAR())) Computed(family);
      break;
  }
  // Returning false stops ForEachFamily after the first failure.
  return failure_.ok();
}

Result<int> Run::Print() {
  // MMENSAJE is restored on failure and cleared on success, after the total line has used it.
  const std::string mensaje = run_.MMENSAJE;
  if (request_.option == 1) run_.MMENSAJE = "INACABADAS";
  run_.MOPCION = "3";
  store::Area& lista = p_.areas.Select(shell::kSlotLista);
  Status read = ForEachFamily(lista, request_.MCLIENINI, request_.MCLIENFIN,
                              [this](Family& f) { return ScanFamily(f); });
  // A failure stored during the walk takes the place of a successful read.
  if (read.ok()) read = failure_;
  if (read.ok() && alphabetical_) {
    // In name order nothing is printed until the walk ends, and then every stored item is printed
    // through PrintItem.
    read = alfab_.ForEachByName([this](const ListingItem& item) { PrintItem(item); });
  }
  p_.areas.Select(shell::kSlotLista);
  if (!read.ok()) {
    run_.MMENSAJE = mensaje;
    return read;
  }
  // The result is the number of item lines, and 0 means nothing was printed and no total is
  // written.
  if (items_ > 0) TotalLine();
  run_.MMENSAJE = "";
  return items_;
}

}  // namespace

bool IsListing(int option) {
  // Options 3 and 5 have no listing.
  return option == 1 || option == 2 || option == 4 || option == 6 || option == 7 || option == 8;
}

ListingTexts TextsOf(int option) {
  // Listings 7 and 8 share the first message and differ in the second.
  const std::string finished = "¡ NO HAY RENTAS ACABADAS ! "_cp850;
  switch (option) {
    case 1:
      return {" 4.1.- LISTADO DE DECLARACIONES INACABADAS ", "LISPENDI.TXT",
              "¡ NO HAY INACABADAS !"_cp850, "¡ NO HAY INACABADAS !"_cp850};
    case 2:
      return {" 4.2.- LISTADO DE RENTAS PENDIENTES DE IMPRIMIR ", "LISPENDI.TXT",
              "¡ NO HAY RENTAS PENDIENTES ! "_cp850, "¡ NO HAY RENTAS PENDIENTES ! "_cp850};
    case 4:
      return {" 4.4.- LISTADO DE RENTAS IMPRESAS ", "LISIMPRE.TXT",
              "¡ NO HAY RENTAS IMPRESAS ! "_cp850, "¡ NO HAY RENTAS IMPRESAS ! "_cp850};
    case 6:
      return {" 4.6.- LISTADO TOTAL DE DECLARANTES ", "LISTOTAL.TXT",
              "¡ NO HAY DECLARANTES ! "_cp850, "¡ NO HAY DECLARANTES ! "_cp850};
    case 7:
      return {" 4.7.- LISTADO DE PARTIDAS PENDIENTES DE APLICAR ", "PARTI17.TXT", finished,
              "¡ NO HAY PARTIDAS PENDIENTES DE APLICAR ! "_cp850};
    case 8:
      return {" 4.8.- LISTADO PARA SOLICITUD DE DATOS 2018 ", "DATOS18.TXT", finished,
              "¡ NO HAY RENTAS PARA SOLICITAR DATOS ! "_cp850};
  }
  // Any other option gets empty texts.
  return {};
}

Listing::Listing(shell::Program& p, const ListingRequest& request, AlphaTable& alfab)
    : p_(p), request_(request), alfab_(alfab) {}

bool Listing::AnyInRange() {
  bool any = false;
  // The walk stops at the first family that qualifies, and a read error simply leaves `any` false.
  // Options 2, 4, 7 and 8 only ask for a finished family with a header, without testing TIPDECLAR
  // or RENIMPRES.
  store::Area& lista = p_.areas.Select(shell::kSlotLista);
  (void)ForEachFamily(lista, request_.MCLIENINI, request_.MCLIENFIN, [&](Family& f) {
    const std::string status = f.ELEDECLAR();
    switch (request_.option) {
      case 1:
        any = f.header() != nullptr && status == " ";
        break;
      case 6:
        any = true;
        break;
      default:
        any = f.header() != nullptr && IsFinished(status);
    }
    return !any;
  });
  return any;
}

Result<int> Listing::Print(shell::PagePrinter& page) {
  shell::NoLabels labels;
  Visu visu(p_.screen, labels, &page);
  // Each Print uses a fresh Run, so page, line and total counters start at zero.
  Run run(p_, request_, alfab_, visu, page);
  return run.Print();
}

}  // namespace tribolex::lists
