#include "shell/report_output.h"

#include <unistd.h>

#include <system_error>

#include "platform/cp850.h"

namespace tribolex::shell {
namespace {

using platform::cp850_literals::operator""_cp850;

// Waits until the port is ready; false when the user gives up with "-".
bool WaitUntilReady(Program& p, platform::PrinterPort& port) {
  while (!port.Ready()) {
    p.screen.Beep();
    p.screen.ClearMessage();
    p.screen.Say(kMessageRow, kMessageCol, "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir"_cp850);
    if (p.screen.ReadKey() == '-') {
      p.screen.ClearMessage();
      return false;
    }
  }
  return true;
}

}  // namespace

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
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file_ ? Status::Ok() : Status::IOError(temp_.string() + ": write failed");
}

Status ReportOutput::Close(bool eject) {
  if (closed_) return Status::Ok();
  closed_ = true;
  Status status = page_.Flush();
  if (port_) {
    if (status.ok()) status = port_->Write(eject ? "\r\n\f" : "\r\n");
    Status closed = port_->Close();
    if (status.ok()) status = closed;
    if (!status.ok()) ShowFailure(p_.screen, "ERROR DE IMPRESORA");
    return status;
  }
  if (status.ok()) {
    file_ << "\n";
    file_.close();
    if (!file_) status = Status::IOError(temp_.string() + ": write failed");
  }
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
  status = p_.viewer.Open(final_);
  if (!status.ok()) ShowFailure(p_.screen, "NO SE PUDO ABRIR EL VISOR");
  return status;
}

std::unique_ptr<ReportOutput> OpenReportOutput(Program& p, const std::string& file_name) {
  std::unique_ptr<ReportOutput> out;
  if (p.settings().MMEMIMPWIN == "+") {
    const std::filesystem::path final_path = p.File(file_name);
    out.reset(new ReportOutput(p, nullptr, final_path));
    out->temp_ = final_path;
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
  if (p.settings().MMEMIMPRE == "+" && !WaitUntilReady(p, **port)) return nullptr;
  out.reset(new ReportOutput(p, std::move(*port), {}));
  std::string control =
      "\x1b"
      "C";
  control += static_cast<char>(p.run().MLONG);
  control += "\r";
  if (!out->port_->Write(control).ok()) {
    ShowFailure(p.screen, "ERROR DE IMPRESORA");
    return nullptr;
  }
  return out;
}

}  // namespace tribolex::shell
