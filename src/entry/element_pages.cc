#include "entry/element_pages.h"

namespace tribolex::entry {

ElementPages::ElementPages(IncomeEntry& e) : e_(e), section_(e.run().MPANTAENTR) {}

ElementPages::~ElementPages() {
  e_.run().MPANTAENTR = section_;
  e_.s().console().Restore(section_);
}

void ElementPages::Run(std::string_view code, int n, std::span<const TextField> layout,
                       const std::function<void()>& fields) {
  shell::RunState& run = e_.run();
  for (;;) {
    e_.s().console().Restore(section_);  // the section's frame under the page
    e_.F_PANTA(code);
    run.MPANTAENTR = e_.s().console().Save(2, 0, 24, 79);
    e_.A_TEXTOELE = SplitTexto(e_.MTEXTO, layout);
    fields();
    if (e_.F_FINALELE(10, n, 0)) break;
    run.MPASA = "-";
  }
  e_.FollowTotals();
}

void ElementPages::RunStored(std::string_view code, int n, std::span<const TextField> layout,
                             const std::function<void()>& fields) {
  if (e_.MREGISELE == 0) return;
  e_.run().MPASA = "+";
  e_.MELIMINA = "-";
  e_.F_INICIELE(10, n);
  Run(code, n, layout, fields);
}

}  // namespace tribolex::entry
