/*
 * Runs the wealth link of a capital-income element. It asks for a wealth key in a band over rows
 * 4..6, edits the item's fields in a boxed form on row 11, and on confirmation copies the stored
 * key, the rebuilt description and the value into the element's MCLAVE, MTEXTO and MVALOR. The
 * loop works on a local stored key and a WealthItem split from MTEXTO, so Esc and "-" leave the
 * element as it was. Screen codes are checked with F_MENU against kLinkKeys and mapped to stored
 * keys by F_ADAPPA. ScopedKey handlers for Esc and "+" set a flag and end the read, and they apply
 * only inside their scope.
 */
#include "entry/wealth_link.h"

#include <string>
#include <vector>

#include "calc/wealth_keys.h"
#include "entry/wealth_assign.h"
#include "entry/wealth_layout.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/calculator.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"
#include "shell/screen_texts.h"
#include "shell/windows.h"

namespace tribolex::entry {
namespace {

using platform::cp850_literals::operator""_cp850;
namespace key = platform::key;
using shell::Binding;
using shell::Field;
using shell::Form;
using shell::Screen;

// Two-character screen codes laid end to end; F_MENU checks the typed answer against this list.
constexpr std::string_view kLinkKeys = "  . + A B C1C2D E F1F2G1G2G3G4H1H2I J K L M N O P Q DE";
constexpr const char* kAmount = "99,999,999.99";
// 999999999 cents is 9,999,999.99, the maximum named in the amount field's error message.
const Decimal kMaxAmount = Decimal::FromCents(999999999);

std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

void ShowLink(Screen& s, const IncomeEntry& e) {
  s.Say(5, 15, calc::F_DEVUPA(e.MCLAVE));
  // The description is padded to 70 and only its first 60 characters are shown, and only when a
  // key is set.
  if (e.MCLAVE != "  ") s.Say(5, 18, Pad(e.MTEXTO, 70).substr(0, 60));
}

// "." : the key table of the wealth menu's page, until a key is pressed.
void KeyTable(IncomeEntry& e) {
  Screen& s = e.s();
  shell::F_ABRECUAD(s, 6, 1, 22, 78, " TABLA DE CLAVES DE PATRIMONIO ");
  std::vector<std::string> lines =
      shell::F_TEXTOS(e.program().areas.Select(shell::kSlotTexto), "p0", 4, 12);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each text line is drawn from row 9 down, without its first character and cut to 76 columns.
    s.Say(9 + static_cast<int>(i), 2, Pad(lines[i], 78).substr(1, 76));
  }
  // Any key closes the table, and the caller then asks for the key again.
  s.ReadKey();
  shell::F_CIERCUAD(s);
}

// The item's form of stored key `stored` over `item`; false on Esc.
bool ItemForm(IncomeEntry& e, const std::string& stored, WealthItem& item, bool* forget) {
  Screen& s = e.s();
  const std::vector<WealthFieldSpec>& layout = WealthLayout(stored);
  shell::F_ABRECUAD(s, 4, 0, 24, 79,
                    " ELEMENTO : " + shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999") +
                        "/ " + platform::Utf8ToCp850(calc::F_TITULPAT(stored, 1)) + " ");
  std::vector<std::string> lines = shell::F_TEXTOS(e.program().areas.Select(shell::kSlotTexto),
                                                   calc::WealthTextKey(stored), 1, 6);
  for (size_t i = 0; i < lines.size(); ++i) s.Say(7 + static_cast<int>(i), 1, Pad(lines[i], 78));
  s.Say(13, 1, "\xC0" + std::string(76, '\xC4') + "\xD9");  // └──┘
  s.Say(9, 8, calc::F_TITULPAT(stored, 2));
  // When the key has six text lines, the sixth repaints row 11 after the item is blanked;
  // otherwise 78 blanks are used.
  const std::string blank_row = lines.size() == 6 ? Pad(lines[5], 78) : std::string(78, ' ');

  bool escaped = false;
  shell::ScopedKey esc(s, key::kEsc, [&escaped](Screen& sc, Field&, int) {
    escaped = true;
    sc.EndRead();
  });
  Form form;
  for (size_t i = 0; i < layout.size(); ++i) {
    const WealthFieldSpec& f = layout[i];
    if (f.amount) {
      // Amount fields bind by index into `item.amounts`, which relies on SplitWealthText giving
      // one slot per layout field.
      form.Add(Field(11, f.col,
                     Binding::Number([&item, i] { return item.amounts[i]; },
                                     [&item, i](Decimal v) { item.amounts[i] = v; }),
                     kAmount, {}, [&s, &item, i] {
                       // Negative values and values above kMaxAmount beep, show the limit and keep
                       // the cursor in the field.
                       if (item.amounts[i] <= kMaxAmount && !item.amounts[i].IsNegative()) {
                         return true;
                       }
                       s.Beep();
                       s.Say(shell::kMessageRow, shell::kMessageCol, "Máximo 9.999.999,99"_cp850);
                       return false;
                     }));
      continue;
    }
    const std::string allowed(f.valid);
    // Only the first field gets the "Blanco borra." prefix, because blanking it deletes the whole
    // link.
    const std::string help =
        (i == 0 ? std::string("Blanco borra. ") : std::string()) + platform::Utf8ToCp850(f.help);
    shell::Condition when = [&s, help] {
      s.ClearMessage();
      s.Say(shell::kMessageRow, shell::kMessageCol, help);
      return true;
    };
    shell::Condition valid = [&s, &item, &layout, allowed, i, forget, blank_row] {
      const std::string v = item.fields[i];
      const bool blank = v.find_first_not_of(' ') == std::string::npos;
      // A blank first field clears every field, every amount and VALOR, sets *forget so the caller
      // drops the key, and ends the read at once, so later fields are not visited.
      if (i == 0 && blank) {  // F_BORRAPAT: the link is emptied
        for (size_t k = 0; k < layout.size(); ++k) {
          item.fields[k] = std::string(item.fields[k].size(), ' ');
          item.amounts[k] = Decimal();
        }
        item.VALOR = Decimal();
        *forget = true;
        s.Say(11, 1, blank_row);
        s.EndRead();
        return true;
      }
      if (allowed.empty()) return true;
      // A blank code is refused in the first field and in a field whose codes are "TV". Otherwise
      // only the first character is checked: with "PNM", "N" passes and "X" beeps and stays.
      const bool ok = blank ? allowed != "TV" && i != 0 : allowed.find(v[0]) != std::string::npos;
      if (!ok) s.Beep();
      return ok;
    };
    form.Add(Field(11, f.col,
                   Binding::Text([&item, i] { return item.fields[i]; },
                                 [&item, i](const std::string& v) { item.fields[i] = v; }),
                   f.valid.empty() ? std::string(static_cast<size_t>(f.length), 'X') : "!", when,
                   valid));
  }
  // The value field at column 65 binds straight to `item.VALOR`, and its message offers the
  // calculator.
  form.Add(Field(11, 65, Binding(item.VALOR), kAmount,
                 [&s] {
                   s.ClearMessage();
                   s.Say(shell::kMessageRow, shell::kMessageCol, "(+) Calculadora");
                   return true;
                 },
                 {}));
  {
    // While the form is read, "+" opens F_CALCULA, but only on numeric fields.
    shell::ScopedKey plus(s, '+', [](Screen& sc, Field& fl, int k) {
      if (fl.IsNumeric()) shell::F_CALCULA(sc, fl, k);
    });
    s.Read(form);
  }
  return !escaped;
}

}  // namespace

