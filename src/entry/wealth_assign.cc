#include "entry/wealth_assign.h"

#include <string>
#include <utility>
#include <vector>

#include "calc/wealth_keys.h"
#include "platform/cp850.h"
#include "shell/picture.h"
#include "shell/scoped_key.h"
#include "shell/windows.h"

namespace tribolex::entry {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Field;
using shell::Form;
using shell::Screen;

constexpr int kPageRows = 10;
constexpr int kFirstRow = 9;

struct FreeItem {
  uint32_t recno = 0;
  store::Record record;
};

bool IsFreeItem(const store::Record& r) {
  return !r.deleted() && r.GetText("APARTADO") == "  " && calc::WealthSlot(r.GetText("CLAVE")) > 0;
}

// The free items of the declarant in key order (blank section codes first).
Result<std::vector<FreeItem>> FreeItems(IncomeEntry& e) {
  std::vector<FreeItem> items;
  const shell::RunState& run = e.run();
  const Status read = e.elements().ForEach(ScopeKey(run.MNUMERO, run.MDECLAR, ""),
                                           [&items](uint32_t recno, const store::Record& r) {
                                             if (r.GetText("APARTADO") != "  ") return false;
                                             if (IsFreeItem(r)) items.push_back({recno, r});
                                             return true;
                                           });
  if (!read.ok()) return read;
  return items;
}

void ShowPage(Screen& s, const std::vector<FreeItem>& items, size_t first) {
  s.Blank(kFirstRow, 1, kFirstRow + kPageRows - 1, 78);
  for (size_t i = first; i < items.size() && i < first + kPageRows; ++i) {
    const int row = kFirstRow + static_cast<int>(i - first);
    const store::Record& r = items[i].record;
    s.Say(row, 1, shell::FormatNumber(Decimal::FromInt(items[i].recno), "9,999"));
    std::string text = r.GetText("TEXTO");
    text.resize(60, ' ');
    s.Say(row, 7, text);
    s.Say(row, 67, shell::FormatNumber(r.GetNumber("VALOR"), "9,999,999.99"));
  }
}

// Asks the record number; '-' or '.' when one of them was pressed, else 0.
int AskRecord(Screen& s, const std::string& message, Decimal& number) {
  int pressed = 0;
  auto take = [&pressed](Screen& sc, Field&, int k) {
    pressed = k;
    sc.EndRead();
  };
  shell::ScopedKey minus(s, '-', take);
  shell::ScopedKey dot(s, '.', take);
  s.Blank(21, 1, 21, 78);
  s.Say(21, 4, "¿ REGISTRO ?        (.) Buscar /(-) Salir "_cp850 + message);
  number = Decimal();
  Form form;
  form.Add(Field(21, 17, shell::Binding(number), "9,999", {}, {}));
  s.Read(form);
  return pressed;
}

// Writes the assignment of `item` to the element; false after a message
// when the table refused it.
bool Assign(IncomeEntry& e, FreeItem item) {
  ElementTable& table = e.elements();
  Status written = Status::Ok();
  if (e.MREGISELE == 0) {
    store::Record& r = item.record;
    written = r.SetText("APARTADO", e.MAPARTADO);
    if (written.ok()) written = r.SetNumber("ELEMENTO", Decimal::FromInt(e.MNUEVOELE + 1));
    if (written.ok()) written = table.Replace(item.recno, r);
    if (written.ok()) {
      ++e.MNUEVOELE;
      e.MELEMENTO = e.MNUEVOELE;
      e.MREGISELE = item.recno;
      e.MREGIS = table.Seek(e.MAMBITO);
    }
  } else {
    store::Record element = table.Blank();
    written = table.Read(e.MREGISELE, &element);
    for (const char* name : {"CLAVE", "TEXTO"}) {
      if (written.ok()) written = element.SetText(name, item.record.GetText(name));
    }
    if (written.ok()) written = element.SetNumber("VALOR", item.record.GetNumber("VALOR"));
    if (written.ok()) written = table.Replace(e.MREGISELE, element);
    if (written.ok()) {
      item.record.set_deleted(true);
      written = table.Replace(item.recno, item.record);
    }
  }
  if (!written.ok()) {
    shell::ShowFailure(e.s(), "ERROR AL GRABAR. " + shell::FailureText(written));
    return false;
  }
  e.MCLAVE = item.record.GetText("CLAVE");
  e.MTEXTO = item.record.GetText("TEXTO");
  e.MVALOR = item.record.GetNumber("VALOR");
  e.MVALORANT = item.record.GetNumber("VALORANT");
  e.MGUARDA = "+";
  e.MarkWealthPending();
  return true;
}

}  // namespace

bool F_ASIGPATR(IncomeEntry& e) {
  Screen& s = e.s();
  shell::F_ABRECUAD(s, 4, 0, 22, 79,
                    " ELEMENTO : " + shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999") +
                        "/ ASIGNACION DE PATRIMONIO LIBRE ");
  s.Say(8, 1, "Rgtro.    Descripción                                                Valor"_cp850);
  const Result<std::vector<FreeItem>> listed = FreeItems(e);
  if (!e.ReadOk(listed.status())) {
    shell::F_CIERCUAD(s);
    return false;
  }
  const std::vector<FreeItem>& items = *listed;
  std::string message = items.empty() ? "¡ NO HAY LIBRES !"_cp850 : std::string();
  size_t first = 0;
  bool assigned = false;
  for (;;) {
    ShowPage(s, items, first);
    Decimal number;
    const int pressed = AskRecord(s, message, number);
    if (pressed == '-') break;
    if (pressed == '.') {
      first += kPageRows;
      if (first >= items.size()) first = 0;
      continue;
    }
    const FreeItem* chosen = nullptr;
    for (const FreeItem& item : items) {
      if (Decimal::FromInt(item.recno) == number) chosen = &item;
    }
    if (chosen == nullptr) {
      s.Beep();
      message = "¡ NO VALIDO !"_cp850;
      continue;
    }
    // The item may have been taken at another workstation since it was listed.
    store::Record now = e.elements().Blank();
    const Status read = e.elements().Read(chosen->recno, &now);
    if (!read.ok() && !read.IsNotFound()) {
      (void)e.ReadOk(read);
      continue;
    }
    if (!read.ok() || !IsFreeItem(now) ||
        now.GetNumber("RENTANUM") != Decimal::FromInt(e.run().MNUMERO)) {
      s.Beep();
      message = "¡ NO VALIDO !"_cp850;
      continue;
    }
    assigned = Assign(e, {chosen->recno, now});
    break;
  }
  shell::F_CIERCUAD(s);
  return assigned;
}

}  // namespace tribolex::entry
