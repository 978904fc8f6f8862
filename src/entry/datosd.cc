#include "entry/datosd.h"

#include <string>

#include "entry/element_fields.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/calculator.h"
#include "shell/data_tables.h"
#include "shell/field_routines.h"
#include "shell/picture.h"
#include "shell/program.h"
#include "shell/windows.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
using namespace tribolex::decimal_literals;
namespace key = platform::key;
using shell::Screen;
using shell::Tone;

namespace {

constexpr const char* kAmount = "9999,999.99";
constexpr const char* kYield = "999,999.99";

std::string Fmt(Decimal v, const char* picture = kAmount) {
  return shell::FormatNumber(v, picture);
}
Decimal& Entry(IncomeEntry& e, int k) { return AmountRef(e.A_ELEMENTO, k); }
const std::string& Sub(IncomeEntry& e, size_t n) {  // 1-based
  static const std::string kEmpty;
  return n - 1 < e.A_TEXTOELE.size() ? e.A_TEXTOELE[n - 1] : kEmpty;
}
bool Editing(IncomeEntry& e) { return e.run().MPASA == "-" && e.MELIMINA == "-"; }

std::string Trim(std::string_view t) {
  const size_t a = t.find_first_not_of(' ');
  if (a == t.npos) return {};
  return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}

std::span<const TextField> LayoutOf(std::string_view code) {
  if (code == "D4") return kModulesLayout;
  if (code == "D5") return kFarmLayout;
  return kDirectLayout;
}

void AddAmount(IncomeEntry& e, int k, int row, int col, const char* picture,
               const std::function<bool()>& when, const std::function<bool()>& valid) {
  shell::F_GET(e.s(), row, col, AmountOf(e, k), picture, when, valid);
}

shell::Condition Help(IncomeEntry& e, std::string text) {
  return [&e, text] { return shell::F_WHEN(e.s(), 4, text); };
}

// --- "D1" / "D2" -----------------------------------------------------------------

void ShowDirectTotals(IncomeEntry& e) {
  Screen& s = e.s();
  const Amounts& sum = e.A_SUM;
  const bool d1 = e.MAPARTADO == "D1";
  s.Say(7, 3, Fmt(AmountAt(sum, 27)));
  s.Say(7, 15, Fmt(AmountAt(sum, 28)));
  for (int k = 1; k <= 3; ++k) s.Say(7 + k, 27, Fmt(AmountAt(sum, k)));
  s.Say(11, 27, Fmt(AmountAt(sum, 31)));
  const Decimal income = RoundedSum(sum, 1, 3) + Round2(AmountAt(sum, 31));
  s.Say(12, 27, Fmt(income));
  for (int k = 5; k <= 12; ++k) s.Say(k + 9, 27, Fmt(AmountAt(sum, k)));
  const int last = d1 ? 20 : 19;
  for (int k = 13; k <= last; ++k) s.Say(k - 6, 68, Fmt(AmountAt(sum, k)));
  const Decimal expenses = RoundedSum(sum, 5, 20);
  s.Say(last - 5, 68, Fmt(expenses));
  Decimal net = income - expenses;
  if (!d1) {
    s.Say(15, 56, Fmt(net));
    s.Say(15, 68, Fmt(AmountAt(sum, 21)));
    net -= AmountAt(sum, 21);
  }
  s.Say(16, 68, Fmt(net));
  s.Say(17, 51, Fmt(AmountAt(sum, 25)));
  s.Say(17, 68, Fmt(AmountAt(sum, 26)));
  int row = 18;
  for (int k : {24, 23, 29, 30}) s.Say(row++, 68, Fmt(AmountAt(sum, k)));
}

// --- "D4" -----------------------------------------------------------------------

void ShowModulesTotals(IncomeEntry& e) {
  Screen& s = e.s();
  const Amounts& sum = e.A_SUM;
  s.Say(6, 6, Fmt(AmountAt(sum, 28), kYield));
  for (int k = 11; k <= 17; ++k) s.Say(k - 4, 34, Fmt(AmountAt(sum, k)));
  const Decimal modules = RoundedSum(sum, 11, 17);
  s.Say(14, 35, Fmt(modules, kYield));
  s.Say(15, 35, Fmt(AmountAt(sum, 19), kYield));
  s.Say(16, 35, Fmt(AmountAt(sum, 20), kYield));
  s.Say(17, 35, Fmt(modules - AmountAt(sum, 19) - AmountAt(sum, 20), kYield));
  s.Say(20, 35, Fmt(AmountAt(sum, 22), kYield));
  s.Say(8, 68, Fmt(AmountAt(sum, 22)));
  s.Say(9, 68, Fmt(AmountAt(sum, 21)));
  s.Say(10, 68, Fmt(AmountAt(sum, 31)));
  s.Say(11, 68, Fmt(AmountAt(sum, 23)));
  s.Say(12, 68, Fmt(AmountAt(sum, 27)));
  s.Say(13, 68,
        Fmt(AmountAt(sum, 22) - (AmountAt(sum, 21) + AmountAt(sum, 31) + AmountAt(sum, 23)) +
            AmountAt(sum, 27)));
  s.Say(16, 51, Fmt(AmountAt(sum, 25)));
  s.Say(16, 68, Fmt(AmountAt(sum, 26)));
  s.Say(17, 68, Fmt(AmountAt(sum, 24)));
  s.Say(18, 68, Fmt(AmountAt(sum, 30)));
  s.Say(21, 68, Fmt(AmountAt(sum, 29)));
}

// Lets the user choose among activities sharing one code; true with the
// choice in `chosen` (0-based), false on Esc.
bool ChooseActivity(IncomeEntry& e, const std::vector<ModuleRow>& rows, int* chosen) {
  Screen& s = e.s();
  shell::F_ABRECUAD(s, 8, 6, 17 + static_cast<int>(rows.size()), 74,
                    " VARIAS ACTIVIDADES CON ESTE EPIGRAFE ");
  for (size_t i = 0; i < rows.size(); ++i) {
    s.Say(12 + static_cast<int>(i), 8, "[" + std::to_string(i + 1) + "] " + rows[i].name);
  }
  std::string answer = std::to_string(*chosen + 1);
  const std::string valid = rows.size() > 1 ? "12" : "1";
  shell::Form form;
  s.Say(14 + static_cast<int>(rows.size()), 8, "¿ ACTIVIDAD ? [ ]"_cp850);
  form.Add(
      shell::Field(14 + static_cast<int>(rows.size()), 23, shell::Binding(answer), "9", {},
                   [&answer, valid] { return valid.find(answer.substr(0, 1)) != valid.npos; }));
  const bool escaped = ReadWindow(s, form);
  shell::F_CIERCUAD(s);
  if (escaped) return false;
  *chosen = answer[0] - '1';
  return true;
}

// A units field: the product must fit the module's and the net yield's
// fields; an overflow is refused with the reason on the message line.
bool ModuleUnitsValid(IncomeEntry& e, ActivityState& st, int k) {
  Amounts trial = e.A_ELEMENTO;
  ModulesCompute(trial, k, st.row);
  if (AmountAt(trial, 10 + k) > kMaxModuleYield) {
    st.refusal = "Máximo 99.999,99 por módulo"_cp850;
    return false;
  }
  if (AmountAt(trial, 22) > kMaxNetYield) {
    st.refusal = "Rendimiento neto máximo 999.999,99"_cp850;
    return false;
  }
  return F_EMPRS1(e, st, k);
}

// --- "D5" -----------------------------------------------------------------------

struct IndexField {
  int col;
  size_t sub;
  const char* help;
  std::array<const char*, 5> values;
};
constexpr IndexField kIndexFields[] = {
    {45, 5, "Medios Ajenos. Válido : 1/0.75", {"1.00", "0.75"}},
    {50,
     6,
     "Personal Asalariado. Válido : 1/0.90/0.85/0.80/0.75",
     {"1.00", "0.90", "0.85", "0.80", "0.75"}},
    {55, 7, "Tierras arrendadas. Válido : 1/0.90", {"1.00", "0.90"}},
    {60, 8, "Piensos Adquiridos más 50%. Válido : 1/0.95/0.75", {"1.00", "0.95", "0.75"}},
    {65, 12, "Agri.Ecológica/Regadio Eléctric. Válido : 1/0.95/0.80", {"1.00", "0.95", "0.80"}},
    {70, 9, "Rend.Minorado<=9.447,91. Válido : 1/0.90", {"1.00", "0.90"}},
    {75, 13, "Determ.Activ.Forestales. Válido : 1/0.80", {"1.00", "0.80"}},
};

// Accepts an index only with one of its values, rewritten with two
// decimals.
bool IndexValid(IncomeEntry& e, ActivityState& st, const IndexField& f) {
  std::string& text = e.A_TEXTOELE[f.sub - 1];
  std::optional<Decimal> v = shell::ParseEditedNumber(Trim(text));
  if (!v) return false;
  for (const char* allowed : f.values) {
    if (allowed != nullptr && Decimal::Parse(allowed) == v) {
      text = PadTo(allowed, 4);
      return F_EMPRD51(e, st, 0, true);
    }
  }
  return false;
}

void ShowFarmTotals(IncomeEntry& e) {
  Screen& s = e.s();
  const Amounts& sum = e.A_SUM;
  s.Say(5, 52, Fmt(AmountAt(sum, 27)));
  s.Say(5, 68, Fmt(AmountAt(sum, 28)));
  for (int k = 1; k <= 16; ++k) s.Say(k + 5, 14, Fmt(AmountAt(sum, k), kYield));
  s.Say(7, 52, Fmt(RoundedSum(sum, 1, 16)));
  s.Say(7, 68, Fmt(AmountAt(sum, 18)));
  s.Say(9, 68, Fmt(AmountAt(sum, 19)));
  s.Say(10, 68, Fmt(AmountAt(sum, 18) - AmountAt(sum, 21) - AmountAt(sum, 24) - AmountAt(sum, 19)));
  s.Say(13, 68, Fmt(AmountAt(sum, 20)));
  s.Say(14, 68, Fmt(AmountAt(sum, 17)));
  s.Say(15, 68, Fmt(AmountAt(sum, 29)));
  s.Say(16, 68, Fmt(AmountAt(sum, 22)));
  s.Say(17, 68, Fmt(AmountAt(sum, 30) + AmountAt(sum, 26) + AmountAt(sum, 31)));
  s.Say(19, 47, Fmt(AmountAt(sum, 25)));
  s.Say(19, 68, Fmt(AmountAt(sum, 26)));
  s.Say(20, 68, Fmt(AmountAt(sum, 31)));
  s.Say(21, 68, Fmt(AmountAt(sum, 30)));
}

void ShowTotals(IncomeEntry& e) {
  e.s().Blank(5, 11, 5, e.MAPARTADO == "D5" ? 46 : 78);
  e.s().Say(5, 11, e.MREGIS == 0 ? "NINGUNO" : "RESUMEN DE TODOS");
  if (e.MAPARTADO == "D4") {
    ShowModulesTotals(e);
  } else if (e.MAPARTADO == "D5") {
    ShowFarmTotals(e);
  } else {
    ShowDirectTotals(e);
  }
}

// A one-character flag of row 5: blank or "+".
void AddFlag(IncomeEntry& e, size_t sub, int col, const char* help) {
  Screen& s = e.s();
  shell::F_GET(
      s, 5, col, SubFieldOf(e, sub - 1, 1), "#",
      [&s, help] { return shell::F_WHEN(s, 1, platform::Utf8ToCp850(help)); },
      [&e, sub] { return Sub(e, sub) == " " || Sub(e, sub) == "+"; });
}

void AddRow5(IncomeEntry& e) {
  Screen& s = e.s();
  const std::string& code = e.MAPARTADO;
  const int name_width = code == "D5" ? 18 : 27;
  shell::F_GET(
      s, 5, 15, SubFieldOf(e, 0, name_width), "@!",
      [&s] { return shell::F_WHEN(s, 1, "Actividad. En blanco anula"); },
      [&e] { return e.F_ELIMINA(0); });
  if (code == "D1" || code == "D2") {
    shell::F_GET(
        s, 5, 43, SubFieldOf(e, 3, 1), "9",
        [&s] {
          return shell::F_WHEN(
              s, 1, "Clave: [1]Mercantil /[2]Agr.Gan./[3]No merc./[4]Art.Dep./[5]O.Profes.");
        },
        [&e] { return std::string("12345").find(Sub(e, 4)[0]) != std::string::npos; });
    shell::F_GET(
        s, 5, 45, SubFieldOf(e, 1, 6), "###.##",
        [&s] { return shell::F_WHEN(s, 1, "Epígrafe I.A.E. para Mercantil y Profesional"_cp850); },
        {});
    AddFlag(e, 5, 52, "[+] Criterio de imputación cobros y pagos");
  } else if (code == "D4") {
    shell::F_GET(
        s, 5, 43, SubFieldOf(e, 1, 6), "###.##",
        [&s] { return shell::F_WHEN(s, 1, "Epígrafe I.A.E. (---. Mejillón en batea)"_cp850); }, {});
    AddFlag(e, 6, 50, "[+] Criterio de imputación cobros y pagos");
  } else {
    AddFlag(e, 11, 34, "[+] Criterio de imputación cobros y pagos");
    shell::F_GET(
        s, 5, 36, SubFieldOf(e, 1, 5), "9",
        [&s] { return shell::F_WHEN(s, 1, "Clase Actividad : 1/2/3/4/5/6/7/8/9"); },
        [&e] { return Sub(e, 2)[0] >= '1' && Sub(e, 2)[0] <= '9'; });
    AddFlag(e, 3, 38, "[+] Transformación productos");
  }
}

// "D5" without processing: the reduced-coefficient flag and, when it is
// "+", the modified coefficient.
void AddFarmReduction(IncomeEntry& e) {
  if (Sub(e, 3) != " ") return;
  AddFlag(e, 4, 40, "[+] Reducción de coeficientes por causas extraordinarias");
  e.F_GRUPO();
  if (Sub(e, 4) != "+") return;
  Screen& s = e.s();
  shell::F_GET(s, 5, 42, SubFieldOf(e, 9, 5), "9.99",
               [&s] { return shell::F_WHEN(s, 1, "Coeficiente modificado"); }, {});
  e.F_GRUPO();
}

void RunComputation(IncomeEntry& e, ActivityState& st, int k) {
  if (e.MAPARTADO == "D4") {
    F_EMPRS1(e, st, k);
  } else if (e.MAPARTADO == "D5") {
    F_EMPRD51(e, st, k);
  } else {
    F_EMPRD1(e, k);
  }
}

}  // namespace

