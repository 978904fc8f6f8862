#include "entry/family_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "entry/lista17_fixture.h"
#include "platform/cp850.h"
#include "platform/key_script.h"
#include "shell/data_tables.h"
#include "shell/family_counter.h"
#include "store/table.h"

namespace tribolex::entry::testing {
namespace {

using store::FieldDef;
using store::FieldType;

std::shared_ptr<const store::Schema> TextsSchema() {
  return store::Schema::Make(
             {{"CLAVE", FieldType::kCharacter, 2}, {"TEXTO", FieldType::kCharacter, 80}})
      .value();
}

std::shared_ptr<const store::Schema> ItemsSchema() {
  return store::Schema::Make({{"RENTANUM", FieldType::kNumeric, 3},
                              {"DECLANUM", FieldType::kNumeric, 1},
                              {"APARTADO", FieldType::kCharacter, 2},
                              {"CLAVE", FieldType::kCharacter, 2},
                              {"ELEMENTO", FieldType::kNumeric, 3},
                              {"TEXTO", FieldType::kCharacter, 40}})
      .value();
}

void Check(const Status& s) { ASSERT_TRUE(s.ok()) << s.ToString(); }

std::filesystem::path NewFolder() {
  char pattern[] = "/tmp/tribolex_familiesXXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

}  // namespace

FamilyFolder::FamilyFolder() : dir_(NewFolder()), owner_(true) {
  Check(store::Table::Create(dir_ / "LISTA17.DBF", *Lista17Schema()));
  Check(store::Table::Create(dir_ / "RENTA17.DBF", *ItemsSchema()));
  Check(store::Table::Create(dir_ / "RENTEXTO.DBF", *TextsSchema()));
  {
    auto texts = store::Table::Open(dir_ / "RENTEXTO.DBF");
    Check(texts.status());
    store::Record r(TextsSchema());
    auto add = [&](const std::string& key, const std::string& text) {
      Check(r.SetText("CLAVE", key));
      Check(r.SetText("TEXTO", text));
      auto recno = (*texts)->Append(r);
      Check(recno.status());
    };
    add("00", std::string(60, ' ') + "  0");
    for (int page = 1; page <= 2; ++page) {
      add("1 ", "CARATULA " + std::to_string(page));
      for (int line = 1; line <= 17; ++line) {
        add("1 ", "P" + std::to_string(page) + "L" + std::to_string(line));
      }
    }
    add("2 ", "OTRO GRUPO");
  }
  Open();
}

FamilyFolder::FamilyFolder(const std::filesystem::path& existing) : dir_(existing), owner_(false) {
  Open();
}

FamilyFolder::~FamilyFolder() {
  areas_.reset();
  if (owner_) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

void FamilyFolder::Open() {
  areas_ = std::make_unique<store::WorkAreas>();
  Check(areas_->Use(2, dir_ / "RENTEXTO", "TEXTO",
                    {{"RENTEXTO.NDX", store::IndexSpec::Parse("CLAVE").value()}}));
  Check(
      areas_->Use(3, dir_ / "RENTA17", "RENTA17",
                  {{"RENTA17.NDX",
                    store::IndexSpec::Parse("str(RENTANUM,3)+str(DECLANUM,1)+APARTADO").value()}}));
  Check(areas_->Use(5, dir_ / "LISTA17", "LISTA17",
                    {{"LISTA17.NDX", store::IndexSpec::Numeric("RENTANUM")}}));
}

store::Record FamilyFolder::Blank() {
  return store::Record(areas_->Select(5).table().schema_ptr());
}

uint32_t FamilyFolder::Add(int family, int declarant,
                           const std::function<void(store::Record&)>& fill) {
  store::Record r = Blank();
  EXPECT_TRUE(r.SetNumber("RENTANUM", Decimal::FromInt(family)).ok());
  EXPECT_TRUE(r.SetNumber("DECLANUM", Decimal::FromInt(declarant)).ok());
  if (declarant == 0) {
    EXPECT_TRUE(r.SetText("ELEDECLAR", "0").ok());
    EXPECT_TRUE(r.SetText("RENIMPRES", "- ").ok());
    EXPECT_TRUE(r.SetText("PATIMPRES", "0 ").ok());
  }
  if (fill) fill(r);
  store::Area& a = areas_->Select(5);
  EXPECT_TRUE(a.ADDREC(0));
  const uint32_t recno = a.RecNo();
  Check(a.Write(r));
  if (r.deleted()) Check(a.Delete());
  a.Unlock();
  return recno;
}

store::Record FamilyFolder::Read(uint32_t recno) {
  store::Area& a = areas_->Select(5);
  a.GoTo(recno);
  return a.Get();
}

void FamilyFolder::Write(uint32_t recno, const store::Record& record) {
  store::Area& a = areas_->Select(5);
  a.GoTo(recno);
  EXPECT_TRUE(a.RECLOCK(0));
  Check(a.Write(record));
  a.Unlock();
}

std::vector<std::pair<uint32_t, store::Record>> FamilyFolder::Family(int family) {
  std::vector<std::pair<uint32_t, store::Record>> out;
  store::Table& t = areas_->Select(5).table();
  Check(t.Scan([&](uint32_t recno, std::string_view bytes) {
    store::Record r(t.schema_ptr(), std::string(bytes));
    if (r.GetNumber("RENTANUM") == Decimal::FromInt(family)) out.emplace_back(recno, r);
    return true;
  }));
  return out;
}

void FamilyFolder::AddItem(int family, int declarant, const std::string& section) {
  store::Area& a = areas_->Select(3);
  store::Record r(a.table().schema_ptr());
  Check(r.SetNumber("RENTANUM", Decimal::FromInt(family)));
  Check(r.SetNumber("DECLANUM", Decimal::FromInt(declarant)));
  Check(r.SetText("APARTADO", section));
  EXPECT_TRUE(a.ADDREC(0));
  Check(a.Write(r));
  a.Unlock();
  areas_->Select(5);
}

int FamilyFolder::Counter() {
  store::Area& a = areas_->Select(2);
  a.GoTo(1);
  const int counter = shell::FamilyCounterOf(a.Get().GetText("TEXTO"));
  areas_->Select(5);
  return counter;
}

void FamilyFolder::SetCounter(int counter) {
  store::Area& a = areas_->Select(2);
  a.GoTo(1);
  EXPECT_TRUE(a.RECLOCK(0));
  Check(a.Replace("TEXTO", shell::WithFamilyCounter(a.Get().GetText("TEXTO"), counter)));
  a.Unlock();
  areas_->Select(5);
}

Session::Session(const std::string& keys)
    : dump_file(std::tmpfile()),
      console(platform::ParseKeyScript(keys + "~").value(), dump_file),
      screen(console, run, settings) {
  run.MPANTAMENU = console.Save(0, 0, 24, 79);
}

Session::~Session() {
  if (dump_file) std::fclose(dump_file);
}

std::vector<std::vector<std::string>> Session::Dumps() {
  std::vector<std::vector<std::string>> screens(1);
  std::fflush(dump_file);
  std::rewind(dump_file);
  char line[1024];
  while (std::fgets(line, sizeof line, dump_file)) {
    std::string row(line);
    if (!row.empty() && row.back() == '\n') row.pop_back();
    if (row == "\f") {
      screens.emplace_back();
    } else {
      screens.back().push_back(row);
    }
  }
  screens.pop_back();  // after the last form feed
  if (std::getenv("TRIBOLEX_TEST_DUMP")) {
    for (const auto& screen : screens) {
      for (const auto& row : screen) std::printf("%s\n", row.c_str());
      std::printf("----\n");
    }
  }
  std::fseek(dump_file, 0, SEEK_END);
  return screens;
}

bool Session::AllKeysUsed() {
  try {
    return console.ReadKey() == '~';
  } catch (const platform::KeysExhausted&) {
    return false;
  }
}

std::string Session::Row(int r) const {
  std::string row = platform::Cp850ToUtf8(console.RowText(r));
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace tribolex::entry::testing
