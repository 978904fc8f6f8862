#include "shell/page_prompt.h"

#include <cstdio>
#include <system_error>

#include "platform/cp850.h"
#include "shell/key_actions.h"
#include "shell/prompts.h"
#include "shell/windows.h"

namespace tribolex::shell {
namespace {

using platform::cp850_literals::operator""_cp850;

// Binds keys to an action for as long as it lives.
class ScopedKeys {
 public:
  ScopedKeys(Screen& s, std::initializer_list<int> keys, const KeyAction& action)
      : s_(s), keys_(keys) {
    for (int k : keys_) s_.SetKey(k, action);
  }
  ~ScopedKeys() {
    for (int k : keys_) s_.UnsetKey(k);
  }
  ScopedKeys(const ScopedKeys&) = delete;
  ScopedKeys& operator=(const ScopedKeys&) = delete;

 private:
  Screen& s_;
  std::vector<int> keys_;
};

// Waits for a key after a message on row 23; returns the key.
int Tell(Screen& s, const std::string& cp850) {
  s.Beep();
  s.ClearMessage();
  s.Say(kMessageRow, kMessageCol, cp850);
  return s.ReadKey();
}

}  // namespace

std::string F_PAGINA(Program& p, const PagePromptTexts& texts,
                     const std::function<bool(std::string_view code)>& has_data) {
  Screen& s = p.screen;
  RunState& run = p.run();
  while (true) {
    const bool screen = run.MOPCION == "2";
    s.ClearMessage();
    F_CENTRA(s, 3, 1, 78, screen ? texts.screen_title : texts.printer_title);
    const std::string& codes = screen ? texts.screen_codes : texts.printer_codes;
    const std::string more =
        screen ? "/ [+ ] Por Impresora" : "/ [+ ] Por Pantalla / [00] Todas con \"->\"";
    s.Beep();
    s.Say(kMessageRow, kMessageCol, "¿ PAGINA ?    [  ]  [- ] Salir "_cp850 + more);
    std::string code = "  ";
    const std::string valid = codes + "+ - ";
    {
      ScopedKeys keys(s, {'+', '-'}, F_SETMENU);
      s.set_confirm(false);
      Form form;
      form.Add(Field(kMessageRow, 19, Binding(code), "!!", {},
                     [&s, &code, &valid] { return code != "  " && F_MENU(s, code, valid); }));
      s.Read(form);
      s.ResetConfirm();
    }
    code.resize(2, ' ');
    if (code[0] == '-') return "-";
    if (code[0] == '+') {
      run.MOPCION = screen ? "3" : "2";
      continue;
    }
    if (!has_data(code)) {
      Tell(s, "¡ PAGINA SIN DATOS !. Pulse una tecla ..."_cp850);
      continue;
    }
    return code;
  }
}

bool PrinterReady(Screen& s, platform::PrinterPort& port) {
  while (!port.Ready()) {
    if (Tell(s, "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir"_cp850) == '-') return false;
  }
  return true;
}

ReportOutput::ReportOutput(std::unique_ptr<platform::PrinterPort> port, std::filesystem::path file)
    : port_(std::move(port)),
      file_(std::move(file)),
      page_(
          [this](std::string_view bytes) {
            if (port_) return port_->Write(bytes);
            text_.append(bytes);
            return Status::Ok();
          },
          port_ ? "\r\n" : "\n") {}

ReportOutput::~ReportOutput() = default;

std::unique_ptr<ReportOutput> ReportOutput::Open(Program& p, const std::string& text_file) {
  if (p.settings().MMEMIMPWIN == "+") {
    return std::unique_ptr<ReportOutput>(new ReportOutput(nullptr, p.File(text_file)));
  }
  auto port = p.OpenPrinter();
  if (!port.ok()) {
    ShowFailure(p.screen, "IMPRESORA NO DISPONIBLE");
    return nullptr;
  }
  if (p.settings().MMEMIMPRE == "+" && !PrinterReady(p.screen, **port)) return nullptr;
  std::unique_ptr<ReportOutput> out(new ReportOutput(std::move(*port), {}));
  // Page length of the printer: ESC "C" and the number of lines.
  const std::string length = {'\x1b', 'C', static_cast<char>(p.run().MLONG)};
  (void)out->port_->Write(length);
  return out;
}

void ReportOutput::EndSheet(int& MLIN) {
  if (port_) {
    page_.NewSheet();
    MLIN = 0;
  } else {
    page_.Put(MLIN + 1, 0, std::string(79, '-'));
    MLIN += 2;
  }
}

void ReportOutput::Close(Program& p) {
  Status status = page_.Flush();
  if (port_) {
    Status closed = port_->Close();
    if (status.ok()) status = closed;
    if (!status.ok()) ShowFailure(p.screen, "NO SE PUDO IMPRIMIR");
    return;
  }
  if (!text_.empty() && text_.back() != '\n') text_ += '\n';
  // Written whole: a temporary name, then the rename.
  std::filesystem::path temp = file_;
  temp += ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool written = f != nullptr && std::fwrite(text_.data(), 1, text_.size(), f) == text_.size();
  if (f != nullptr) written = std::fclose(f) == 0 && written;
  std::error_code ec;
  if (written) std::filesystem::rename(temp, file_, ec);
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    ShowFailure(p.screen, "NO SE PUDO ESCRIBIR " + file_.filename().string());
    return;
  }
  if (!p.viewer.Open(file_).ok()) {
    ShowFailure(p.screen,
                "NO SE PUDO ABRIR EL VISOR; EL FICHERO QUEDA EN " + file_.filename().string());
  }
}

}  // namespace tribolex::shell