std::vector<ModuleRow> FindActivities(store::Area& tabla, std::string_view typed) {
  std::string code = PadTo(Trim(typed), 6);
  for (const char* short_code : {"314", "315", "463", "468"}) {
    if (code.compare(0, 3, short_code) == 0) code = std::string(short_code) + ".";
  }
  std::vector<ModuleRow> rows;
  if (Trim(code).empty()) return rows;
  for (tabla.GoTop(); !tabla.Eof(); tabla.Skip()) {
    const store::Record& r = tabla.Get();
    if (r.GetTrimmed("CLAVE") != "3") continue;
    const std::string iae = r.GetText("IAE");
    if (rows.empty() ? iae.compare(0, code.size(), code) != 0 : iae != rows.front().code) continue;
    ModuleRow row;
    row.code = iae;
    row.name = r.GetTrimmed("CON2");
    for (int i = 0; i < 7; ++i) {
      row.names[static_cast<size_t>(i)] = r.GetTrimmed("MODULO" + std::to_string(i + 1));
      row.yields[static_cast<size_t>(i)] = r.GetNumber(10 + i);
    }
    row.excess = r.GetNumber("EXCESO");
    rows.push_back(std::move(row));
  }
  return rows;
}

std::array<Decimal, 16> FarmCoefficients(store::Area& tabla, bool processing) {
  std::array<Decimal, 16> out{};
  size_t i = 0;
  for (tabla.GoTop(); !tabla.Eof() && i < out.size(); tabla.Skip()) {
    if (tabla.Get().GetTrimmed("CLAVE") != "7") continue;
    out[i++] = tabla.Get().GetNumber(processing ? 11 : 10);
  }
  return out;
}

