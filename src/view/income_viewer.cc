#include "view/income_viewer.h"

#include <memory>

#include "base/text.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "shell/declarant_select.h"
#include "shell/page_prompt.h"
#include "shell/picture.h"
#include "shell/report_output.h"
#include "shell/windows.h"
#include "view/pages.h"

namespace tribolex::view {
namespace {

using platform::cp850_literals::operator""_cp850;
using namespace tribolex::decimal_literals;

const char kScreenTitle[] = " 1.5.- VISUALIZAR RENTA POR PANTALLA ";
const char kPrinterTitle[] = " 1.5.- VISUALIZAR RENTA POR IMPRESORA ";
const char kScreenCodes[] = "1 3 4 5 6 7 8 9 1011121314151618192021L ";
const char kPrinterCodes[] = "1 3 4 5 6 7 8 9 1011121314151618192021L 00";
// Page codes of "00", in menu order.
const char* const kAllPages[] = {"1 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10", "11",
                                 "12", "13", "14", "15", "16", "18", "19", "20", "21"};

std::string ClassWord(const std::string& TIPDECLAR) {
  if (TIPDECLAR == "S") return "SIMPLIFICADA";
  if (TIPDECLAR == "C") return "SOLICITUD 104";
  return "ORDINARIA   ";
}

// A numbered page whose flag is 0 has no data; page 1 and the summary always.
bool HasData(const calc::Liquidation& liq, std::string_view code) {
  if (code == "00" || code == "L " || code == "1 ") return true;
  const int n = std::atoi(std::string(code).c_str());
  return n <= 1 || n >= 22 || liq.A_PAGINA[n - 1] > 0;
}

// The "->" of page p stands on the menu row of element p - 1 of A_PAGINA.
// Element 1 is the identification of the printed form, set for every
// return; page 2 of the form holds the children and other relatives, so
// its mark follows them (`relatives`) instead. Element 16 has no page.
void MarkPages(shell::Screen& s, const calc::Liquidation& liq, bool relatives) {
  for (int i = 1; i <= 20; ++i) {
    const bool data = i == 1 ? relatives : liq.A_PAGINA[i] > 0;
    if (i == 16 || !data) continue;
    if (i <= 10) {
      s.Say(i + 10, 1, "->");
    } else {
      s.Say(i <= 15 ? i : i - 1, 38, "->");
    }
  }
  s.Say(20, 38, "->");
}

// The sheets of a printed request. In the text file a sheet holds MLONG
// lines: its heading, the page's lines and the rule of 79 "-" that ends it;
// a page longer than that goes on in a further sheet under the same
// heading (the printer port keeps its own page length, sent as Esc "C").
class Sheets {
 public:
  Sheets(shell::ReportOutput& out, int MLONG) : out_(out), MLONG_(MLONG) {}

  // Writes the heading of a sheet at `row`.
  void Start(int row, const std::string& heading) {
    top_ = row;
    heading_ = heading;
    out_.page().Put(row, 1, shell::F_ALFAMIN(heading));
  }
  // Before a line goes on row MLIN of the text file: when it would take the
  // place of the rule, the sheet ends and the line goes below the heading
  // of the next one.
  void BeforeLine(int& MLIN) {
    if (MLIN - top_ < MLONG_ - 1) return;
    --MLIN;
    out_.EndSheet(MLIN);
    Start(MLIN, heading_);
    ++MLIN;
  }

