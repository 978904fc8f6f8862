#include "lists/settings_screen.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/prompts.h"
#include "shell/windows.h"

namespace tribolex::lists {
namespace {

namespace fs = std::filesystem;
using platform::cp850_literals::operator""_cp850;
using shell::Program;
using shell::Screen;

constexpr int kLabelCol = 11;
constexpr int kAnswerCol = 32;
// The developer's tax number shares the version's row.
constexpr int kNifLabelCol = 41;
constexpr int kNifAnswerCol = 61;

struct Label {
  int row;
  int col;
  const char* text;  // UTF-8 source text
};

const std::vector<Label>& Labels() {
  static const std::vector<Label> labels = {
      {5, kLabelCol, "Versión Programa   : "},
      {5, kNifLabelCol, "NIF Desarrollador : "},
      {6, kLabelCol, "Fecha de Trabajo   : "},
      {7, kLabelCol, "Impresión de Listados"},
      {8, kLabelCol, "en programa Windows:    ([+] Sí /[-] Impresión en LPT1)"},
      {9, kLabelCol, "Ruta\\programa Wind.:"},
      {10, kLabelCol, "Comprobar el Estado"},
      {11, kLabelCol, "de Impresora LPT1  :    (+/-) En Visualiz./Listados LPT1"},
      {12, kLabelCol, "Tamaño de Página   :    (72/66) En Visualiz./Listados LPT1"},
      {13, kLabelCol, "Avisos Sonoros     :    (+/-)"},
      {14, kLabelCol, "Confirmar Entradas :    (+/-)"},
      {15, kLabelCol, "Tipo de Cursor     :    (1='_'/2='▄'/3='█'/4='▀')"},
      {16, kLabelCol, "Facturar al Acabar :    (+/-)"},
      {17, kLabelCol, "PDF nombre Fichero :    (+/-) Imprime en 1ª página"},
      {18, kLabelCol, "PDF Impresión única:    (+/-) Una declaración cada vez 2.7 y 3.5"},
      {19, kLabelCol, "PDF Imprimir copia :    (+/-) Copia en impresión directa 1.8"},
      {20, kLabelCol, "PDF lengua autonóm.:    (E)spañol-Castellano /(C)atalán"},
      {21, 35, "(G)allego /(V)alenciano"},
  };
  return labels;
}

// The values the form edits; the sound answer stands for MMEMAVISO.
struct Values {
  Date fecha;
  std::string impwin, dirwin, impre, sound, confir, factur, refer, solo1, copia, lengu;
  int page = 72;
  int cursor = 1;
  // The program's version and the developer's tax number that every
  // filing file carries.
  std::string version, nifdes;
  bool operator==(const Values&) const = default;
};

std::string Fit(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The developer's number is nine letters or digits, or left blank.
bool ValidNif(const std::string& nif) {
  if (nif.find_first_not_of(' ') == std::string::npos) return true;
  if (nif.size() != 9) return false;
  for (char c : nif) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

Values Current(Program& p) {
  const shell::Settings& m = p.settings();
  const shell::RunState& run = p.run();
  return {run.MFECHA,
          m.MMEMIMPWIN,
          m.MMEMDIRWIN,
          m.MMEMIMPRE,
          m.MMEMAVISO.empty() ? "-" : "+",
          m.MMEMCONFIR,
          m.MMEMFACTUR,
          m.MMEMREFER,
          m.MMEMSOLO1,
          m.MMEMCOPIA,
          m.MMEMLENGU,
          run.MLONG,
          run.MCURSOR,
          Fit(m.MMEMVERSIO, 4),
          Fit(m.MMEMNIFDES, 9)};
}

// The form on `v`; read it when `read`.
void Form(Screen& s, Values& v, bool read) {
  for (const Label& label : Labels())
    s.Say(label.row, label.col, platform::Utf8ToCp850(label.text));
  auto sign = [&s](std::string& var) {
    return [&s, &var] {
      if (var == "+" || var == "-") return true;
      s.Refuse("Admitido: + o -");
      return false;
    };
  };
  s.pending().Clear();
  shell::F_GET(s, 5, kAnswerCol, v.version, "XXXX", {}, [&s, &v] {
    if (v.version.find_first_not_of(' ') != std::string::npos) return true;
    s.Refuse("Obligatoria");
    return false;
  });
  shell::F_GET(s, 5, kNifAnswerCol, v.nifdes, "!!!!!!!!!", {}, [&s, &v] {
    if (ValidNif(v.nifdes)) return true;
    s.Refuse("9 letras o cifras, o en blanco");
    return false;
  });
  shell::F_GET(s, 6, kAnswerCol, v.fecha);
  shell::F_GET(s, 8, kAnswerCol, v.impwin, "#", {}, sign(v.impwin));
  shell::F_GET(s, 9, kAnswerCol, v.dirwin, std::string(v.dirwin.size(), '!'));
  shell::F_GET(s, 11, kAnswerCol, v.impre, "#", {}, sign(v.impre));
  shell::F_GET(s, 12, kAnswerCol, v.page, "99", {}, [&s, &v] {
    if (v.page == 72 || v.page == 66) return true;
    s.Refuse("Admitido: 72 o 66");
    return false;
  });
  shell::F_GET(s, 13, kAnswerCol, v.sound, "#", {}, sign(v.sound));
  shell::F_GET(s, 14, kAnswerCol, v.confir, "#", {}, sign(v.confir));
  shell::F_GET(s, 15, kAnswerCol, v.cursor, "9", {}, [&s, &v] {
    if (v.cursor >= 1 && v.cursor <= 4) return true;
    s.Refuse("Admitido: 1 a 4");
    return false;
  });
  shell::F_GET(s, 16, kAnswerCol, v.factur, "#", {}, sign(v.factur));
  shell::F_GET(s, 17, kAnswerCol, v.refer, "#", {}, sign(v.refer));
  shell::F_GET(s, 18, kAnswerCol, v.solo1, "#", {}, sign(v.solo1));
  shell::F_GET(s, 19, kAnswerCol, v.copia, "#", {}, sign(v.copia));
  shell::F_GET(s, 20, kAnswerCol, v.lengu, "!", {}, [&s, &v] {
    if (v.lengu.size() == 1 && std::string("ECGV").find(v.lengu) != std::string::npos) return true;
    s.Refuse("Admitido: E, C, G o V");
    return false;
  });
  if (read) {
    s.Read();
  } else {
    s.pending().Clear();
  }
}

// Puts the values into effect and redraws the menu background.
void Apply(Program& p, const Values& v) {
  shell::Settings& m = p.settings();
  shell::RunState& run = p.run();
  run.MFECHA = v.fecha;
  m.MMEMIMPWIN = v.impwin;
  m.MMEMDIRWIN = v.dirwin;
  m.MMEMIMPRE = v.impre;
  m.MMEMAVISO = v.sound == "+" ? "\a" : "";
  m.MMEMCONFIR = v.confir;
  m.MMEMFACTUR = v.factur;
  m.MMEMREFER = v.refer;
  m.MMEMSOLO1 = v.solo1;
  m.MMEMCOPIA = v.copia;
  m.MMEMLENGU = v.lengu;
  m.MMEMVERSIO = v.version;
  m.MMEMNIFDES = v.nifdes;
  run.MLONG = v.page;
  m.MMEMPAGINA = v.page;
  run.MCURSOR = v.cursor;
  p.screen.ResetConfirm();
  p.console().SetCursorShape(run.MCURSOR);
  if (!p.console().HasColor()) m.MMEMCOLOR = "-";
  Screen& s = p.screen;
  s.Blank(0, 0, 24, 79);
  shell::DrawFrames(s);
  run.MPANTAMENU = p.console().Save(0, 0, 24, 79);
  shell::MenuBackground(p, " 5.4.- CONFIGURACIONES ");
}

// RENSOLO1.POS mirrors MMEMSOLO1 for the programs that read it.
void FollowSolo1Marker(Program& p) {
  std::error_code ec;
  const fs::path pos = p.File("RENSOLO1.POS");
  if (p.settings().MMEMSOLO1 == "+") {
    if (!fs::exists(pos, ec) && fs::exists(p.File("RENSOLO1.NEG"), ec)) {
      fs::copy_file(p.File("RENSOLO1.NEG"), pos, ec);
    }
  } else if (fs::exists(pos, ec)) {
    fs::remove(pos, ec);
  }
}

}  // namespace

void Configure(Program& p) {
  Screen& s = p.screen;
  shell::MenuBackground(p, " 5.4.- CONFIGURACIONES ");
  Values v = Current(p);
  Form(s, v, false);
  while (true) {
    s.set_confirm(false);
    const bool review = shell::AskOption(s, "¿ CORRECTO ?  [ ]  [+] Revisar"_cp850, 19, " +") &&
                        p.run().MOPCION == "+";
    s.ResetConfirm();
    if (!review) break;
    s.ClearMessage();
    const Values before = v;
    Form(s, v, true);
    if (v == before) continue;
    Apply(p, v);
    Form(s, v, false);
  }
  p.settings().MMEMCURSOR = p.run().MCURSOR;
  Status saved = p.SaveSettings();
  FollowSolo1Marker(p);
  if (!saved.ok()) shell::ShowFailure(s, "NO SE PUDO GUARDAR LA CONFIGURACION");
}

}  // namespace tribolex::lists
