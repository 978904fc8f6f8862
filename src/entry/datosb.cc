#include "entry/datosb.h"

#include <string>

#include "entry/capital_rules.h"
#include "entry/element_fields.h"
#include "entry/nif.h"
#include "entry/wealth_link.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/calculator.h"
#include "shell/field_routines.h"
#include "shell/picture.h"
#include "shell/scoped_key.h"
#include "shell/windows.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
namespace key = platform::key;
using shell::Screen;
using shell::Tone;

namespace {

constexpr const char* kAmount = "9999,999.99";
constexpr size_t kReference = 0, kDescription = 1, kCodes = 2, kNif = 3;

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

Decimal& Entry(IncomeEntry& e, int k) { return AmountRef(e.A_ELEMENTO, k); }

bool Editing(IncomeEntry& e) { return e.run().MPASA == "-" && e.MELIMINA == "-"; }

// One key field with its window of keys: the pre-edit opens the window,
// the validation closes it and checks the range.
struct KeyWindow {
  int top, bottom;
  const char* title;
  int first_row;
  const char* const* lines;
  int count;
};

constexpr const char* kSituationLines[] = {
    "[1] En España excepto [2]", "[2] En País Vasco o Navarra", "[3] Sin referencia catastral",
    "[4] Situado en el extranjero"};
constexpr const char* kUseLines[] = {"[0] Vivienda habitual",
                                     "[1] Arrendado",
                                     "[2] A disposición",
                                     "[3] Arrendado+A disposición",
                                     "[4] Arrendado+Afec.activ.econ.",
                                     "[5] A disposición+Afec.act.eco.",
                                     "[6] Afec.actividades económicas",
                                     "[7] Arrend.Entidad atrib.rentas",
                                     "[8] Viv.hijos/cónyuge separado"};
constexpr const char* kResidenceLines[] = {
    "[0] No es vivienda habitual", "[1] Vivienda o garaje propiedad",
    "[2]    \"     \"   \"    usufructo", "[3] Vivienda en arrendamiento", "[4] Otras situaciones"};

constexpr KeyWindow kSituationWindow{13, 24, " CLAVES SITUACION REF.CAT. ", 17, kSituationLines, 4};
constexpr KeyWindow kUseWindow{12, 24, " CLAVES DE USO ", 15, kUseLines, 9};
constexpr KeyWindow kResidenceWindow{13, 24, " CLAVES VIVIENDA HABITUAL ", 16, kResidenceLines, 5};

bool OpenKeyWindow(IncomeEntry& e, const KeyWindow& w, const char* help) {
  Screen& s = e.s();
  shell::F_WHEN(s, 1, platform::Utf8ToCp850(help));
  shell::F_ABRECUAD(s, w.top, 46, w.bottom, 79, platform::Utf8ToCp850(w.title));
  for (int i = 0; i < w.count; ++i) {
    s.Say(w.first_row + i, 47, platform::Utf8ToCp850(w.lines[i]));
  }
  return true;
}

bool CloseKeyWindow(IncomeEntry& e, int k, int low, int high) {
  shell::F_CIERCUAD(e.s());
  const Decimal v = AmountAt(e.A_ELEMENTO, k);
  return v >= Decimal::FromInt(low) && v <= Decimal::FromInt(high);
}

// The lines under the form for the element being edited or shown.
void ShowPropertyLines(IncomeEntry& e, const PropertyLines& l) {
  Screen& s = e.s();
  const Amounts& a = e.A_ELEMENTO;
  s.Say(13, 27, Money(AmountAt(a, 22)));
  s.Say(13, 44, Money(AmountAt(a, 10)));
  s.Say(13, 67, Money(l.applied));
  s.Say(14, 44, Money(AmountAt(a, 11)));
  s.Say(15, 67, Money(AmountAt(a, 13)));
  s.Say(16, 67, Money(l.net_before));
  s.Say(18, 67, Money(AmountAt(a, 18)), Tone::kField);
  s.Say(19, 67, Money(AmountAt(a, 15)), Tone::kField);
  s.Say(20, 67, Money(AmountAt(a, 19)));
  s.Say(21, 67, Money(l.total));
}

void ShowTotals(IncomeEntry& e) {
  Screen& s = e.s();
  s.Blank(5, 11, 5, 78);
  s.Say(5, 11, e.MREGIS == 0 ? " NINGUNO" : " RESUMEN DE TODOS");
  const Amounts& sum = e.A_SUM;
  const PropertyLines l = PropertySummary(sum);
  constexpr AmountPlace kSums[] = {{1, 11, 67},  {8, 12, 51},  {9, 12, 67},  {22, 13, 27},
                                   {10, 13, 44}, {11, 14, 44}, {13, 15, 67}, {16, 17, 67},
                                   {17, 18, 44}, {18, 18, 67}, {14, 19, 44}, {15, 19, 67},
                                   {19, 20, 67}};
  for (const AmountPlace& p : kSums) s.Say(p.row, p.col, Money(AmountAt(sum, p.k)));
  s.Say(13, 67, Money(l.applied));
  s.Say(16, 67, Money(l.net_before));
  s.Say(21, 67, Money(l.total));
}

// An amount field of the property validated by F_INMO2.
void AddAmount(IncomeEntry& e, const AmountPlace& p, bool imputed) {
  Screen& s = e.s();
  const int k = p.k;
  shell::F_GET(
      s, p.row, p.col, AmountOf(e, k), kAmount,
      [&e, &s, k, imputed] { return imputed ? F_WHENINMO(e, k) : shell::F_WHEN(s, 4, ""); },
      [&e, k] { return F_INMO2(e, k); });
}

void AddGroup1(IncomeEntry& e) {
  Screen& s = e.s();
  shell::F_GET(
      s, 7, 23, AmountOf(e, 4), "999.99",
      [&s] { return shell::F_WHEN(s, 4, " /[0.00] Sin propiedad"); }, [&e] { return F_INMO1(e); });
  shell::F_GET(
      s, 7, 41, AmountOf(e, 23), "999.99",
      [&s] { return shell::F_WHEN(s, 4, " /[0.00] Sin usufructo"); }, [&e] { return F_INMO1(e); });
  shell::F_GET(
      s, 8, 56, AmountOf(e, 7), "9", [&e] { return F_WHENINM1(e); },
      [&e] { return CloseKeyWindow(e, 7, 1, 4); });
  shell::F_GET(
      s, 8, 77, AmountOf(e, 21), "9",
      [&s] {
        return shell::F_WHEN(s, 1, "Naturaleza del Inmueble: [1] Urbana / [2] Rústica"_cp850);
      },
      [&e] {
        const Decimal v = AmountAt(e.A_ELEMENTO, 21);
        return v == Decimal::FromInt(1) || v == Decimal::FromInt(2);
      });
  shell::F_GET(
      s, 9, 56, AmountOf(e, 5), "9", [&e] { return F_WHENINM2(e); },
      [&e] { return CloseKeyWindow(e, 5, 0, 8) && F_VALINM4(e, "1"); });
  shell::F_GET(
      s, 10, 56, AmountOf(e, 6), "9", [&e] { return F_WHENINM3(e); },
      [&e] { return CloseKeyWindow(e, 6, 0, 4) && F_VALINM4(e, "2"); });
  AddAmount(e, {1, 11, 67}, true);
}

// Reads `places` in a window over rows 3..17, columns 43..79; each field
// is validated by `after`. The window closes and F_INMO2 runs.
void ExpenseWindow(IncomeEntry& e, std::span<const AmountPlace> places,
                   bool (*after)(IncomeEntry&)) {
  Screen& s = e.s();
  shell::Form form;
  for (const AmountPlace& p : places) {
    form.Add(shell::Field(p.row, p.col, AmountOf(e, p.k), kAmount, {},
                          [&e, after] { return after(e); }));
  }
  after(e);
  ReadWindow(s, form, true);
  shell::F_CIERCUAD(s);
  F_INMO2(e, 0);
}

void ShowNif(IncomeEntry& e, int row) { e.s().Say(row, 63, "NIF: " + e.A_TEXTOELE[kNif]); }

}  // namespace

