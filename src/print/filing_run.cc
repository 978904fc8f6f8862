/*
 * Runs one batch of filing files. Start opens the list table, creating it if missing, and may
 * delete the files named by the previous list before recreating it empty. Prepare writes one .REN
 * file per declaration and appends its line to the list table and to prepared_. Finish applies
 * only to paper runs: it writes the whole list as PAPELREN.BAT through a temporary file and a
 * rename.
 */
#include "print/filing_run.h"

#include <fstream>
#include <regex>
#include <system_error>

#include "platform/cp850.h"

namespace tribolex::print {
namespace {

namespace fs = std::filesystem;

constexpr int kTextoWidth = 80;

std::shared_ptr<const store::Schema> ListSchema() {
  static const std::shared_ptr<const store::Schema> schema =
      *store::Schema::Make({{"TEXTO", store::FieldType::kCharacter, kTextoWidth}});
  return schema;
}

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Only names the program itself writes are ever deleted: a list edited by
// hand cannot make it remove another file.
bool IsFilingName(const std::string& name) {
  // A name is 12 characters, "100", three digits, "_", a digit and ".REN", matching the 12
  // characters cut from each line.
  static const std::regex kName("100[0-9]{3}_[0-9]\\.REN");
  return std::regex_match(name, kName);
}

Result<std::vector<std::string>> ReadTexts(store::Table& table) {
  std::vector<std::string> out;
  store::Record rec(table.schema_ptr());
  // Records are read by number from 1; deleted ones are skipped and trailing blanks removed.
  for (uint32_t n = 1; n <= table.record_count(); ++n) {
    Status s = table.Read(n, &rec);
    if (!s.ok()) return s;
    if (!rec.deleted()) out.push_back(Trim(rec.GetText("TEXTO")));
  }
  return out;
}

Result<std::unique_ptr<store::Table>> OpenList(const fs::path& path) {
  if (!fs::exists(path)) {
    Status s = store::Table::Create(path, *ListSchema());
    if (!s.ok()) return s;
  }
  return store::Table::Open(path, store::OpenMode::kExclusive);
}

}  // namespace

Result<std::unique_ptr<FilingRun>> FilingRun::Start(const fs::path& folder,
                                                    const platform::DriveRoots& roots,
                                                    const Options& options) {
  const bool internet = options.kind == Kind::kInternet;
  const fs::path list = folder / (internet ? "INTERREN.DBF" : "PAPELREN.DBF");
  const fs::path target = internet ? roots.Resolve(kAeatFolder) : folder;
  auto table = OpenList(list);
  if (!table.ok()) return table.status();
  // A paper list is always cleared, while an Internet list is cleared only with delete_previous.
  // Otherwise new lines follow the previous run's lines.
  if (!internet || options.delete_previous) {
    auto texts = ReadTexts(**table);
    if (!texts.ok()) return texts.status();
    // "\AEAT\100\" + name (characters 11 to 22), or "if exist " + name
    // (characters 10 to 21).
    const size_t from = internet ? 10 : 9;
    for (const std::string& text : *texts) {
      // A line too short to hold a name gives an empty string, which the pattern rejects.
      const std::string name = text.size() > from ? text.substr(from, 12) : "";
      std::error_code ec;
      // The error_code form means a missing or undeletable file does not stop the run.
      if (IsFilingName(name)) fs::remove(target / name, ec);
    }
    // The exclusive handle is released before Create works on the same path, and the list is
    // opened again afterwards.
    table->reset();
    Status s = store::Table::Create(list, *ListSchema());
    if (!s.ok()) return s;
    if (!internet) {
      s = store::Table::Create(folder / "PAPELREN.BAN", *ListSchema());
      if (!s.ok()) return s;
    }
    table = store::Table::Open(list, store::OpenMode::kExclusive);
    if (!table.ok()) return table.status();
  }
  return std::unique_ptr<FilingRun>(
      new FilingRun(folder, target, options, std::move(table).value()));
}

std::string FilingRun::ShownName(int family, char digit) const {
  const std::string name = RenFileName(family, digit);
  // Internet names are shown with the agency folder in front.
  return options_.kind == Kind::kInternet ? kAeatFolder + name : name;
}

Status FilingRun::Prepare(const calc::FamilyData& family, char digit,
                          const calc::Liquidation& liq) {
  const std::string name = RenFileName(family.RENTANUM(), digit);
  const std::string bytes = BuildRenFile(options_.envelope, DeclarationOf(family, digit, liq));
  const bool internet = options_.kind == Kind::kInternet;
  Status s = WriteRenFile(target_, internet ? kAeatFolder : folder_.string(), name, bytes);
  if (!s.ok()) return s;
  std::string line = ShownName(family.RENTANUM(), digit);
  if (!internet) {
    // Dropping the last four characters removes ".REN", giving the stem passed to papelpdf.
    const std::string stem = name.substr(0, name.size() - 4);
    line = "if exist " + name + " call papelpdf 100 " + stem + " " + options_.validate + " " +
           options_.copy + " " + options_.envelope.language;
  }
  store::Record rec(table_->schema_ptr());
  s = rec.SetText("TEXTO", line);
  if (!s.ok()) return s;
  auto appended = table_->Append(rec);
  if (!appended.ok()) return appended.status();
  // The line is kept in memory only after the table append succeeded.
  prepared_.push_back(line);
  return Status::Ok();
}

Status FilingRun::Finish() {
  if (options_.kind != Kind::kPaper) return Status::Ok();
  auto texts = ReadTexts(*table_);
  if (!texts.ok()) return texts.status();
  std::string script;
  for (const std::string& line : *texts) script += line + "\r\n";
  const fs::path bat = folder_ / "PAPELREN.BAT";
  const fs::path temp = folder_ / "PAPELREN.BAT.tmp";
  {
    // Binary mode keeps the "\r\n" endings exactly as written.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << script;
    if (!out.flush())
      return Status::IOError(
          platform::Utf8ToCp850("¡ NO SE PUEDE ESCRIBIR PAPELREN.BAT ! Pulse una tecla ..."));
  }
  std::error_code ec;
  // The script is renamed into place only after it was fully written, so PAPELREN.BAT is never a
  // partial file.
  fs::rename(temp, bat, ec);
  if (ec)
    return Status::IOError(
        platform::Utf8ToCp850("¡ NO SE PUEDE ESCRIBIR PAPELREN.BAT ! Pulse una tecla ..."));
  return Status::Ok();
}

}  // namespace tribolex::print