bool F_EMPRD1(IncomeEntry& e, int left) {
  Screen& s = e.s();
  s.UnsetKey('+');
  s.UnsetKey(key::kIns);
  const bool d2 = e.MAPARTADO == "D2";
  const DirectLines l = DirectCompute(e.A_ELEMENTO, left, d2, Sub(e, 4) == "2" && Sub(e, 6) == "+");
  s.Say(12, 27, Fmt(l.income));
  if (d2) {
    s.Say(14, 68, Fmt(l.expenses));
    s.Say(15, 56, Fmt(l.net));
    s.Say(15, 40, l.rate == 10 ? "10" : " 5");
    s.Say(15, 68, Fmt(AmountAt(e.A_ELEMENTO, 21)), Tone::kField);
    s.Say(16, 68, Fmt(l.net - AmountAt(e.A_ELEMENTO, 21)));
  } else {
    s.Say(15, 68, Fmt(l.expenses));
    s.Say(16, 68, Fmt(l.net));
  }
  s.Say(17, 68, Fmt(AmountAt(e.A_ELEMENTO, 26)), Tone::kField);
  s.Say(21, 68, Fmt(AmountAt(e.A_ELEMENTO, 30)));
  return true;
}

bool F_EMPRD(IncomeEntry& e, ActivityState& st) {
  const bool d1 = e.MAPARTADO == "D1";
  auto valid = [&e](int k) { return [&e, k] { return F_EMPRD1(e, k); }; };
  AddAmount(e, 27, 7, 3, kAmount, Help(e, ". Retenciones"), valid(27));
  AddAmount(e, 28, 7, 15, kAmount, Help(e, ". Pagos Fraccionados"), valid(28));
  for (int k = 1; k <= 3; ++k) AddAmount(e, k, 7 + k, 27, kAmount, Help(e, ""), valid(k));
  AddAmount(e, 31, 11, 27, kAmount, Help(e, ""), valid(31));
  e.F_GRUPO();
  for (int k = 5; k <= 12; ++k) AddAmount(e, k, k + 9, 27, kAmount, Help(e, ""), valid(k));
  e.F_GRUPO();
  for (int k = 13; k <= 19; ++k) AddAmount(e, k, k - 6, 68, kAmount, Help(e, ""), valid(k));
  if (d1) {
    AddAmount(e, 20, 14, 68, kAmount, Help(e, ""), valid(20));
  } else {
    AddAmount(e, 21, 15, 68, kAmount,
              Help(e, ". Máximo del conjunto de actividades: 2,000.00"_cp850), valid(21));
  }
  e.F_GRUPO();
  AddAmount(e, 25, 17, 51, kAmount, Help(e, ""), valid(25));
  AddAmount(e, 26, 17, 68, kAmount, Help(e, ""), valid(26));
  AddAmount(e, 24, 18, 68, kAmount, Help(e, ""), valid(24));
  AddAmount(
      e, 23, 19, 68, kAmount, [&e, &st] { return F_WHENRE32(e, st, 23); }, valid(23));
  AddAmount(e, 29, 20, 68, kAmount, Help(e, ""), valid(29));
  return true;
}