bool F_INMO1(IncomeEntry& e) {
  Screen& s = e.s();
  s.UnsetKey('+');
  s.UnsetKey(key::kIns);
  s.UnsetKey('-');
  return true;
}

bool F_INMO2(IncomeEntry& e, int left) {
  F_INMO1(e);
  ShowPropertyLines(e, PropertyCompute(e.A_ELEMENTO, left));
  return true;
}

bool F_INMO3(IncomeEntry& e) {
  Entry(e, 13) = PropertyOtherExpenses(e.A_ELEMENTO);
  e.s().Say(12, 67, Money(Entry(e, 13)));
  return true;
}

bool F_INMO4(IncomeEntry& e) {
  Entry(e, 22) = PropertyPendingInterest(e.A_ELEMENTO);
  e.s().Say(10, 67, Money(Entry(e, 22)));
  return true;
}

bool F_GASTOIN1(IncomeEntry& e) {
  Screen& s = e.s();
  s.UnsetKey(key::kIns);
  s.UnsetKey('-');
  shell::F_ABRECUAD(s, 3, 43, 17, 79, " INTS. MAS CONSER. ");
  s.Say(6, 48, "Pendientes 2013");
  for (int row = 7; row <= 9; ++row) {
    s.Say(row, 52, "\"");
    s.Say(row, 59, std::to_string(2007 + row));
  }
  s.Say(10, 48, "Suma pendientes");
  s.Say(11, 48, "Ejercicio  2017");
  constexpr AmountPlace kPlaces[] = {
      {30, 6, 67}, {31, 7, 67}, {32, 8, 67}, {33, 9, 67}, {10, 11, 67}};
  ExpenseWindow(e, kPlaces, F_INMO4);
  return true;
}

