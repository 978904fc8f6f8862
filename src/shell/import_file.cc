#include "shell/import_file.h"

#include <fstream>
#include <memory>

#include "platform/cp850.h"
#include "store/table.h"

namespace tribolex::shell {

using platform::cp850_literals::operator""_cp850;

namespace {

namespace fs = std::filesystem;

std::shared_ptr<const store::Schema> ImportSchema() {
  using store::FieldType;
  return store::Schema::Make({{"NUMERO", FieldType::kCharacter, kImportNumeroWidth},
                              {"TEXTO", FieldType::kCharacter, kImportTextoWidth},
                              {"VALOR1", FieldType::kCharacter, 10 * kImportAmountWidth},
                              {"VALOR2", FieldType::kCharacter, 10 * kImportAmountWidth},
                              {"VALOR3", FieldType::kCharacter, 11 * kImportAmountWidth}})
      .value();
}

// Why a line cannot be imported, in the words the office reads; empty when
// it can.
std::string Fault(std::string_view line, const KnownActivity& known) {
  const size_t width = static_cast<size_t>(kImportLineWidth);
  if (line.size() < width) {
    return "línea corta ("_cp850 + std::to_string(line.size()) + " caracteres de " +
           std::to_string(width) + ")";
  }
  if (line.find_first_not_of(' ', width) != line.npos) {
    return "línea larga ("_cp850 + std::to_string(line.size()) + " caracteres de " +
           std::to_string(width) + ")";
  }
  Result<ImportRecord> parsed = ParseImportLine(line);
  if (!parsed.ok()) return "número o importe no numérico"_cp850;
  if (known && !known(*parsed)) {
    return "actividad desconocida (" + parsed->texto.substr(27, 6) + ")";
  }
  return {};
}

// Writes `lines` as the records of a new table at `path`, built beside it
// and renamed over it when whole.
Status WriteTable(const fs::path& path, const std::vector<std::string>& lines) {
  std::error_code ec;
  std::unique_ptr<store::Table> old;  // held exclusively until replaced
  if (fs::exists(path, ec)) {
    auto opened = store::Table::Open(path, store::OpenMode::kExclusive);
    if (!opened.ok()) return opened.status();
    old = std::move(*opened);
  }
  const fs::path temporary = path.parent_path() / (path.stem().string() + ".$$$");
  auto schema = ImportSchema();
  if (Status s = store::Table::Create(temporary, *schema); !s.ok()) return s;
  {
    auto table = store::Table::Open(temporary, store::OpenMode::kExclusive);
    if (!table.ok()) return table.status();
    for (const std::string& line : lines) {
      store::Record r(schema);
      size_t at = 0;
      for (const char* field : {"NUMERO", "TEXTO", "VALOR1", "VALOR2", "VALOR3"}) {
        const int width = schema->field(schema->IndexOf(field)).length;
        if (Status s = r.SetText(field, line.substr(at, static_cast<size_t>(width))); !s.ok()) {
          return s;
        }
        at += static_cast<size_t>(width);
      }
      if (auto added = (*table)->Append(r); !added.ok()) return added.status();
    }
    if (Status s = (*table)->Sync(); !s.ok()) return s;
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return Status::IOError(path.string() + ": " + ec.message());
  }
  return Status::Ok();
}

}  // namespace

Result<ImportLoad> LoadImportFile(const fs::path& dir, std::string_view stored_code,
                                  const KnownActivity& known) {
  const std::string name(ImportTableName(stored_code));
  if (name.empty())
    return Status::InvalidArgument("no import table for section " + std::string(stored_code));
  std::ifstream in(dir / (name + ".TXT"), std::ios::binary);
  if (!in) return Status::NotFound((dir / (name + ".TXT")).string());
  ImportLoad load;
  std::vector<std::string> good;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (std::string fault = Fault(line, known); !fault.empty()) {
      load.refused.push_back(name + ".TXT línea "_cp850 + std::to_string(number) + ": " + fault);
      continue;
    }
    good.push_back(line.substr(0, static_cast<size_t>(kImportLineWidth)));
  }
  if (!load.refused.empty()) return load;
  if (Status s = WriteTable(dir / (name + ".DBF"), good); !s.ok()) return s;
  load.imported = static_cast<int>(good.size());
  return load;
}

}  // namespace tribolex::shell