bool F_EMPRS1(IncomeEntry& e, ActivityState& st, int left) {
  Screen& s = e.s();
  s.UnsetKey('+');
  s.UnsetKey(key::kIns);
  if (left == 30) return true;
  const ModuleRow& row = st.row;
  const ModuleLines l = ModulesCompute(e.A_ELEMENTO, left, row);
  const Amounts& a = e.A_ELEMENTO;
  if (left < 21) {
    if (left >= 1 && left <= 7) s.Say(6 + left, 36, Fmt(AmountAt(a, 10 + left), "99,999.99"));
    s.Say(14, 35, Fmt(l.modules, kYield));
    s.Say(17, 35, Fmt(l.minored, kYield));
    if (left > 0) {
      s.Say(19, 17, l.excess ? "1.30" : "    ");
      s.Say(19, 28, Fmt(AmountAt(a, 10), "9.99"), Tone::kField);
      s.Say(20, 35, Fmt(AmountAt(a, 22), kYield), Tone::kField);
    }
  }
  if (left < 23) {
    s.Say(8, 68, Fmt(AmountAt(a, 22)));
    s.Say(9, 68, Fmt(AmountAt(a, 21)));
  }
  s.Say(
      13, 68,
      Fmt(AmountAt(a, 22) - AmountAt(a, 21) - AmountAt(a, 31) - AmountAt(a, 23) + AmountAt(a, 27)));
  s.Say(16, 68, Fmt(AmountAt(a, 26)), Tone::kField);
  s.Say(18, 68, Fmt(AmountAt(a, 30)));
  return true;
}

