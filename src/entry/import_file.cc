/*
 * Rebuilds a section's import table from its text file. Each line is parsed and either kept or
 * given a refusal message that names the file and line. The kept lines are then cut, field by
 * field, into the fixed-width character fields of ImportSchema. They go into a fresh table under a
 * temporary name, which is renamed over <name>.DBF. WriteTable slices each line in schema order,
 * so the field order and widths decide which characters land in which field. KnownActivityOf
 * supplies the per-section activity check that LoadImportFile applies after parsing.
 */
#include "entry/import_file.h"

#include <fstream>

#include "entry/element_text.h"
#include "platform/cp850.h"
#include "store/table.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;

namespace {

std::shared_ptr<const store::Schema> ImportSchema() {
  using store::FieldType;
  // WriteTable slices in exactly this order. VALOR1, VALOR2 and VALOR3 hold 10, 10 and 11 amounts
  // of kImportAmountWidth characters each.
  return store::Schema::Make({{"NUMERO", FieldType::kCharacter, kImportNumeroWidth},
                              {"TEXTO", FieldType::kCharacter, kImportTextoWidth},
                              {"VALOR1", FieldType::kCharacter, 10 * kImportAmountWidth},
                              {"VALOR2", FieldType::kCharacter, 10 * kImportAmountWidth},
                              {"VALOR3", FieldType::kCharacter, 11 * kImportAmountWidth}})
      .value();
}

// Why a line cannot be imported, in the words the office reads.
std::string Reason(std::string_view line, const Result<ImportRecord>& parsed) {
  // Only a short line gets its own reason. Every other parse failure is reported as a non-numeric
  // number or amount. For example, an 80-character line reads "línea corta (80 caracteres de …)"
  // with kImportLineWidth as the second number.
  if (static_cast<int>(line.size()) < kImportLineWidth) {
    return "línea corta ("_cp850 + std::to_string(line.size()) + " caracteres de " +
           std::to_string(kImportLineWidth) + ")";
  }
  (void)parsed;
  return "número o importe no numérico"_cp850;
}

Status WriteTable(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  // The temporary sits in the same directory as the target, with the stem kept and the extension
  // ".$$$". For example, dir/EMPEM17.DBF is built as dir/EMPEM17.$$$.
  const std::filesystem::path temporary = path.parent_path() / (path.stem().string() + ".$$$");
  auto schema = ImportSchema();
  if (Status s = store::Table::Create(temporary, *schema); !s.ok()) return s;
  {
    // The table is opened inside its own block so the table object is gone before the rename
    // below.
    auto table = store::Table::Open(temporary, store::OpenMode::kExclusive);
    if (!table.ok()) return table.status();
    for (const std::string& line : lines) {
      store::Record r(schema);
      // `at` walks along the line. Each field takes the next `width` characters, so NUMERO starts
      // at 0 and TEXTO follows straight after it.
      size_t at = 0;
      for (const char* field : {"NUMERO", "TEXTO", "VALOR1", "VALOR2", "VALOR3"}) {
        const int width = schema->field(schema->IndexOf(field)).length;
        // A failure on any field stops the whole write. The rename is then never reached, so the
        // existing .DBF stays as it was.
        if (Status s = r.SetText(field, line.substr(at, static_cast<size_t>(width))); !s.ok()) {
          return s;
        }
        at += static_cast<size_t>(width);
      }
      if (auto added = (*table)->Append(r); !added.ok()) return added.status();
    }
  }
  std::error_code ec;
  // The rename replaces the old table in one step. If it fails, an IOError is returned and the old
  // table is kept.
  std::filesystem::rename(temporary, path, ec);
  if (ec) return Status::IOError(path.string() + ": " + ec.message());
  return Status::Ok();
}

}  // namespace

Result<ImportLoad> LoadImportFile(const std::filesystem::path& dir, std::string_view stored_code,
                                  const KnownActivity& known) {
  // An empty name means the section has no import table.
  const std::string name(ImportTableName(stored_code));
  if (name.empty())
    return Status::InvalidArgument("no import table for section " + std::string(stored_code));
  // The file is read in binary mode, so a CR before each LF arrives intact and is stripped below.
  // This lets CRLF and LF files load alike.
  std::ifstream in(dir / (name + ".TXT"), std::ios::binary);
  if (!in) return Status::NotFound((dir / (name + ".TXT")).string());
  ImportLoad load;
  std::vector<std::string> good;
  std::string line;
  // `number` counts every physical line, blank ones included, so the line numbers in messages
  // match the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are skipped silently: they are neither imported nor refused.
    if (line.empty()) continue;
    const std::string where = name + ".TXT línea "_cp850 + std::to_string(number) + ": ";
    Result<ImportRecord> parsed = ParseImportLine(line);
    if (!parsed.ok()) {
      load.refused.push_back(where + Reason(line, parsed));
      continue;
    }
    // An empty `known` accepts every line that parsed.
    if (known && !known(*parsed)) {
      load.refused.push_back(where + "actividad desconocida (" +
                             std::string(parsed->texto.substr(27, 6)) + ")");
      continue;
    }
    // Characters beyond kImportLineWidth are dropped, so a long line still fills exactly the
    // table's fields.
    good.push_back(line.substr(0, static_cast<size_t>(kImportLineWidth)));
  }
  // The table is rewritten even when no line was kept, which leaves an empty table.
  if (Status s = WriteTable(dir / (name + ".DBF"), good); !s.ok()) return s;
  load.imported = static_cast<int>(good.size());
  return load;
}

KnownActivity KnownActivityOf(std::string_view stored_code,
                              std::function<bool(std::string_view code)> module_code_known) {
  const std::string code(stored_code);
  return [code, module_code_known](const ImportRecord& r) {
    if (code == "D1" || code == "D2")
      return std::string_view("12345").find(r.texto[59]) != std::string_view::npos;
    if (code == "D5") return r.texto[27] >= '1' && r.texto[27] <= '9';
    if (code == "D4") {
      return module_code_known &&
             module_code_known(AdaptImportedTexto(code, r.texto).substr(27, 6));
    }
    return true;
  };
}

}  // namespace tribolex::entry
