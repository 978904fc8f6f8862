/*
 * Lists every element of the family in work, grouped by declarant, for the comparative report.
 * ENTELEME walks RENTA17 in its key order from the family's key. For each new declarant it looks
 * up the name in the families table and hands the heading and element lines to Listing. Listing
 * writes through F_VISU and, when printing directly, counts lines and starts a new sheet that
 * repeats the date, the page number, the family heading and the current declarant heading. The
 * table's previous order is restored and the families area is selected again at the end.
 */
#include "finish/enteleme.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "calc/family_loader.h"
#include "calc/wealth_keys.h"
#include "platform/cp850.h"
#include "shell/declarant_select.h"
#include "shell/family_select.h"
#include "shell/picture.h"

namespace tribolex::finish {
namespace {

using platform::cp850_literals::operator""_cp850;

struct CodePair {
  const char* stored;
  const char* form;
};

// Single-letter codes are stored padded with a space so they match the output of Pad;
// FormSectionCode uses the first pair whose stored code matches.
constexpr CodePair kSectionCodes[] = {
    {"B ", "D "}, {"C ", "B "}, {"D1", "E1"}, {"D2", "E2"}, {"D4", "E4"},
    {"D5", "E5"}, {"D6", "E6"}, {"E1", "C "}, {"E2", "F1"}, {"E3", "F2"},
    {"E4", "F3"}, {"E5", "F4"}, {"F1", "G1"}, {"F2", "G2"}, {"F4", "G4"},
    {"F5", "G5"}, {"J1", "I1"}, {"J2", "I2"}, {"J3", "I3"},
};

// Cuts or fills with spaces to exactly `width`: "C" becomes "C " and "D12" becomes "D1".
std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Writes the lines through F_VISU and keeps the printed page count.
class Listing {
 public:
  Listing(shell::Program& p, shell::Visu& visu, shell::PagePrinter* page)
      : p_(p), visu_(visu), page_(page) {
    family_heading_ = "Familia : " + Str(p.run().MNUMERO, 10) + " " + p.run().MNOMBRE;
  }

  void Line(const std::string& text, int column = 1) {
    // Lines are counted only when printing directly. With MMEMPAGINA 66, the line counted 57th
    // first starts a new sheet.
    if (direct() && ++lines_ > p_.settings().MMEMPAGINA - 10) NewPage();
    visu_.F_VISU(0, 1, column, text);
  }

  void Declarant(const std::string& line) {
    declarant_ = line;
    DeclarantHeading();
  }

 private:
  // Only a given page printer with output going neither to the screen nor to a text file counts as
  // direct printing; in every other case pages are never ejected here.
  bool direct() const { return page_ != nullptr && !visu_.on_screen() && !visu_.to_text_file(); }

  void DeclarantHeading() {
    Line(std::string(79, '-'), 0);
    Line(declarant_);
    Line("*NUM*RENTA*PATRI*DESCRIPCION", 0);
    visu_.F_VISU(0, 0, 78, std::string("*"));
  }

  void NewPage() {
    page_->NewSheet();
    p_.run().MLIN = -1;  // the date on the new sheet's first row
    lines_ = 0;
    ++sheet_;
    visu_.F_VISU(0, 1, 1, "Fecha : " + shell::FormatDate(p_.run().MFECHA, true));
    visu_.F_VISU(0, 0, 65, "Página : "_cp850 + Str(sheet_, 2));
    visu_.F_VISU(0, 1, 1, family_heading_);
    // The two rows are the date and the family heading; the declarant heading below adds three
    // more through Line.
    lines_ = 2;
    // declarant_ is empty only before the first declarant, so a break inside the first group still
    // repeats its heading.
    if (!declarant_.empty()) DeclarantHeading();
  }

  shell::Program& p_;
  shell::Visu& visu_;
  shell::PagePrinter* page_;
  std::string family_heading_;
  std::string declarant_;
  int lines_ = 0;
  // Listing writes no date heading on the first sheet, so the first sheet NewPage starts is
  // numbered 2.
  int sheet_ = 1;
};

}  // namespace

// A linear scan over kSectionCodes: "E1" gives "C ", while "X" is not in the table and comes back
// as "X ".
std::string FormSectionCode(std::string_view apartado) {
  const std::string code = Pad(std::string(apartado.substr(0, 2)), 2);
  for (const CodePair& c : kSectionCodes) {
    if (code == c.stored) return c.form;
  }
  return code;
}

void ENTELEME(shell::Program& p, shell::Visu& visu, shell::PagePrinter* page) {
  shell::RunState& run = p.run();
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  lista.GoTo(run.MREGISLIS);
  const store::Record header = lista.Get();
  store::Area& renta = p.areas.Select(shell::kSlotRenta);
  // The caller's order is kept and put back after the loop.
  const int order = renta.order();
  renta.SetOrder(shell::kOrderRenta);

  Listing listing(p, visu, page);
  const Decimal family = Decimal::FromInt(run.MNUMERO);
  int declarant = -1;
  // The loop ends at the first record of another family or at the end of the table.
  for (renta.Seek(calc::FamilyKey(run.MNUMERO));
       !renta.Eof() && renta.Get().GetNumber("RENTANUM") == family; renta.Skip()) {
    const store::Record& element = renta.Get();
    const std::string apartado = Pad(element.GetText("APARTADO"), 2);
    if (apartado == "FA" || apartado == "FB") continue;
    const int d = shell::IntField(element, "DECLANUM");
    if (d != declarant) {
      declarant = d;
      const char digit = static_cast<char>('0' + d);
      std::string name = run.MNOMBRE;
      // For declarant 0 the condition fails at once, so the family name MNOMBRE is kept. Otherwise
      // the search walks from the header through the family's records until DECLANUM matches.
      for (lista.GoTo(run.MREGISLIS);
           d != 0 && !lista.Eof() && lista.Get().GetNumber("RENTANUM") == family; lista.Skip()) {
        if (shell::IntField(lista.Get(), "DECLANUM") == d) {
          name = lista.Get().GetText("DECLANOM");
          break;
        }
      }
      listing.Declarant("ELEMENTOS DE : " + Str(run.MNUMERO, 3) + "/ " + digit + ".- " +
                        shell::DeclarantLabel(header, digit) + " " + name);
    }
    std::string line = shell::FormatNumber(element.GetNumber("ELEMENTO"), "999") + "  " +
                       FormSectionCode(apartado) + "    " +
                       calc::F_DEVUPA(element.GetText("CLAVE")) + "   " + element.GetText("TEXTO");
    // Each line is at most 78 characters wide.
    line.resize(std::min<size_t>(line.size(), 78));
    listing.Line(line);
  }
  // Clears the error left by reading past the end of the table.
  renta.ClearError();
  lista.ClearError();
  renta.SetOrder(order);
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::finish