bool F_GASTOIN2(IncomeEntry& e) {
  Screen& s = e.s();
  s.UnsetKey(key::kIns);
  s.UnsetKey('-');
  shell::F_ABRECUAD(s, 3, 43, 17, 79, " CALCULO DE GASTOS ");
  const char* labels[] = {"Tributos",        "Cobros dudosos", "Servicios",  "Amortiz.Inmueb.",
                          "Amortiz.Muebles", "Otros gastos",   "Suma gastos"};
  for (int i = 0; i < 7; ++i) s.Say(6 + i, 48, labels[i]);
  constexpr AmountPlace kPlaces[] = {{24, 6, 67}, {25, 7, 67},  {26, 8, 67},
                                     {27, 9, 67}, {28, 10, 67}, {29, 11, 67}};
  ExpenseWindow(e, kPlaces, F_INMO3);
  return true;
}

bool F_WHENINMO(IncomeEntry& e, int k) {
  Screen& s = e.s();
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol,
        "(+) Calculadora / (Insert) Cálculo Imputación"_cp850);
  auto action = [&e, k](Screen&, shell::Field& field, int pressed) {
    F_CALCUINM(e, k, field, pressed);
  };
  s.SetKey('+', action);
  s.SetKey(key::kIns, action);
  return true;
}

void F_CALCUINM(IncomeEntry& e, int k, shell::Field& field, int pressed) {
  Screen& s = e.s();
  if (pressed == '+') {
    shell::F_CALCULA(s, field, pressed);
    return;
  }
  shell::F_ABRECUAD(s, 3, 43, 17, 79, " CALCULO DE LA IMPUTACION ");
  s.Say(6, 48, "Valor IPPF");
  s.Say(7, 48, "Parte Computable          %");
  s.Say(8, 48, "Días Computables"_cp850);
  s.Say(9, 48, "Clave del Valor");
  s.Say(10, 48, "Tabla de Claves");
  s.Say(11, 45, "[0] Viv.habitual : Sin Imputación"_cp850);
  s.Say(12, 45, "[1] Valor Catastral 1-1-94 x 2%");
  s.Say(13, 45, "[2]   \"   Catast.revisado  x 1,1%");
  s.Say(14, 45, "[3]   \"   Compra    x 0.50 x 1,1%");
  Decimal key_used = AmountAt(e.A_ELEMENTO, 2);
  const Decimal value = e.MVALOR, part = AmountAt(e.A_ELEMENTO, 20),
                days = AmountAt(e.A_ELEMENTO, 3);
  shell::Form form;
  form.Add(shell::Field(6, 67, shell::Binding(e.MVALOR), kAmount, {}, {}));
  form.Add(shell::Field(7, 67, AmountOf(e, 20), "999.99", {}, [&e] {
    const Decimal v = AmountAt(e.A_ELEMENTO, 20);
    return v >= Decimal() && v <= Decimal::FromInt(100);
  }));
  form.Add(shell::Field(8, 67, AmountOf(e, 3), "999", {}, [&e] {
    const Decimal v = AmountAt(e.A_ELEMENTO, 3);
    return v >= Decimal() && v <= Decimal::FromInt(365);
  }));
  form.Add(shell::Field(9, 67, shell::Binding(key_used), "9", {},
                        [&key_used] { return key_used <= Decimal::FromInt(3); }));
  const bool escaped = ReadWindow(s, form);
  shell::F_CIERCUAD(s);
  if (escaped) {  // nothing of the window is kept
    e.MVALOR = value;
    Entry(e, 20) = part;
    Entry(e, 3) = days;
    return;
  }
  const int imputation_key = static_cast<int>(key_used.IntegerPart());
  Entry(e, 2) = key_used;
  Entry(e, k) = ImputedIncome(imputation_key, e.MVALOR, AmountAt(e.A_ELEMENTO, 20),
                              AmountAt(e.A_ELEMENTO, 3));
  ShowPropertyLines(e, PropertyCompute(e.A_ELEMENTO, 0));
}