bool F_EMPRS(IncomeEntry& e, ActivityState& st) {
  Screen& s = e.s();
  store::Area& tabla = e.program().areas.Select(shell::kSlotTabla);
  std::vector<ModuleRow> rows = FindActivities(tabla, Sub(e, 2));
  e.program().areas.Select(shell::kSlotRenta);
  if (rows.empty()) return false;
  std::string& choice = e.A_TEXTOELE[6];
  int chosen = choice[0] == '2' && rows.size() > 1 ? 1 : 0;
  if (rows.size() > 1 && Editing(e)) {
    if (!ChooseActivity(e, rows, &chosen)) chosen = 0;
    choice[0] = static_cast<char>('1' + chosen);
  }
  const ModuleRow& row = rows[static_cast<size_t>(chosen)];
  st.row = row;
  const int m = row.count();
  for (int i = 0; i < m; ++i) {
    s.Say(7 + i, 1, PadTo(row.names[static_cast<size_t>(i)], 15));
    s.Say(7 + i, 17, Fmt(row.yields[static_cast<size_t>(i)], "99,999.99"));
    s.Say(7 + i, 26, "x");
  }
  if (m < 7) s.Blank(7 + m, 1, 13, 44);
  s.Say(19, 6, Fmt(row.excess, kYield));
  for (int k = m + 1; k <= 7; ++k) {
    Entry(e, k) = Decimal();
    Entry(e, 10 + k) = Decimal();
  }
  NormalizeModuleIndexes(e.A_ELEMENTO);
  F_EMPRS1(e, st, 0);
  auto valid = [&e, &st](int k) { return [&e, &st, k] { return F_EMPRS1(e, st, k); }; };
  AddAmount(e, 28, 6, 6, kYield, Help(e, ". Pagos Fraccionados"), valid(28));
  for (int i = 1; i <= m; ++i) {
    AddAmount(
        e, i, 6 + i, 27, "99999.99",
        [&e, &st] {  // the help, or why the units were refused
          shell::F_WHEN(e.s(), 4, "");
          if (!st.refusal.empty()) e.s().Say(shell::kMessageRow, shell::kMessageCol, st.refusal);
          st.refusal.clear();
          return true;
        },
        [&e, &st, i] { return ModuleUnitsValid(e, st, i); });
    AddAmount(e, 10 + i, 6 + i, 36, "99,999.99", Help(e, ""), valid(10 + i));
  }
  e.F_GRUPO();
  AddAmount(e, 19, 15, 35, kYield, Help(e, ""), valid(19));
  AddAmount(e, 20, 16, 35, kYield, Help(e, ""), valid(20));
  e.F_GRUPO();
  AddAmount(e, 18, 18, 6, "9.99", Help(e, ". Indice Especial"), [&e, &st] {
    const Decimal v = AmountAt(e.A_ELEMENTO, 18);
    return v > Decimal() && v <= 1_d && F_EMPRS1(e, st, 18);
  });
  AddAmount(e, 8, 18, 17, "9.99", Help(e, ". Indice Pequeña Dimensión"_cp850), [&e, &st] {
    if (AmountAt(e.A_ELEMENTO, 8) == Decimal()) Entry(e, 8) = 1_d;
    return F_EMPRS1(e, st, 8);
  });
  AddAmount(e, 9, 18, 28, "9.99", Help(e, ". Indice Temporada"), [&e, &st] {
    if (AmountAt(e.A_ELEMENTO, 9) == Decimal()) Entry(e, 9) = 1_d;
    return F_EMPRS1(e, st, 9);
  });
  AddAmount(e, 10, 19, 28, "9.99", Help(e, ". Indice Inicio Actividad"), [&e, &st] {
    return IsNewActivityIndex(AmountAt(e.A_ELEMENTO, 10)) && F_EMPRS1(e, st, 10);
  });
  AddAmount(e, 22, 20, 35, kYield, Help(e, ""), valid(22));
  e.F_GRUPO();
  AddAmount(e, 31, 10, 68, kAmount, Help(e, ""), valid(31));
  AddAmount(e, 23, 11, 68, kAmount, Help(e, ""), valid(23));
  AddAmount(e, 27, 12, 68, kAmount, Help(e, ""), valid(27));
  AddAmount(e, 25, 16, 51, kAmount, Help(e, ""), valid(25));
  AddAmount(e, 26, 16, 68, kAmount, Help(e, ""), valid(26));
  AddAmount(
      e, 24, 17, 68, kAmount, [&e, &st] { return F_WHENRE32(e, st, 24); }, valid(24));
  AddAmount(e, 29, 21, 68, kAmount, Help(e, ""), valid(29));
  return true;
}

