#include "entry/wealth_entry.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "calc/family_loader.h"
#include "calc/wealth.h"
#include "calc/wealth_keys.h"
#include "entry/income_entry.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/calculator.h"
#include "shell/declarant_select.h"
#include "shell/key_actions.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"
#include "shell/screen_texts.h"
#include "shell/windows.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
namespace key = platform::key;
using shell::Binding;
using shell::Field;
using shell::Form;
using shell::Screen;

namespace {

constexpr std::string_view kMenuOptions = "- A B C1C2D E F1F2G1G2G3G4H1H2I J K L M N O P Q DEDC";
constexpr const char* kAmount = "99,999,999.99";
constexpr int kFirstRow = 8;  // list rows 8..17
constexpr int kRows = 10;
const Decimal kMaxAmount = Decimal::FromCents(999999999);  // 10 characters with decimals

struct DcField {
  int row, col;
  const char* name;
};
constexpr DcField kDcFields[13] = {
    {8, 65, "PATGENER"},   {9, 65, "PATCUOTR"},  {10, 65, "PATDIVIR"}, {11, 44, "BASAHORRO"},
    {11, 65, "CUOAHORRO"}, {13, 65, "CUOTAEXT"}, {14, 65, "BASEEXT"},  {15, 65, "BASENO"},
    {16, 65, "BASECEU"},   {17, 65, "BIENEXTR"}, {18, 65, "CUOTAEFE"}, {20, 65, "BIENCAT"},
    {21, 65, "BIENVAL"}};

std::string PadTo(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string StatusText(const std::string& status) {
  if (status == "0") return "SIN DATOS";
  if (status == "I") return "INDIVIDUAL";
  if (status == "C") return "CONJUNTA";
  if (status == "S") return "SEPARADA";
  return "PENDIENTE";
}

// Insert on an item's value: the window "VALOR ANTERIOR" with last year's
// value, editable; Enter makes it the value, Esc keeps the value as it was.
void PreviousValue(Screen& s, Field& value_field, WealthItem& item) {
  bool escaped = false;
  Decimal previous = item.VALORANT;  // edited here, never stored
  {
    shell::ScopedKey esc(s, key::kEsc, [&escaped](Screen& sc, Field&, int) {
      escaped = true;
      sc.EndRead();
    });
    shell::F_ABRECUAD(s, 5, 63, 10, 79, "VALOR ANTERIOR");
    Form form;
    form.Add(Field(9, 65, Binding(previous), kAmount, {}, {}));
    s.Read(form);
    shell::F_CIERCUAD(s);
  }
  if (!escaped) value_field.SetNumber(previous);
}

}  // namespace

WealthEntry::WealthEntry(shell::Program& p) : p_(p) {}

void ENTRAPAT(shell::Program& p) {
  WealthEntry entry(p);
  entry.ENTRAPAT();
  p.areas.Select(shell::kSlotLista);
}

// --- Family records -------------------------------------------------------------

bool WealthEntry::SetFamilyPending() {
  store::Area& lista = p_.areas.Select(shell::kSlotLista);
  lista.GoTo(p_.run().MREGISLIS);
  if (lista.Eof()) return false;
  if (lista.Get().GetText("PATIMPRES") == "  ") return true;
  Status s = lista.RECLOCK(0) ? lista.Replace("PATIMPRES", "  ") : lista.error();
  lista.Unlock();
  if (!s.ok()) shell::ShowFailure(p_.screen, "ERROR AL GRABAR LA FAMILIA");
  return s.ok();
}

uint32_t WealthEntry::DeclarantRecord() {
  shell::RunState& r = p_.run();
  store::Area& lista = p_.areas.Select(shell::kSlotLista);
  const Decimal family = Decimal::FromInt(r.MNUMERO);
  const Decimal digit = Decimal::FromInt(r.MDECLAR[0] - '0');
  for (lista.GoTo(r.MREGISLIS); !lista.Eof() && lista.Get().GetNumber("RENTANUM") == family;
       lista.Skip()) {
    if (lista.Get().GetNumber("DECLANUM") == digit) return lista.RecNo();
  }
  return 0;
}

// --- Menu ---------------------------------------------------------------------

void WealthEntry::DrawFamilyFrame() {
  shell::RunState& r = p_.run();
  if (!r.MPANTAMENU.cells.empty()) p_.console().Restore(r.MPANTAMENU);
  Screen& s = p_.screen;
  s.Blank(1, 1, 1, 78);
  s.Say(1, 4, "Familia    : ");
  s.Say(1, 17, shell::FormatNumber(Decimal::FromInt(r.MNUMERO), "999"));
  s.Say(1, 21, r.MNOMBRE);
}

bool WealthEntry::F_MOSTRAPA() {
  shell::RunState& r = p_.run();
  Result<calc::StoredFamily> loaded =
      calc::LoadFamily(p_.areas.Select(shell::kSlotLista).table(),
                       p_.areas.Select(shell::kSlotRenta).table(), r.MNUMERO);
  calc::FamilyData data = loaded.ok() ? std::move(loaded->data) : calc::FamilyData();
  std::string declarants = r.MMENUDECLA;
  if (!declarants.empty() && declarants[0] == '0') declarants.erase(0, 1);
  calc::WealthLiquidation wl;
  calc::F_REDCALPA(declarants, data, wl);
  Screen& s = p_.screen;
  for (int slot = 1; slot <= 12; ++slot) s.Say(7 + slot, 1, wl.A_CLAVE[slot] ? "->" : "  ");
  const int right[] = {24, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
  for (int i = 0; i < 12; ++i) s.Say(8 + i, 38, wl.A_CLAVE[right[i]] ? "->" : "  ");
  bool any = false;
  for (int slot = 1; slot <= 21; ++slot) any = any || wl.A_CLAVE[slot];
  s.Say(20, 38, any ? "->" : "  ");
  p_.areas.Select(shell::kSlotRenta).SetOrder(shell::kOrderPatri);
  return true;
}

bool WealthEntry::AskMenuOption(std::string* option) {
  Screen& s = p_.screen;
  s.Beep();
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol,
        "¿ OPCION ?    [  ]  [. ] Marcar Datos / [- ] Salir"_cp850 + p_.run().MMENSAJE);
  *option = "  ";
  s.set_confirm(false);
  {
    shell::ScopedKey mark(s, '.', [this](Screen&, Field&, int) { F_MOSTRAPA(); });
    shell::ScopedKey leave(s, '-', shell::F_SETMENU);
    Form form;
    form.Add(Field(shell::kMessageRow, 19, Binding(*option), "!!", {},
                   [&s, option] { return shell::F_MENU(s, PadTo(*option, 2), kMenuOptions); }));
    s.Read(form);
  }
  s.ResetConfirm();
  *option = PadTo(*option, 2);
  return *option != "- " && *option != "-";
}

void WealthEntry::ENTRAPAT() {
  shell::RunState& r = p_.run();
  p_.areas.Select(shell::kSlotRenta).SetOrder(shell::kOrderPatri);
  {
    store::Area& lista = p_.areas.Select(shell::kSlotLista);
    lista.GoTo(r.MREGISLIS);
    if (!lista.Eof() && lista.Get().GetText("PATIMPRES").starts_with('0')) SetFamilyPending();
  }
  for (;;) {
    DrawFamilyFrame();
    shell::F_PANTA(p_.screen, p_.areas.Select(shell::kSlotTexto), "p0");
    std::string option;
    if (!AskMenuOption(&option)) break;
    DeclarantLoop(option);
  }
  r.MMENSAJE.clear();
  p_.areas.Select(shell::kSlotRenta).SetOrder(shell::kOrderRenta);
  p_.areas.Select(shell::kSlotLista);
}

void WealthEntry::DeclarantLoop(const std::string& screen_key) {
  shell::RunState& r = p_.run();
  Screen& s = p_.screen;
  MCLAVE = calc::F_ADAPPA(screen_key);
  const bool dc = MCLAVE == "DC";
  r.MMENUVAL = r.MMENUDECLA;
  if (dc && !r.MMENUVAL.empty() && r.MMENUVAL[0] == '0') r.MMENUVAL.erase(0, 1);
  const std::string message = "/ [" + shell::F_DECLA(r.MMENUVAL) + "] Declarantes";
  DrawFamilyFrame();
  if (dc) {
    shell::F_PANTA(s, p_.areas.Select(shell::kSlotTexto), "dc");
  } else {
    shell::F_CENTRA(s, 3, 1, 78, " " + platform::Utf8ToCp850(calc::F_TITULPAT(MCLAVE, 1)) + " ");
    std::vector<std::string> lines =
        shell::F_TEXTOS(p_.areas.Select(shell::kSlotTexto), calc::WealthTextKey(MCLAVE), 2, 16);
    for (int row = 5; row <= 20; ++row) {
      const size_t i = static_cast<size_t>(row - 5);
      s.Say(row, 1, PadTo(i < lines.size() ? lines[i] : std::string(), 78));
    }
    s.Say(6, 8, calc::F_TITULPAT(MCLAVE, 2));
    s.Say(19, 62, calc::F_TITULPAT(MCLAVE, 3));
    blank_row_ = p_.console().Save(kFirstRow, 0, kFirstRow, 79);
    footer_row_ = p_.console().Save(19, 0, 19, 79);
  }
  r.MPANTAENTR = p_.console().Save(2, 0, 24, 79);

  for (;;) {
    r.MDECLAR = " ";
    r.MMENSAJE = message;
    shell::F_DECLARAN(s, p_.areas, dc ? "xx" : MCLAVE);
    if (r.MDECLAR == "-" || IsBlank(r.MDECLAR)) break;
    p_.console().Restore(r.MPANTAENTR);
    r.MPASA = "+";
    if (!dc) {
      F_BUSCAPAT();
      F_SAYPATRI(kFirstRow, kFirstRow + kRows - 1, 1);
      ShowTotal();
    }
    bool save = false;
    for (;;) {
      const bool editing = r.MPASA == "-";
      const bool kept = dc ? F_PATRIDC(editing) : (!editing || F_DATOSPAT());
      if (!kept) break;  // Esc: nothing written
      if (!shell::F_CORRECTO(s, " +-")) break;
      if (r.MOPCION == "+") {
        if (!dc) F_SAYPATRI(kFirstRow, kFirstRow + kRows - 1, 1);
        M_NUM = M_POS = 1;
        r.MPASA = "-";
        continue;
      }
      save = r.MPASA == "-";
      break;
    }
    if (save) {
      s.ClearMessage();
      s.Say(shell::kMessageRow, shell::kMessageCol, "GUARDANDO ... ");
      const bool written = dc ? WriteDc() : F_TRASPASA();
      if (written) SetFamilyPending();
      if (p_.settings().MMEMDOS == "-") (void)p_.areas.FlushAll();
      s.ClearMessage();
    }
    p_.console().Restore(r.MPANTAENTR);
  }
  r.MMENSAJE.clear();
}

// --- The list -------------------------------------------------------------------

WealthItem WealthEntry::BlankItem() const {
  WealthItem item = SplitWealthText(MCLAVE, "");
  return item;
}

bool WealthEntry::F_BUSCAPAT() {
  shell::RunState& r = p_.run();
  items.clear();
  store::Area& renta = p_.areas.Select(shell::kSlotRenta);
  renta.SetOrder(shell::kOrderPatri);
  const std::string scope = calc::FamilyKey(r.MNUMERO) + r.MDECLAR.substr(0, 1) + MCLAVE;
  for (bool found = renta.Seek(scope); found && !renta.Eof(); renta.Skip()) {
    const store::Record& rec = renta.Get();
    if (calc::FamilyKey(r.MNUMERO) + rec.GetText("DECLANUM") + rec.GetText("CLAVE") != scope) {
      break;
    }
    if (IsBlank(rec.GetText("TEXTO"))) continue;
    WealthItem item = SplitWealthText(MCLAVE, rec.GetText("TEXTO"));
    item.recno = renta.RecNo();
    item.VALOR = rec.GetNumber("VALOR");
    item.VALORANT = rec.GetNumber("VALORANT");
    item.ELEMENTO = static_cast<int>(rec.GetNumber("ELEMENTO").IntegerPart());
    item.APARTADO = rec.GetText("APARTADO");
    items.push_back(std::move(item));
  }
  M_NUM = M_POS = 1;
  if (items.empty()) {
    items.push_back(BlankItem());
    r.MPASA = "-";
  }
  return true;
}

void WealthEntry::ShowRow(int row, const WealthItem& item) {
  Screen& s = p_.screen;
  platform::Region blank = blank_row_;
  blank.top = blank.bottom = row;
  p_.console().Restore(blank);
  if (item.Blank()) return;
  const std::vector<WealthFieldSpec>& layout = WealthLayout(MCLAVE);
  for (size_t i = 0; i < layout.size(); ++i) {
    if (layout[i].amount) {
      if (!item.amounts[i].IsZero())
        s.Say(row, layout[i].col, shell::FormatNumber(item.amounts[i], kAmount));
    } else {
      s.Say(row, layout[i].col, item.fields[i]);
    }
  }
  s.Say(row, 65, shell::FormatNumber(item.VALOR, kAmount));
}

bool WealthEntry::F_SAYPATRI(int first_row, int last_row, int first) {
  int n = first;
  for (int row = first_row; row <= last_row; ++row, ++n) {
    if (n >= 1 && n <= static_cast<int>(items.size())) {
      ShowRow(row, items[static_cast<size_t>(n - 1)]);
    } else {
      ShowRow(row, WealthItem{});
    }
  }
  return true;
}

Decimal WealthEntry::Total() const {
  Decimal total;
  for (const WealthItem& item : items) {
    if (!item.Blank()) total += Round2(item.VALOR);
  }
  return total;
}

void WealthEntry::ShowTotal() {
  const Decimal total = Total();
  p_.screen.Say(19, 65,
                shell::FormatNumber(
                    total, total > Decimal::FromCents(999999999) ? "999999,999.99" : kAmount));
}

bool WealthEntry::F_MASPATRI() {
  WealthItem item = BlankItem();
  items.push_back(std::move(item));
  return true;
}

// Reads the current row; `nav_key` receives the navigation key recorded
// ("-", Up, Down, PgDn, PgUp) or 0. False on Esc.
bool WealthEntry::EditRow(int* nav_key) {
  Screen& s = p_.screen;
  WealthItem& item = items[static_cast<size_t>(M_NUM - 1)];
  const int row = kFirstRow + M_POS - 1;
  const std::vector<WealthFieldSpec>& layout = WealthLayout(MCLAVE);
  *nav_key = 0;
  bool escaped = false;

  // The item's origin under the list.
  p_.console().Restore(footer_row_);
  if (item.APARTADO != "  " && !item.APARTADO.empty()) {
    s.Say(19, 4,
          "Apart.Renta : " + item.APARTADO +
              "  Elemento : " + shell::FormatNumber(Decimal::FromInt(item.ELEMENTO), "999"));
  } else {
    s.Say(19, 4, "Sin Renta Asignada");
  }
  ShowTotal();

  const int nav_keys[] = {'-', key::kDown, key::kUp, key::kPgDn, key::kPgUp};
  auto record = [nav_key](Screen& sc, Field&, int k) {
    *nav_key = k;
    sc.EndRead();
  };
  auto unbind_nav = [&s, &nav_keys] {
    for (int k : nav_keys) s.UnsetKey(k);
  };
  shell::BoundKeys esc(s, {key::kEsc}, [&escaped](Screen& sc, Field&, int) {
    escaped = true;
    sc.EndRead();
  });

  Form form;
  for (size_t i = 0; i < layout.size(); ++i) {
    const WealthFieldSpec& f = layout[i];
    shell::Condition when, valid;
    if (f.amount) {
      when = [&s, this] {
        s.ClearMessage();
        s.Say(shell::kMessageRow, shell::kMessageCol, "[+] Calculadora ");
        s.SetKey('+', [](Screen& sc, Field& fl, int k) { shell::F_CALCULA(sc, fl, k); });
        return true;
      };
      valid = [&s, &item, i] {
        s.UnsetKey('+');
        if (item.amounts[i] > kMaxAmount || item.amounts[i].IsNegative()) {
          s.Beep();
          s.ClearMessage();
          s.Say(shell::kMessageRow, shell::kMessageCol, "Máximo 9.999.999,99"_cp850);
          return false;
        }
        return true;
      };
      form.Add(Field(row, f.col,
                     Binding::Number([&item, i] { return item.amounts[i]; },
                                     [&item, i](Decimal v) { item.amounts[i] = v; }),
                     kAmount, when, valid));
      continue;
    }
    const std::string help = platform::Utf8ToCp850(f.help);
    const std::string allowed(f.valid);
    if (i == 0) {
      when = [&s, help, record, &nav_keys] {
        s.Say(21, 4, "Movimiento Pantalla : [Flechas : Arr./Aba.] / [Av.Pág.] / [Re.Pág.]"_cp850);
        s.ClearMessage();
        s.Say(shell::kMessageRow, shell::kMessageCol, "En blanco borra. " + help + "[-] Salir");
        for (int k : nav_keys) s.SetKey(k, record);
        return true;
      };
      valid = [&s, &item, allowed, nav_key, unbind_nav] {
        const std::string v = item.fields[0];
        if (!allowed.empty() && !IsBlank(v) && allowed.find(v[0]) == std::string::npos) {
          s.Beep();
          return false;
        }
        s.Blank(21, 1, 21, 78);
        unbind_nav();
        if (IsBlank(v) || *nav_key != 0) s.EndRead();
        return true;
      };
    } else {
      when = [&s, help] {
        s.ClearMessage();
        s.Say(shell::kMessageRow, shell::kMessageCol, help);
        return true;
      };
      valid = [&s, &item, allowed, i] {
        const std::string v = item.fields[i];
        if (allowed.empty()) return true;
        // The kind of an annuity is required; the other codes may stay blank.
        const bool ok = IsBlank(v) ? allowed != "TV" : allowed.find(v[0]) != std::string::npos;
        if (!ok) s.Beep();
        return ok;
      };
    }
    const std::string picture =
        f.valid.empty() ? std::string(static_cast<size_t>(f.length), 'X') : std::string("!");
    form.Add(Field(row, f.col,
                   Binding::Text([&item, i] { return item.fields[i]; },
                                 [&item, i](const std::string& v) { item.fields[i] = v; }),
                   picture, when, valid));
  }
  form.Add(Field(
      row, 65, Binding(item.VALOR), kAmount,
      [&s, &item] {
        s.ClearMessage();
        s.Say(shell::kMessageRow, shell::kMessageCol,
              "(+) Calculadora / (Insert) Recupera Valor Ejerc. Anterior");
        s.SetKey('+', [](Screen& sc, Field& fl, int k) { shell::F_CALCULA(sc, fl, k); });
        s.SetKey(key::kIns, [&item](Screen& sc, Field& fl, int) { PreviousValue(sc, fl, item); });
        return true;
      },
      [&s] {
        s.UnsetKey('+');
        s.UnsetKey(key::kIns);
        return true;
      }));
  s.Read(form);
  unbind_nav();
  s.UnsetKey('+');
  s.UnsetKey(key::kIns);
  s.Blank(21, 1, 21, 78);
  s.ClearMessage();
  return !escaped;
}

bool WealthEntry::F_DATOSPAT() {
  for (;;) {
    int nav = 0;
    if (!EditRow(&nav)) return false;
    WealthItem& item = items[static_cast<size_t>(M_NUM - 1)];
    if (item.Blank()) {  // F_ANULAPAT: the row goes back to the blank template
      WealthItem blank = BlankItem();
      blank.recno = item.recno;
      blank.ELEMENTO = item.ELEMENTO;
      blank.APARTADO = item.APARTADO;
      blank.text = item.text;  // positions outside the fields, for a linked item
      item = std::move(blank);
    }
    ShowRow(kFirstRow + M_POS - 1, item);
    p_.console().Restore(footer_row_);
    ShowTotal();
    const int last = static_cast<int>(items.size());
    if (nav == '-') return true;
    if (nav == key::kUp) {
      if (M_NUM > 1) {
        --M_NUM;
        if (--M_POS < 1) {
          M_POS = 1;
          F_SAYPATRI(kFirstRow, kFirstRow + kRows - 1, M_NUM);
        }
      }
    } else if (nav == key::kPgDn) {
      M_NUM = std::min(M_NUM + (kRows - M_POS), last);
      M_POS = 1;
      F_SAYPATRI(kFirstRow, kFirstRow + kRows - 1, M_NUM);
    } else if (nav == key::kPgUp) {
      M_NUM = std::max(M_NUM - (8 + M_POS), 1);
      M_POS = 1;
      F_SAYPATRI(kFirstRow, kFirstRow + kRows - 1, M_NUM);
    } else {  // Down, or Enter at the end of the row
      ++M_NUM;
      if (M_NUM > last) F_MASPATRI();
      if (++M_POS > kRows) {
        M_POS = kRows;
        F_SAYPATRI(kFirstRow, kFirstRow + kRows - 1, M_NUM - kRows + 1);
      }
    }
  }
}

bool WealthEntry::F_TRASPASA() {
  shell::RunState& r = p_.run();
  store::Area& renta = p_.areas.Select(shell::kSlotRenta);
  Status st;
  for (const WealthItem& item : items) {
    const std::string text = JoinWealthText(MCLAVE, item);
    if (item.recno == 0) {
      if (text.empty()) continue;
      if (!renta.ADDREC(0)) {
        st = renta.error().ok() ? Status::Locked("RENTA17") : renta.error();
        break;
      }
      st = renta.Replace("RENTANUM", Decimal::FromInt(r.MNUMERO));
      if (st.ok()) st = renta.Replace("CLAVE", MCLAVE);
      if (st.ok()) st = renta.Replace("DECLANUM", Decimal::FromInt(r.MDECLAR[0] - '0'));
      if (st.ok()) st = renta.Replace("APARTADO", "  ");
      if (st.ok()) st = renta.Replace("TEXTO", text);
      if (st.ok()) st = renta.Replace("VALOR", item.VALOR);
    } else {
      renta.GoTo(item.recno);
      if (!renta.RECLOCK(0)) {
        st = renta.error().ok() ? Status::Locked("RENTA17") : renta.error();
        break;
      }
      if (text.empty()) {
        // A free item goes; a linked one keeps its income element.
        st = IsBlank(renta.Get().GetText("APARTADO")) ? renta.Delete()
                                                      : renta.Replace("CLAVE", "  ");
      } else {
        st = renta.Replace("TEXTO", text);
        if (st.ok()) st = renta.Replace("VALOR", item.VALOR);
      }
    }
    renta.Unlock();
    if (!st.ok()) break;
  }
  renta.Unlock();
  if (!st.ok()) shell::ShowFailure(p_.screen, "ERROR AL GRABAR LOS BIENES");
  return st.ok();
}

// --- Wealth-tax data ("DC") --------------------------------------------------------

bool WealthEntry::F_PATRIDC(bool edit) {
  shell::RunState& r = p_.run();
  Screen& s = p_.screen;
  store::Area& lista = p_.areas.Select(shell::kSlotLista);
  if (!edit) {
    lista.GoTo(r.MREGISLIS);
    status_ = lista.Get().GetText("ELEDECLAR");
    const Decimal family_base = lista.Get().GetNumber("PATGENER");
    const Decimal family_quota = lista.Get().GetNumber("PATCUOTR");
    const uint32_t recno = DeclarantRecord();
    if (recno == 0) return false;
    lista.GoTo(recno);
    for (int i = 0; i < 13; ++i) dc_[i] = lista.Get().GetNumber(kDcFields[i].name);
    if (status_ == "C") {
      dc_[0] = family_base;
      dc_[1] = family_quota;
    }
    s.Say(5, 65, StatusText(status_));
  }
  const bool income_open = status_ == "0" || status_ == " ";
  bool escaped = false;
  shell::ScopedKey esc(s, key::kEsc, [&escaped](Screen& sc, Field&, int) {
    escaped = true;
    sc.EndRead();
  });
  Form form;
  for (int i = 0; i < 13; ++i) {
    const DcField& f = kDcFields[i];
    if (i < 2 && !income_open) {
      s.Say(f.row, f.col, shell::FormatNumber(dc_[i], kAmount));
      continue;
    }
    Decimal& value = dc_[i];
    form.Add(Field(f.row, f.col, Binding(value), kAmount, {}, [&s, &value] {
      if (!value.IsNegative()) return true;
      s.Beep();
      s.ClearMessage();
      s.Say(shell::kMessageRow, shell::kMessageCol, "Mínimo 0,00"_cp850);
      return false;
    }));
  }
  for (size_t i = 0; i < form.size(); ++i) s.ShowField(form[i]);
  if (edit) s.Read(form);
  return !escaped;
}

bool WealthEntry::WriteDc() {
  const uint32_t recno = DeclarantRecord();
  store::Area& lista = p_.areas.Select(shell::kSlotLista);
  if (recno == 0) return false;
  lista.GoTo(recno);
  Status st = lista.RECLOCK(0) ? Status::Ok() : lista.error();
  const bool income_open = status_ == "0" || status_ == " ";
  for (int i = income_open ? 0 : 2; st.ok() && i < 13; ++i) {
    st = lista.Replace(kDcFields[i].name, dc_[i]);
  }
  lista.Unlock();
  if (!st.ok()) shell::ShowFailure(p_.screen, "ERROR AL GRABAR LOS DATOS");
  return st.ok();
}

}  // namespace tribolex::entry
