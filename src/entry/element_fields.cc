#include "entry/element_fields.h"

#include "entry/amounts.h"
#include "platform/key_codes.h"
#include "shell/calculator.h"
#include "shell/scoped_key.h"

namespace tribolex::entry {

shell::Binding AmountOf(IncomeEntry& e, int k) {
  return shell::Binding::Number([&e, k] { return AmountAt(e.A_ELEMENTO, k); },
                                [&e, k](Decimal v) { SetAmount(e.A_ELEMENTO, k, v); });
}

shell::Binding SubFieldOf(IncomeEntry& e, size_t i, int width) {
  return shell::Binding::Text(
      [&e, i] { return i < e.A_TEXTOELE.size() ? e.A_TEXTOELE[i] : std::string(); },
      [&e, i, width](const std::string& v) {
        if (e.A_TEXTOELE.size() <= i) e.A_TEXTOELE.resize(i + 1);
        e.A_TEXTOELE[i] = PadTo(v, width);
      });
}

bool ReadWindow(shell::Screen& s, shell::Form& form, bool calculator) {
  bool escaped = false;
  shell::ScopedKey esc(s, platform::key::kEsc, [&escaped](shell::Screen& sc, shell::Field&, int) {
    escaped = true;
    sc.EndRead();
  });
  shell::ScopedKey plus(s, '+',
                        calculator ? shell::KeyAction([](shell::Screen& sc, shell::Field& f,
                                                         int k) { shell::F_CALCULA(sc, f, k); })
                                   : shell::KeyAction());
  shell::ScopedKey ins(s, platform::key::kIns, {});
  shell::ScopedKey minus(s, '-', {});
  s.Read(form);
  return escaped;
}

}  // namespace tribolex::entry