bool F_EMPRD51(IncomeEntry& e, ActivityState& st, int left, bool index) {
  Screen& s = e.s();
  s.UnsetKey('+');
  s.UnsetKey(key::kIns);
  const FarmLines l =
      FarmCompute(e.A_ELEMENTO, left, index, st.coefficients, FarmIndexes(e.A_TEXTOELE));
  const Amounts& a = e.A_ELEMENTO;
  if (left == 0 || (!index && left <= 16)) {
    for (int i = 0; i < 16; ++i) s.Say(i + 6, 30, Fmt(l.products[static_cast<size_t>(i)], kYield));
    s.Say(7, 52, Fmt(l.incomes));
  }
  s.Say(7, 68, Fmt(AmountAt(a, 18)), Tone::kField);
  s.Say(10, 68, Fmt(l.minored));
  s.Say(13, 68, Fmt(AmountAt(a, 20)), Tone::kField);
  s.Say(14, 68, Fmt(AmountAt(a, 17)));
  s.Say(15, 68, Fmt(AmountAt(a, 29)), Tone::kField);
  s.Say(17, 68, Fmt(l.after_reductions));
  s.Say(19, 68, Fmt(AmountAt(a, 26)), Tone::kField);
  s.Say(21, 68, Fmt(AmountAt(a, 30)));
  return true;
}