bool F_PATRI(IncomeEntry& e) { return WealthLinkForm(e); }

bool WealthLinkForm(IncomeEntry& e) {
  Screen& s = e.s();
  shell::RunState& run = e.run();
  // On the display-only path nothing is asked: the key and description are painted and the call
  // returns.
  if (run.MPASA == "+" || e.MELIMINA != "-") {  // shown, or shown for a deletion
    ShowLink(s, e);
    return true;
  }
  // The band's rows are saved here and restored after the loop, which every exit reaches through
  // `break`.
  const platform::Region band = s.console().Save(4, 0, 6, 79);
  s.Box(4, 0, 6, 79, run.MMARCO);
  s.Blank(5, 1, 5, 78);
  s.Say(5, 1, " PATRIMONIO : ");

  std::string remembered = e.MCLAVE;  // stored code
  WealthItem item = SplitWealthText(remembered, e.MTEXTO);
  item.VALOR = e.MVALOR;
  for (;;) {
    std::string answer = calc::F_DEVUPA(remembered);
    bool escaped = false;
    bool assign = false;
    {
      shell::ScopedKey esc(s, key::kEsc, [&escaped](Screen& sc, Field&, int) {
        escaped = true;
        sc.EndRead();
      });
      shell::ScopedKey plus(s, '+', [&assign](Screen& sc, Field&, int) {
        assign = true;
        sc.EndRead();
      });
      s.ClearMessage();
      s.Say(shell::kMessageRow, shell::kMessageCol,
            "[  ] Sin Patrimonio /[. ] Busca Tabla /[+ ] Asignación Patrimonio Libre"_cp850);
      Form form;
      form.Add(Field(5, 15, Binding(answer), "!!", {},
                     [&s, &answer] { return shell::F_MENU(s, Pad(answer, 2), kLinkKeys); }));
      s.Read(form);
    }
    if (escaped) {
      // Setting MPASA "+" makes the capital forms leave too, as their own Esc does.
      run.MPASA = "+";
      break;
    }
    if (assign) {  // the element's key may come from the item
      // F_ASIGPATR may change the element's key, text and value, so the item is rebuilt from them
      // before asking again.
      F_ASIGPATR(e);
      remembered = e.MCLAVE;
      item = SplitWealthText(remembered, e.MTEXTO);
      item.VALOR = e.MVALOR;
      continue;
    }
    // Padding lets a one-character answer compare with "  " and ". ".
    answer = Pad(answer, 2);
    if (answer == "  ") {
      e.MCLAVE = "  ";
      break;
    }
    if (answer == ". ") {
      KeyTable(e);
      continue;
    }
    const std::string stored = calc::F_ADAPPA(answer);
    // Keeping the same key keeps the item edited in an earlier pass, for example after a "+"
    // revise.
    if (stored != remembered) {  // a new key starts from the element's text and value
      item = SplitWealthText(stored, e.MTEXTO);
      item.VALOR = e.MVALOR;
    }
    bool forget = false;
    const bool kept = ItemForm(e, stored, item, &forget);
    // Esc in the item form closes its box, sets MPASA "+" and leaves the element unchanged.
    if (!kept) {
      shell::F_CIERCUAD(s);
      run.MPASA = "+";
      break;
    }
    const bool go = shell::F_CORRECTO(s, " +-");
    shell::F_CIERCUAD(s);
    const std::string text = JoinWealthText(stored, item);
    // A blanked item or an empty rebuilt text turns the key into "  ", and the value is then
    // stored as zero.
    remembered = forget || text.empty() ? "  " : stored;
    // A "+" answer to F_CORRECTO returns to the key prompt, keeping the item and `remembered`.
    if (run.MOPCION == "+") continue;
    if (!go) break;  // "-": the element keeps what it had
    e.MCLAVE = remembered;
    // An empty rebuilt text leaves MTEXTO as it was, while the key becomes "  " and MVALOR zero.
    if (!text.empty()) e.MTEXTO = text;
    e.MVALOR = remembered == "  " ? Decimal() : item.VALOR;
    break;
  }
  s.ClearMessage();
  s.console().Restore(band);
  ShowLink(s, e);
  return true;
}

}  // namespace tribolex::entry
