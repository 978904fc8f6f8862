/*
 * Edits a circular's text file. The name is asked, the file is read (or its creation offered), and
 * the text is edited in a framed TextEditor with the key help on the left. Then the program asks
 * whether to save and whether to print, until the user confirms. Saving writes the edited lines
 * whole with WriteCircular; the test copy loads them into CircularWorkTable and prints them with
 * IMPRCIRC under a placeholder addressee.
 */
#include "office/editcirc.h"

#include <string>
#include <vector>

#include "office/circular.h"
#include "office/text_editor.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/prompts.h"
#include "shell/report_output.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;

// The editing area inside its frame (rows 6-23, columns 15-76).
constexpr int kTop = 7, kLeft = 16, kHeight = 16, kWidth = 60;

void ShowKeyHelp(shell::Screen& s) {
  const char* help[] = {"MOVIM.CURSOR", "------------", "^ = \"Ctrl+\"", "Flechas",
                        "Ini/Fin Lin.", "^Ini/Fín Tex", "Re/Av Págin.",  "^Re Pág.Inic",
                        "^Av Pág.Fín.", "COMANDOS",     "--------",      "Esc:No usar",
                        "^W Acabar",    "^Y Borr.Lin.", "^T  \"   Pal.", "^B Reformat."};
  // The help texts are UTF-8 literals, converted to CP850 for the screen, and shown on rows 6 to
  // 21 at column 1.
  for (int i = 0; i < 16; ++i) s.Say(6 + i, 1, platform::Utf8ToCp850(help[i]));
}

// A "+"/"-" answer typed after `label` at (row, 17); asked until it is one
// of them, so that no key skips the question.
void AskSign(shell::Screen& s, int row, const char* label, std::string& answer) {
  s.Say(row, 17, label);
  do {
    // The check refuses any other answer on the field; the loop around it covers a Read that ends
    // without one.
    shell::F_GET(s, row, 17 + 21, answer, "!", {}, [&s, &answer] {
      if (answer == "+" || answer == "-") return true;
      s.Refuse("[+] Si / [-] No");
      return false;
    });
    s.Read();
  } while (answer != "+" && answer != "-");
}

// The test copy of `lines` with the address block's placeholders.
void PrintTestCopy(shell::Program& p, const std::string& file_name,
                   const std::vector<std::string>& lines) {
  shell::Screen& s = p.screen;
  auto out = shell::ReportOutput::Open(p, "PRUEBA.LST");
  // Without an output nothing is loaded or printed.
  if (out == nullptr) return;
  auto work = CircularWorkTable::Load(p, lines);  // RENTABLA comes back with it
  if (!work.ok()) return shell::ShowFailure(s, "NO SE PUDO CARGAR LA CIRCULAR");
  const std::vector<std::string> loaded = (*work)->Lines();
  // Empty when the work table holds no record.
  if (loaded.empty()) {
    s.Beep();
    s.ClearMessage();
    s.Say(shell::kMessageRow, 1, "¡ NO HAY TEXTO QUE IMPRIMIR !"_cp850);
    s.ReadKey();
    s.ClearMessage();
    return;
  }
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "IMPRIMIENDO . . .");
  // The addressee block gets placeholder texts, with 17 head lines instead of the default 18.
  IMPRCIRC(p, *out, loaded, file_name,
           {"NOMBRE", {"DIRECCION", "C.POSTAL  POBLACION"}, "DECLA.", /*head_lines=*/17});
  (void)out->Close(/*eject=*/false);
  s.ClearMessage();
}

// The text after editing `text` full-screen under `title`.
std::vector<std::string> EditText(shell::Program& p, const std::string& title,
                                  const std::vector<std::string>& text) {
  shell::Screen& s = p.screen;
  s.Blank(0, 0, 24, 79);
  shell::MenuBackground(p, title);
  ShowKeyHelp(s);
  s.Box(kTop - 1, kLeft - 1, kTop + kHeight, kLeft + kWidth, p.run().MMARCO, shell::Tone::kTitle);
  TextEditor editor(kTop, kLeft, kHeight, kWidth);
  editor.SetText(text);
  editor.Edit(s);
  // The background is drawn again so that the save and print questions come on a screen without
  // the editor.
  shell::MenuBackground(p, title);
  return editor.Lines();
}

}  // namespace

void EDITCIRC(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::MenuBackground(p, " 6.3.- EDITAR CIRCULARES ");
  s.Beep();
  s.Say(8, 10, "¡ ATENCION ! Con esta opción podrá"_cp850);
  s.Say(9, 10, "modificar una circular o crearla");
  s.Say(10, 10, "si todavía no existe."_cp850);
  const std::string name =
      AskCircularName(s, "Nombre del Texto a Editar :           [        ] Salir");
  if (name.empty()) return;
  const std::string file_name = name + ".TXT";
  std::vector<std::string> text;
  auto read = ReadCircular(p.File(file_name));
  // Three outcomes: the file's lines; a missing file, which may be created starting from empty
  // text; or any other failure, shown before leaving.
  if (read.ok()) {
    text = std::move(read).value();
  } else if (read.status().IsNotFound()) {
    if (!shell::AskOption(s, "¿ CREARLA ?   [ ]  [+] Si / [-] No  ¡ NO ESTA CREADA !"_cp850, 19,
                          "+-")) {
      return;
    }
    s.ClearMessage();
  } else {
    return shell::ShowFailure(s, shell::FailureText(read.status()));
  }

  const std::string title = " 6.3.- EDITAR CIRCULAR : " + file_name + " ";
  text = EditText(p, title, text);

  // Both answers start blank, so AskSign insists on a "+" or "-" the first time; on review they
  // keep the last answers given.
  std::string save = " ", print = " ";
  for (;;) {
    AskSign(s, 12, "Guardar Texto   +/-: ", save);
    AskSign(s, 14, "Imprimir Prueba +/-: ", print);
    std::string confirm = "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir"_cp850;
    if (print == "+") {  // the warning at column 48
      // The prompt is padded or cut to 48 - kMessageCol characters so that the printer warning
      // follows it; this happens only when printing is asked.
      confirm.resize(48 - shell::kMessageCol, ' ');
      confirm += "¡ PREPARE LA IMPRESORA !"_cp850;
    }
    // A blank answer goes on; "-" leaves with nothing saved or printed; "+" asks both questions
    // again.
    shell::AskOption(s, confirm, 19, " +-");
    if (p.run().MOPCION == "-") return;
    if (p.run().MOPCION == "+") continue;
    s.ClearMessage();
    s.Say(shell::kMessageRow, shell::kMessageCol, "PROCESANDO . . .");
    if (save == "+") {
      if (Status saved = WriteCircular(p.File(file_name), text); !saved.ok()) {
        shell::ShowFailure(s, shell::FailureText(saved));
        continue;  // the text is still here: save again or leave
      }
    }
    break;
  }
  s.ClearMessage();
  // Printing comes after the loop and uses the edited text, whether or not it was saved.
  if (print == "+") PrintTestCopy(p, file_name, text);
}

}  // namespace tribolex::office