 private:
  shell::ReportOutput& out_;
  int MLONG_;
  int top_ = 0;
  std::string heading_;
};

// Runs one page: its sheets, each from the start of its label block.
void RunPage(PageContext& ctx, const PageEntry& page, shell::ReportOutput* out, Sheets* sheets,
             const std::string& heading) {
  shell::RunState& run = ctx.p.run();
  const std::string page_text = std::string("PAGINA ") + page.code;
  ctx.MPAGCOMP = ctx.MPAGACTU = 1;
  while (true) {
    if (out) {
      const std::string sheet =
          ctx.MPAGACTU > 1 ? "/" + std::to_string(ctx.MPAGACTU) : std::string();
      sheets->Start(run.MLIN, heading + "  " + page_text + sheet);
    } else {
      run.MLIN = 2;
      ctx.p.screen.Blank(3, 1, 21, 78);
    }
    ctx.labels.PositionBefore(page.block);
    page.routine(ctx);
    if (ctx.MCORTAR == "SI" || ctx.MPAGACTU >= ctx.MPAGCOMP) return;
    ++ctx.MPAGACTU;
    if (out) out->EndSheet(run.MLIN);
  }
}

std::string RequestText(const std::string& code) {
  if (code == "00") return "TODAS LAS PAGINAS";
  if (code == "L ") return "LIQUIDACION RESUMIDA";
  return "PAGINA " + code;
}

}  // namespace

void ComputeReturn(shell::Program& p, const ViewedReturn& r) {
  calc::Liquidation& liq = p.liquidation;
  liq.MRENPERFIN = p.run().MRENPERFIN;
  const std::string own = calc::OwnDeclarants(r.family);
  const calc::ReturnScope scope = r.MDECLAR == "0"
                                      ? calc::ReturnScope::Joint(own)
                                      : calc::ReturnScope::Individual(own, r.MDECLAR[0]);
  calc::Liquidate(scope, r.family, liq, "SI");
  if (liq.A_LIQUI[72] > 0_d) liq.A_PAGINA[18] = 1;
  if (liq.A_LIQUI[89] + liq.A_LIQUI[90] > 0_d) liq.A_PAGINA[20] = 1;
}

void ShowRequest(shell::Program& p, const ViewedReturn& r, const std::string& code) {
  shell::Screen& s = p.screen;
  shell::RunState& run = p.run();
  const bool screen = run.MOPCION == "2";
  std::unique_ptr<shell::ReportOutput> out;
  if (!screen) {
    out = shell::ReportOutput::Open(p, "VISRENTA.TXT");
    if (!out) {
      run.MOPCION = "2";
      return;
    }
  }
  const platform::Region menu = s.console().Save(2, 0, 24, 79);
  s.ClearMessage();
  run.MLIN = 0;
  if (screen) {
    s.Blank(3, 1, 3, 78);
    s.Say(shell::kMessageRow, shell::kMessageCol,
          "VISUALIZANDO " + RequestText(code) + "  / [Fin] FINALIZA");
  } else {
    s.Say(shell::kMessageRow, shell::kMessageCol, "IMPRIMIENDO " + RequestText(code));
  }
  std::vector<std::string> sequence;
  if (code == "00") {
    for (const char* c : kAllPages) {
      if (std::string_view(c) == "1 " || HasData(p.liquidation, c)) sequence.push_back(c);
    }
  } else if (code == "L ") {
    sequence = {"L1", "L2", "L3"};
  } else {
    sequence = {code};
  }
  shell::TextTableLabels labels(p.areas.Select(shell::kSlotTexto));
  shell::Visu visu(s, labels, out ? &out->page() : nullptr);
  std::unique_ptr<Sheets> sheets;
  if (out) {
    sheets = std::make_unique<Sheets>(*out, run.MLONG);
    visu.OnNewTextLine([&sheets](int& MLIN) { sheets->BeforeLine(MLIN); });
  }
  shell::ElementLists lists(r.family, run.MMENUDECLA);
  PageContext ctx{p, visu, labels, p.liquidation, r.family, lists, r.MMENUVIS, r.MDECLAR};
  bool first = true;
  for (const std::string& c : sequence) {
    const PageEntry* page = FindPage(c);
    if (page == nullptr || page->routine == nullptr) continue;
    if (!first && out) out->EndSheet(run.MLIN);
    first = false;
    RunPage(ctx, *page, out.get(), sheets.get(), r.MNOMBREVIS);
    if (ctx.MCORTAR == "SI") break;
  }
  p.areas.Select(shell::kSlotLista);
  if (out) {
    out->EndSheet(run.MLIN);
    (void)out->Close(false);
  }
  s.console().Restore(menu);
}

void ENTRAVIS(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::RunState& run = p.run();
  std::string MMENUVAL = run.MMENUDECLA;
  if (!MMENUVAL.empty() && MMENUVAL[0] == '0') MMENUVAL.erase(0, 1);

  s.console().Restore(run.MPANTAMENU);
  shell::F_CENTRA(s, 3, 1, 78, kScreenTitle);
  s.Say(1, 4, "Familia    : ");
  s.Say(1, 17, Str(run.MNUMERO, 3));
  s.Say(1, 21, run.MNOMBRE);
  s.Say(shell::kMessageRow, 4, "CALCULANDO . . .");
  s.Say(5, 47, "CLASE          IMPRESION");

  store::Area& lista = p.areas.Select(shell::kSlotLista);
  Result<calc::StoredFamily> loaded =
      calc::LoadFamily(lista.table(), p.areas.Select(shell::kSlotRenta).table(), run.MNUMERO);
  p.areas.Select(shell::kSlotLista);
  if (!loaded.ok()) {
    shell::ShowFailure(s, "NO SE PUDO LEER LA FAMILIA");
    return;
  }
  ViewedReturn r{std::move(loaded->data), "", "", ""};
  const store::Record* header = r.family.Header();
  const bool joint = header != nullptr && header->GetText("ELEDECLAR") == "C";
  const std::string number = Str(run.MNUMERO, 3);
  if (joint) {
    s.Say(1, 4, "Declarante : ");
    s.Say(1, 20, "/0.- CONJUNTA : " + run.MNOMBRE);
    r.MNOMBREVIS = "RENTA : " + number + "/ 0.- CONJUNTA : " + run.MNOMBRE;
    r.MDECLAR = "0";
    r.MMENUVIS = run.MMENUDECLA;
    s.Say(7, 47, ClassWord(header->GetText("TIPDECLAR")));
    s.Say(7, 62, shell::PrintedState(*header));
  } else {
    s.Say(5, 6, "DECLARANTE");
    for (size_t i = 0; i < MMENUVAL.size(); ++i) {
      const store::Record* d = r.family.Declarant(MMENUVAL[i] - '0');
      if (d == nullptr) continue;
      const int row = static_cast<int>(i) + 7;
      s.Say(row, 2, std::string(1, MMENUVAL[i]) + ".- " + d->GetText("DECLANOM"));
      s.Say(row, 47, d->GetText("TIPDECLAR") == "S" ? "SIMPLIFICADA" : "ORDINARIA   ");
      s.Say(row, 62, shell::PrintedState(*d));
    }
    s.ClearMessage();
  }
  const shell::PagePromptTexts texts{kScreenTitle, kPrinterTitle, kScreenCodes, kPrinterCodes};
  while (true) {
    if (!joint) {
      run.MMENUVAL = MMENUVAL;
      run.MDECLAR = " ";
      run.MPERCE.clear();
      run.MMENSAJE = "/ [" + shell::F_DECLA(MMENUVAL) + "] Declarantes";
      run.MPANTAENTR = s.console().Save(2, 0, 24, 79);
      run.MOPCION = "2";
      shell::F_DECLARAN(s, p.areas, "xx");
      run.MOPCION = "2";
      run.MMENSAJE.clear();
      if (run.MDECLAR == "-") break;
      r.MDECLAR = run.MDECLAR;
      r.MMENUVIS = run.MDECLAR;
      const store::Record* d = r.family.Declarant(r.MDECLAR[0] - '0');
      const std::string name = d ? d->GetText("DECLANOM") : std::string();
      r.MNOMBREVIS = "RENTA : " + number + "/ " + r.MDECLAR + ".- " + run.MPERCE + " " + name;
      s.Blank(5, 1, 7, 78);
      s.Say(5, 47, "CLASE          IMPRESION");
      if (d) {
        s.Say(7, 47, ClassWord(d->GetText("TIPDECLAR")));
        s.Say(7, 62, shell::PrintedState(*d));
      }
    }
    s.ClearMessage();
    shell::ShowPageMenu(p, "RO");
    s.Say(shell::kMessageRow, 4, "CALCULANDO . . .");
    ComputeReturn(p, r);
    MarkPages(s, p.liquidation, HasDescendantsOrAscendants(r.family, r.MDECLAR[0]));
    while (true) {
      const std::string code =
          shell::F_PAGINA(p, texts, [&p](std::string_view c) { return HasData(p.liquidation, c); });
      if (code == "-") break;
      ShowRequest(p, r, code);
    }
    if (joint) break;
  }
  run.MMENSAJE.clear();
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::view