bool F_WHENINM1(IncomeEntry& e) {
  return OpenKeyWindow(e, kSituationWindow, "Claves de Situación Catastral");
}
bool F_WHENINM2(IncomeEntry& e) { return OpenKeyWindow(e, kUseWindow, "Claves de Uso"); }
bool F_WHENINM3(IncomeEntry& e) {
  return OpenKeyWindow(e, kResidenceWindow, "Claves de Vivienda Habitual");
}

bool F_VALINM4(IncomeEntry& e, std::string_view which) {
  Screen& s = e.s();
  const bool use_key = which == "1";
  const int row = use_key ? 9 : 10;
  const int v = static_cast<int>(AmountAt(e.A_ELEMENTO, use_key ? 5 : 6).IntegerPart());
  const char* title = nullptr;
  if (use_key && v == 7) title = " NIF ENTIDAD ";
  if (use_key && v == 8) title = " NIF EXCONYUGE ";
  if (!use_key && v == 3) title = " NIF ARRENDADOR ";
  if (title == nullptr) {
    s.Blank(row, 63, row, 78);
    return true;
  }
  if (e.A_TEXTOELE.size() <= kNif) e.A_TEXTOELE.resize(kNif + 1, std::string(10, ' '));
  shell::F_ABRECUAD(s, 6, 61, 14, 79, title);
  s.Say(9, 63, "NIF:");
  s.Say(10, 63, "si es residente");
  shell::Form form;
  form.Add(shell::Field(9, 68, SubFieldOf(e, kNif, 10), "@!", {},
                        [&e] { return F_NIF(e.A_TEXTOELE[kNif]); }));
  ReadWindow(s, form);
  shell::F_CIERCUAD(s);
  ShowNif(e, row);
  return true;
}

void DATOSB(IncomeEntry& e) {
  Screen& s = e.s();
  shell::RunState& run = e.run();
  if (run.MPASA == " ") {
    e.F_SUMAS(kPropertyAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  const bool is_new = e.MREGISELE == 0 && e.MELEMENTO != 9999;
  e.F_INICIELE(10, kPropertyAmounts);
  if (is_new) {
    for (auto [k, v] : {std::pair{3, 365}, {4, 100}, {7, 1}, {20, 100}, {21, 1}}) {
      Entry(e, k) = Decimal::FromInt(v);
    }
  }
  for (;;) {
    F_PATRI(e);
    e.A_TEXTOELE = SplitTexto(e.MTEXTO, kPropertyLayout);
    s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
    s.Blank(5, 18, 5, 78);  // the link's text gives way to the form's two columns
    if (e.MCLAVE == "  ") {
      e.A_TEXTOELE[kCodes] = "P ";
      shell::F_GET(
          s, 5, 18, SubFieldOf(e, kReference, 20), "@!",
          [&s] { return shell::F_WHEN(s, 1, "Referencia catastral. En blanco anula"); },
          [&e] { return e.F_ELIMINA(kReference); });
      shell::F_GET(s, 5, 40, SubFieldOf(e, kDescription, 37), "@!",
                   [&s] {
                     return shell::F_WHEN(s, 1,
                                          "Descripción/NI extranjero: Entidad/Arrendador"_cp850);
                   },
                   {});
    } else {
      Entry(e, 21) = Decimal::FromInt(e.MCLAVE == "B " ? 2 : 1);
      s.Say(5, 18, e.A_TEXTOELE[kReference]);
      s.Say(5, 40, e.A_TEXTOELE[kDescription]);
    }
    AddGroup1(e);
    e.F_GRUPO();
    AddAmount(e, {8, 12, 51}, false);
    AddAmount(e, {9, 12, 67}, false);
    e.F_GRUPO();
    if (Editing(e)) {
      F_GASTOIN1(e);
      F_GASTOIN2(e);
    }
    for (const AmountPlace& p :
         {AmountPlace{16, 17, 67}, AmountPlace{17, 18, 44}, AmountPlace{18, 18, 67},
          AmountPlace{14, 19, 44}, AmountPlace{15, 19, 67}}) {
      AddAmount(e, p, p.k == 14);
    }
    if (!Editing(e)) {
      if (AmountAt(e.A_ELEMENTO, 5) == Decimal::FromInt(7)) {
        ShowNif(e, 9);
      } else if (AmountAt(e.A_ELEMENTO, 6) == Decimal::FromInt(3)) {
        ShowNif(e, 10);
      }
      F_INMO2(e, 0);
    }
    if (e.F_FINALELE(10, kPropertyAmounts, kReference)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    run.MPASA = "-";
  }
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