bool F_EMPRD5(IncomeEntry& e, ActivityState& st) {
  Screen& s = e.s();
  std::array<Decimal, 16>& coef = st.coefficients;
  if (Sub(e, 3) == " " && Sub(e, 4) == "+") {
    const Decimal modified = shell::ParseEditedNumber(Trim(Sub(e, 10))).value_or(Decimal());
    coef.fill(modified);
  } else {
    coef = FarmCoefficients(e.program().areas.Select(shell::kSlotTabla), Sub(e, 3) == "+");
    e.program().areas.Select(shell::kSlotRenta);
  }
  for (int i = 0; i < 16; ++i) s.Say(i + 6, 26, Fmt(coef[static_cast<size_t>(i)], "9.99"));
  for (const IndexField& f : kIndexFields) {
    std::string& text = e.A_TEXTOELE[f.sub - 1];
    if (shell::ParseEditedNumber(Trim(text)).value_or(Decimal()) == Decimal()) text = "1.00";
  }
  s.Say(14, 64, "5");
  if (Editing(e)) F_EMPRD51(e, st, 0);
  auto valid = [&e, &st](int k) { return [&e, &st, k] { return F_EMPRD51(e, st, k); }; };
  AddAmount(e, 27, 5, 52, kAmount, Help(e, ". Retenciones"), valid(27));
  AddAmount(e, 28, 5, 68, kAmount, Help(e, ". Pagos Fracc"), valid(28));
  e.F_GRUPO();
  for (int k = 1; k <= 16; ++k) AddAmount(e, k, k + 5, 15, kYield, Help(e, ". Ingresos"), valid(k));
  e.F_GRUPO();
  AddAmount(e, 18, 7, 68, kAmount, Help(e, ""), valid(18));
  AddAmount(e, 19, 9, 68, kAmount, Help(e, ""), valid(19));
  e.F_GRUPO();
  for (const IndexField& f : kIndexFields) {
    shell::F_GET(
        s, 12, f.col, SubFieldOf(e, f.sub - 1, 4), "9.99",
        [&s, &f] { return shell::F_WHEN(s, 1, platform::Utf8ToCp850(f.help)); },
        [&e, &st, &f] { return IndexValid(e, st, f); });
  }
  e.F_GRUPO();
  AddAmount(e, 20, 13, 68, kAmount, Help(e, ""), valid(20));
  AddAmount(e, 23, 15, 63, "99", Help(e, ". Reducción Ley 19/95. Válido : 0 ó 25"_cp850),
            [&e, &st] {
              const Decimal v = AmountAt(e.A_ELEMENTO, 23);
              return (v == Decimal() || v == 25_d) && F_EMPRD51(e, st, 23);
            });
  AddAmount(e, 29, 15, 68, kAmount, Help(e, ""), valid(29));
  AddAmount(e, 22, 16, 68, kAmount, Help(e, ""), valid(22));
  AddAmount(e, 25, 19, 48, kAmount, Help(e, ""), valid(25));
  AddAmount(e, 26, 19, 68, kAmount, Help(e, ""), valid(26));
  AddAmount(
      e, 31, 20, 68, kAmount, [&e, &st] { return F_WHENRE32(e, st, 31); }, valid(31));
  return true;
}

