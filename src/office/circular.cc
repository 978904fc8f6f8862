#include "office/circular.h"

#include <sstream>

#include "platform/cp850.h"
#include "platform/file.h"
#include "shell/data_tables.h"
#include "shell/field_routines.h"
#include "shell/picture.h"
#include "store/table.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;

constexpr int kSlotCircular = shell::kSlotTabla;
constexpr size_t kLineWidth = 80;

std::string RightTrim(std::string text) {
  const size_t last = text.find_last_not_of(' ');
  text.resize(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : RightTrim(text.substr(first));
}

Status OpenWorkTable(store::WorkAreas& areas, const std::filesystem::path& folder) {
  const std::filesystem::path table = folder / "RENCIRCU.DBF";
  std::error_code ec;
  if (!std::filesystem::exists(table, ec)) {
    auto schema = store::Schema::Make(
        {{"TEXTO", store::FieldType::kCharacter, static_cast<int>(kLineWidth)}});
    if (!schema.ok()) return schema.status();
    if (Status s = store::Table::Create(table, **schema); !s.ok()) return s;
  }
  areas.Close(kSlotCircular);
  Status s = areas.Use(kSlotCircular, table, "RENCIRCU", {}, store::OpenMode::kExclusive);
  if (s.ok()) s = areas.Select(kSlotCircular).Zap();
  return s;
}

}  // namespace

Result<std::unique_ptr<CircularWorkTable>> CircularWorkTable::Load(
    shell::Program& p, const std::filesystem::path& text) {
  auto lines = ReadCircular(text);
  if (!lines.ok()) return lines.status();
  return Load(p, *lines);
}

Result<std::unique_ptr<CircularWorkTable>> CircularWorkTable::Load(
    shell::Program& p, const std::vector<std::string>& lines) {
  std::unique_ptr<CircularWorkTable> work(new CircularWorkTable(p));
  if (Status s = OpenWorkTable(p.areas, p.folder); !s.ok()) return s;
  store::Area& area = p.areas.Select(kSlotCircular);
  for (const std::string& line : lines) {
    size_t at = 0;
    do {
      if (!area.ADDREC(0)) return area.error().ok() ? Status::IOError("RENCIRCU") : area.error();
      Status s = area.Replace("TEXTO", line.substr(at, kLineWidth));
      if (!s.ok()) return s;
      at += kLineWidth;
    } while (at < line.size());
  }
  return work;
}

CircularWorkTable::~CircularWorkTable() {
  store::WorkAreas& areas = p_.areas;
  if (areas.Select(kSlotCircular).alias() == "RENCIRCU") (void)areas.Select(kSlotCircular).Zap();
  areas.Close(kSlotCircular);
  if (!areas.Use(kSlotCircular, p_.folder / "RENTABLA.DBF", "RENTABLA").ok()) {
    shell::ShowFailure(p_.screen, "NO SE PUDO ABRIR RENTABLA");
  }
  areas.Select(shell::kSlotLista);
}

std::vector<std::string> CircularWorkTable::Lines() {
  store::Area& area = p_.areas.Select(kSlotCircular);
  std::vector<std::string> lines;
  for (area.GoTop(); !area.Eof(); area.Skip())
    lines.push_back(RightTrim(area.Get().GetText("TEXTO")));
  return lines;
}

bool ValidCircularName(const std::string& name) {
  const std::string trimmed = RightTrim(name);
  if (trimmed.empty() || trimmed.size() > 8) return false;
  for (char c : trimmed) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string AskCircularName(shell::Screen& s, const std::string& prompt) {
  s.Say(12, 10, prompt);
  std::string name(8, ' ');
  for (;;) {
    shell::F_GET(s, 12, 38, name, "!!!!!!!!");
    s.Read();
    s.Blank(13, 48, 16, 79);
    if (name.find_first_not_of(' ') == std::string::npos) return {};
    if (ValidCircularName(name)) return RightTrim(name);
    s.Beep();
    s.Say(13, 48, "¡ NOMBRE NO VALIDO ! Solo :"_cp850);
    s.Say(14, 48, "Letras : A hasta Z, sin Ñ ni ñ"_cp850);
    s.Say(15, 48, "Números: Todos"_cp850);
    s.Say(16, 48, "Signos : _");
  }
}

Result<std::vector<std::string>> ReadCircular(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    return Status::NotFound(file.filename().string() + " no existe");
  }
  Result<std::string> text = platform::ReadWholeFile(file);
  if (!text.ok()) return text.status();
  std::vector<std::string> lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

Status WriteCircular(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += RightTrim(line) + "\r\n";
  return platform::WriteWholeFile(file, text);
}

void IMPRCIRC(shell::Program& p, shell::ReportOutput& out, const std::vector<std::string>& lines,
              const std::string& file_name, const CircularAddressee& to) {
  const shell::Settings& set = p.settings();
  const bool printer = !out.to_text_file();
  auto ctl = [printer](const char* bytes) { return printer ? std::string(bytes) : std::string(); };
  shell::PagePrinter& page = out.page();
  const int per_page = std::max(p.run().MLONG - 12, 1);
  int count = per_page, page_number = 0, row = 0;
  auto down = [&row](int n) { row += n; };
  auto put = [&page, &row](int col, const std::string& text) { page.Put(row, col, text); };
  for (const std::string& text : lines) {
    if (count >= per_page) {
      if (page_number > 0) {
        down(2);
        put(40, "-" + std::to_string(page_number) + "-");
        out.EndSheet(row);
      }
      ++page_number;
      if (page_number == 1) {
        if (set.MMEMCABE == "+") {
          const std::string header[] = {set.MMEMLINEA1, set.MMEMLINEA2, set.MMEMLINEA3,
                                        set.MMEMLINEA4, set.MMEMLINEA5, set.MMEMLINEA6};
          for (int i = 0; i < 6; ++i) {
            down(1);
            const std::string t = RightTrim(header[i]);
            put(10, i == 0 ? ctl("\x1b"
                                 "E\x0e") +
                                 t +
                                 ctl("\x14\x1b"
                                     "F")
                    : i == 1 ? ctl("\x0f\x0e") + t + ctl("\x12")
                             : ctl("\x0f") + t + ctl("\x12"));
          }
        } else {
          down(6);
        }
        down(4);
        put(40, to.name);
        down(1);
        put(40, to.address[0]);
        down(1);
        put(40, to.address[1]);
        down(2);
        put(10, Trim(set.MMEMLUGAR) + ", " +
                    shell::FormatDate(p.run().MFECHA, p.screen.four_digit_years()));
        down(1);
        put(10, "N/Ref.: " + file_name + " " + to.reference);
        count = to.head_lines;
      } else {
        count = 9;
      }
      down(3);
    }
    down(1);
    put(10, text);
    ++count;
  }
  if (page_number > 1) {
    down(2);
    put(40, "-" + std::to_string(page_number) + "-");
  }
  out.EndSheet(row);
}

}  // namespace tribolex::office
