/*
 * Sends a report's pages either to a printer port or to a temporary text file, which becomes the
 * final file and opens in the viewer. Open picks the destination from the settings, and the
 * PagePrinter writes every byte through Send. EndSheet separates sheets, and Close finishes the
 * request once. The destructor cleans up a request left unclosed.
 */
#include "shell/report_output.h"

#include <unistd.h>

#include <system_error>

#include "platform/cp850.h"

namespace tribolex::shell {

using platform::cp850_literals::operator""_cp850;

bool PrinterReady(Screen& s, platform::PrinterPort& port) {
  while (!port.Ready()) {
    s.Beep();
    s.ClearMessage();
    s.Say(kMessageRow, kMessageCol, "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir"_cp850);
    if (s.ReadKey() == '-') {
      s.ClearMessage();
      return false;
    }
  }
  return true;
}

ReportOutput::ReportOutput(Program& p, std::unique_ptr<platform::PrinterPort> port,
                           std::filesystem::path final_path)
    : p_(p),
      port_(std::move(port)),
      final_(std::move(final_path)),
      page_([this](std::string_view bytes) { return Send(bytes); }, port_ ? "\r\n" : "\n") {}

ReportOutput::~ReportOutput() {
  if (closed_) return;
  if (port_) (void)port_->Close();
  if (file_.is_open()) {
    file_.close();
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
  }
}

Status ReportOutput::Send(std::string_view bytes) {
  if (port_) return port_->Write(bytes);
  // Skipping empty writes keeps last_ from reading the back of an empty view and leaves its value
  // as it was.
  if (bytes.empty()) return Status::Ok();
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  last_ = bytes.back();
  return file_ ? Status::Ok() : Status::IOError(temp_.string() + ": write failed");
}

void ReportOutput::EndSheet(int& MLIN) {
  if (port_) {
    page_.NewSheet();
    MLIN = 0;
  } else {
    // Example: MLIN 60 puts the dashes on row 61 and leaves MLIN at 62.
    page_.Put(MLIN + 1, 0, std::string(79, '-'));
    MLIN += 2;
  }
}

Status ReportOutput::Close(bool eject) {
  if (closed_) return Status::Ok();
  // Marked closed first, so the destructor does not close the port or remove files again after a
  // failure below.
  closed_ = true;
  if (!port_) return CloseTextFile();
  if (eject) page_.NewSheet();
  Status status = page_.Flush();
  Status closed = port_->Close();
  // A flush failure is reported in preference to a close failure; the port is closed either way.
  if (status.ok()) status = closed;
  if (!status.ok()) ShowFailure(p_.screen, "ERROR DE IMPRESORA");
  return status;
}

Status ReportOutput::CloseTextFile() {
  Status status = page_.Flush();
  if (status.ok() && last_ != '\n') status = Send("\n");
  file_.close();
  if (status.ok() && !file_) status = Status::IOError(temp_.string() + ": write failed");
  std::error_code ec;
  if (status.ok()) {
    std::filesystem::rename(temp_, final_, ec);
    if (ec) status = Status::IOError(final_.string() + ": " + ec.message());
  }
  if (!status.ok()) {
    std::filesystem::remove(temp_, ec);
    ShowFailure(p_.screen, "NO SE PUDO ESCRIBIR " + final_.filename().string());
    return status;
  }
  // The viewer opens only a file that was renamed into place; a viewer failure leaves the file
  // where it is.
  status = p_.viewer.Open(final_);
  if (!status.ok()) {
    ShowFailure(p_.screen, "NO SE PUDO ABRIR EL VISOR. FICHERO: " + final_.filename().string());
  }
  return status;
}

std::unique_ptr<ReportOutput> ReportOutput::Open(Program& p, const std::string& file_name,
                                                 int page_length) {
  std::unique_ptr<ReportOutput> out;
  if (p.settings().MMEMIMPWIN == "+") {
    const std::filesystem::path final_path = p.File(file_name);
    out.reset(new ReportOutput(p, nullptr, final_path));
    out->temp_ = final_path;
    // Example: LISTADO.TXT is written as LISTADO.TXT.4321.tmp by process 4321.
    out->temp_ += "." + std::to_string(::getpid()) + ".tmp";
    out->file_.open(out->temp_, std::ios::binary | std::ios::trunc);
    if (!out->file_) {
      out->closed_ = true;
      ShowFailure(p.screen, "NO SE PUDO CREAR " + file_name);
      return nullptr;
    }
    return out;
  }
  auto port = p.OpenPrinter();
  if (!port.ok()) {
    ShowFailure(p.screen, "IMPRESORA NO CONFIGURADA");
    return nullptr;
  }
  if (p.settings().MMEMIMPRE == "+" && !PrinterReady(p.screen, **port)) return nullptr;
  out.reset(new ReportOutput(p, std::move(*port), {}));
  const std::string control = {
      '\x1b', 'C', static_cast<char>(page_length > 0 ? page_length : p.run().MLONG), '\r'};
  if (!out->port_->Write(control).ok()) {
    ShowFailure(p.screen, "ERROR DE IMPRESORA");
    return nullptr;
  }
  return out;
}

}  // namespace tribolex::shell