bool F_WHENRE32(IncomeEntry& e, ActivityState& st, int k) {
  Screen& s = e.s();
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol,
        "(+) Calculadora / (Insert) Cálculo Reducc.32.2.3 s/Suma Rentas"_cp850);
  auto action = [&e, &st, k](Screen&, shell::Field& field, int pressed) {
    F_CALCRE32(e, st, k, field, pressed);
  };
  s.SetKey('+', action);
  s.SetKey(key::kIns, action);
  return true;
}

void F_CALCRE32(IncomeEntry& e, ActivityState& st, int k, shell::Field& field, int pressed) {
  Screen& s = e.s();
  if (pressed == '+') {
    shell::F_CALCULA(s, field, pressed);
    return;
  }
  Entry(e, k) = Decimal();
  shell::F_ABRECUAD(s, 5, 63, 11, 79, " SUMA RENTAS ");
  Decimal other;
  shell::Form form;
  form.Add(shell::Field(8, 67, shell::Binding(other), kAmount, {}, {}));
  const bool escaped = ReadWindow(s, form);
  shell::F_CIERCUAD(s);
  if (!escaped) Entry(e, k) = LowIncomeReduction(other);
  RunComputation(e, st, k);
  const int row = e.MAPARTADO == "D4" ? 17 : e.MAPARTADO == "D5" ? 20 : 19;
  s.Say(row, 68, Fmt(AmountAt(e.A_ELEMENTO, k)), Tone::kField);
  // Back in the reduction field: its keys again.
  F_WHENRE32(e, st, k);
}

void DATOSD(IncomeEntry& e) {
  Screen& s = e.s();
  shell::RunState& run = e.run();
  const std::string code = e.MAPARTADO;
  ActivityState st;
  if (run.MPASA == " ") {
    e.F_SUMAS(kActivityAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  const bool is_new = e.MREGISELE == 0 && e.MELEMENTO != 9999;
  e.F_INICIELE(10, kActivityAmounts);
  if (code == "D5") {
    const Decimal reduction = AmountAt(e.A_ELEMENTO, 23);
    if (is_new || (reduction != Decimal() && reduction != 25_d)) Entry(e, 23) = Decimal();
  }
  if (code == "D4") NormalizeModuleIndexes(e.A_ELEMENTO);
  for (;;) {
    s.Blank(5, 1, 5, code == "D5" ? 46 : 78);
    s.Say(5, 1, "ELEMENTO: ");
    s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
    e.A_TEXTOELE = SplitTexto(e.MTEXTO, LayoutOf(code));
    AddRow5(e);
    e.F_GRUPO();
    if (code == "D5") AddFarmReduction(e);
    bool built = true;
    if (code == "D4") {
      built = F_EMPRS(e, st);
    } else if (code == "D5") {
      built = F_EMPRD5(e, st);
    } else {
      built = F_EMPRD(e, st);
    }
    if (!built) {
      e.MTEXTO = RebuildTexto(code, e.A_TEXTOELE);
      s.console().Restore(run.MPANTAENTR);
      if (run.MPASA == "+" && s.LastKey() == key::kEsc) break;  // left with Esc
      if (Trim(Sub(e, 2)).empty() || e.MELIMINA != "-") {
        // No code (or a deletion under way): straight to the confirmation.
      } else {
        s.Beep();
        s.Beep();
        s.ClearMessage();
        s.Say(shell::kMessageRow, shell::kMessageCol,
              "¡ Epigrafe del I.A.E. Incorrecto ! Pulse una tecla para continuar."_cp850);
        (void)s.ReadKey();
        s.ClearMessage();
        if (run.MPASA == "-") continue;  // the code is asked again
        break;
      }
    }
    if (!Editing(e)) RunComputation(e, st, 0);
    if (e.F_FINALELE(10, kActivityAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    run.MPASA = "-";
  }
  s.console().Restore(run.MPANTAENTR);
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
