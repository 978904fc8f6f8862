#include "store/table.h"

#include <gtest/gtest.h>

#include <random>

#include "store/dbf_format.h"
#include "store_test_util.h"

namespace tribolex::store {
namespace {

using namespace decimal_literals;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::shared_ptr<const Schema> KindsSchema() {
  return Schema::Make({{"NOMBRE", FieldType::kCharacter, 10, 0},
                       {"IMPORTE", FieldType::kNumeric, 12, 2},
                       {"NUMERO", FieldType::kNumeric, 3, 0},
                       {"FECHA", FieldType::kDate, 8, 0},
                       {"MARCA", FieldType::kLogical, 1, 0}})
      .value();
}

// The bytes of a KindsSchema table holding `records` blank records.
std::string BlankKindsTable(const std::filesystem::path& path, int records) {
  auto schema = KindsSchema();
  if (!Table::Create(path, *schema).ok()) return "";
  auto table = Table::Open(path);
  for (int i = 0; i < records; ++i) {
    if (!table.ok() || !(*table)->Append(Record(schema)).ok()) return "";
  }
  return ReadFile(path);
}

TEST(TableTest, EveryFieldKindRoundTripsThroughTheFile) {
  struct Case {
    const char* field;
    std::string text;    // written with SetText (C) ...
    Decimal number;      // ... or SetNumber (N)
    Date date;           // ... or SetDate (D)
    bool logical;        // ... or SetLogical (L)
    std::string stored;  // the bytes in the file
  } cases[] = {
      {"NOMBRE", "PEREZ", {}, {}, false, "PEREZ     "},
      {"NOMBRE", "MU\xA5OZ \x82", {}, {}, false, "MU\xA5OZ \x82   "},  // code page 850 kept
      {"NOMBRE", "ABCDEFGHIJKL", {}, {}, false, "ABCDEFGHIJ"},         // cut to the width
      {"IMPORTE", "", 1234567.89_d, {}, false, "  1234567.89"},
      {"IMPORTE", "", -0.01_d, {}, false, "       -0.01"},
      {"IMPORTE", "", 0.005_d, {}, false, "        0.01"},  // half away from zero
      {"IMPORTE", "", 999999999.99_d, {}, false, "999999999.99"},
      {"NUMERO", "", 998_d, {}, false, "998"},
      {"NUMERO", "", 0_d, {}, false, "  0"},
      {"FECHA", "", {}, Date{2017, 12, 31}, false, "20171231"},
      {"FECHA", "", {}, Date{}, false, "        "},
      {"MARCA", "", {}, {}, true, "T"},
      {"MARCA", "", {}, {}, false, "F"},
  };
  TempDir dir;
  const auto path = dir / "KINDS.DBF";
  auto schema = KindsSchema();
  ASSERT_TRUE(Table::Create(path, *schema).ok());
  {
    auto table = Table::Open(path, OpenMode::kExclusive);
    ASSERT_TRUE(table.ok()) << table.status().ToString();
    for (const Case& c : cases) {
      Record r((*table)->schema_ptr());
      const int i = schema->IndexOf(c.field);
      switch (schema->field(i).type) {
        case FieldType::kCharacter:
          ASSERT_TRUE(r.SetText(i, c.text).ok());
          break;
        case FieldType::kNumeric:
          ASSERT_TRUE(r.SetNumber(i, c.number).ok());
          break;
        case FieldType::kDate:
          ASSERT_TRUE(r.SetDate(i, c.date).ok());
          break;
        case FieldType::kLogical:
          ASSERT_TRUE(r.SetLogical(i, c.logical).ok());
          break;
      }
      ASSERT_TRUE((*table)->Append(r).ok());
    }
  }
  auto table = Table::Open(path);
  ASSERT_TRUE(table.ok());
  ASSERT_EQ((*table)->record_count(), std::size(cases));
  uint32_t recno = 0;
  for (const Case& c : cases) {
    Record r(schema);
    ASSERT_TRUE((*table)->Read(++recno, &r).ok());
    const int i = schema->IndexOf(c.field);
    EXPECT_EQ(r.GetText(i), c.stored) << "row " << recno;
    switch (schema->field(i).type) {
      case FieldType::kNumeric:
        EXPECT_EQ(r.GetNumber(i), c.number.RoundHalfAwayFromZero(schema->field(i).decimals))
            << "row " << recno;
        break;
      case FieldType::kDate:
        EXPECT_EQ(r.GetDate(i), c.date) << "row " << recno;
        break;
      case FieldType::kLogical:
        EXPECT_EQ(r.GetLogical(i), c.logical) << "row " << recno;
        break;
      default:
        break;
    }
  }
  // A number wider than its field is refused, not cut.
  Record r(schema);
  EXPECT_TRUE(r.SetNumber("NUMERO", 1000_d).IsInvalidArgument());
}

TEST(TableTest, HeaderFollowsTheDbaseLayout) {
  TempDir dir;
  const auto path = dir / "KINDS.DBF";
  ASSERT_TRUE(Table::Create(path, *KindsSchema(), Date{2017, 3, 9}).ok());
  const std::string bytes = ReadFile(path);
  const size_t header_length = 32 + 5 * 32 + 1;
  ASSERT_EQ(bytes.size(), header_length + 1);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(bytes[1], 117);  // 2017
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(bytes[3], 9);
  EXPECT_EQ(static_cast<uint8_t>(bytes[29]), dbf::kLanguageCodePage850);
  EXPECT_EQ(static_cast<uint8_t>(bytes[8]) | static_cast<uint8_t>(bytes[9]) << 8, header_length);
  EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 1 + 10 + 12 + 3 + 8 + 1);
  EXPECT_EQ(bytes.substr(32, 7), std::string("NOMBRE\0", 7));
  EXPECT_EQ(bytes[32 + 11], 'C');
  EXPECT_EQ(bytes[header_length - 1], 0x0D);
  EXPECT_EQ(bytes.back(), 0x1A);
}

TEST(TableTest, TableOf260FieldsKeepsEveryField) {
  std::vector<FieldDef> fields;
  for (int i = 1; i <= 260; ++i) {
    fields.push_back({"F" + std::to_string(i), i % 2 ? FieldType::kCharacter : FieldType::kNumeric,
                      i % 2 ? 4 : 6, i % 2 ? 0 : 2});
  }
  auto schema = Schema::Make(fields).value();
  TempDir dir;
  const auto path = dir / "WIDE.DBF";
  ASSERT_TRUE(Table::Create(path, *schema).ok());
  {
    auto table = Table::Open(path);
    ASSERT_TRUE(table.ok());
    Record r(schema);
    for (int i = 0; i < 260; ++i) {
      if (i % 2 == 0) {
        ASSERT_TRUE(r.SetText(i, std::to_string(i + 1)).ok());
      } else {
        ASSERT_TRUE(r.SetNumber(i, Decimal::FromCents(i + 1)).ok());
      }
    }
    ASSERT_TRUE((*table)->Append(r).ok());
  }
  auto table = Table::Open(path);
  ASSERT_TRUE(table.ok()) << table.status().ToString();
  EXPECT_EQ((*table)->field_count(), 260);
  Record r(schema);
  ASSERT_TRUE((*table)->Read(1, &r).ok());
  EXPECT_EQ(r.GetTrimmed("F1"), "1");
  EXPECT_EQ(r.GetTrimmed("F259"), "259");
  EXPECT_EQ(r.GetNumber("F260"), 2.60_d);
  EXPECT_EQ(r.GetNumber(129), 1.30_d);
}

// Byte surgery on a valid two-record file: each fault gives a Corruption or
// NotFound naming the file and the fault.
TEST(TableTest, DamagedFilesGiveAClearStatus) {
  TempDir dir;
  const std::string bytes = BlankKindsTable(dir / "GOOD.DBF", 2);
  ASSERT_FALSE(bytes.empty());
  const size_t header_length = 32 + 5 * 32 + 1;
  struct Case {
    const char* what;
    std::string image;
    const char* message;
  } cases[] = {
      {"ten bytes", bytes.substr(0, 10), "truncated header"},
      {"header cut in the descriptors", bytes.substr(0, 100), "truncated header"},
      {"one record missing", bytes.substr(0, header_length + 35),
       "header says 2 records, the file holds 1"},
      {"record length changed",
       [&] {
         std::string b = bytes;
         b[10] = 40;
         return b;
       }(),
       "record length 40"},
      {"terminator overwritten",
       [&] {
         std::string b = bytes;
         b[header_length - 1] = 'X';
         return b;
       }(),
       "not ended by 0x0D"},
      {"unknown field kind",
       [&] {
         std::string b = bytes;
         b[32 + 11] = 'M';
         return b;
       }(),
       "unsupported type 'M'"},
      {"not a table", std::string(64, 'x'), "not a dBase III table"},
      {"header length one larger (every field shifted)",
       [&] {
         std::string b = bytes;
         b[8] = static_cast<char>(b[8] + 1);
         return b;
       }(),
       "header length 194 does not match"},
  };
  for (const Case& c : cases) {
    const auto path = dir / "BAD.DBF";
    WriteFile(path, c.image);
    auto table = Table::Open(path);
    ASSERT_FALSE(table.ok()) << c.what;
    EXPECT_TRUE(table.status().IsCorruption()) << c.what << ": " << table.status().ToString();
    EXPECT_NE(table.status().message().find("BAD.DBF"), std::string::npos) << c.what;
    EXPECT_NE(table.status().message().find(c.message), std::string::npos)
        << c.what << ": " << table.status().message();
  }
  auto missing = Table::Open(dir / "NONE.DBF");
  EXPECT_TRUE(missing.status().IsNotFound());
  EXPECT_NE(missing.status().message().find("NONE.DBF"), std::string::npos);
  // A record written after the count (an append cut short) is ignored.
  WriteFile(dir / "LONG.DBF", bytes + std::string(35, ' '));
  auto longer = Table::Open(dir / "LONG.DBF");
  ASSERT_TRUE(longer.ok());
  EXPECT_EQ((*longer)->record_count(), 2u);
}

// Random damage to the header and descriptors never crashes the reader: the
// header parse (the one Table::Open runs) fails with a status, or gives a
// layout whose records all lie inside the file.
TEST(TableTest, RandomlyMutatedHeadersNeverCrash) {
  TempDir dir;
  const std::string bytes = BlankKindsTable(dir / "GOOD.DBF", 3);
  ASSERT_FALSE(bytes.empty());
  std::mt19937 rng(20171231);
  int parsed = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string image = bytes;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < flips; ++k) image[rng() % 200] = static_cast<char>(rng());
    if (rng() % 4 == 0) image.resize(rng() % image.size());
    auto header = ParseDbfHeader(image, image.size(), "MUT.DBF");
    if (!header.ok()) {
      EXPECT_TRUE(header.status().IsCorruption()) << header.status().ToString();
      EXPECT_NE(header.status().message().find("MUT.DBF"), std::string::npos);
      continue;
    }
    ++parsed;
    EXPECT_LE(
        header->header_length + uint64_t{header->record_count} * header->schema->record_length(),
        image.size());
  }
  EXPECT_GT(parsed, 0);
}

TEST(TableTest, AppendFromCopiesFieldsByName) {
  TempDir dir;
  auto old_schema = Schema::Make({{"RENTANUM", FieldType::kNumeric, 3, 0},
                                  {"DECLANOM", FieldType::kCharacter, 35, 0},
                                  {"CUOTA", FieldType::kNumeric, 10, 2},
                                  {"GONE", FieldType::kCharacter, 3, 0}})
                        .value();
  auto new_schema = Schema::Make({{"DECLANOM", FieldType::kCharacter, 10, 0},
                                  {"CUOTA", FieldType::kNumeric, 12, 2},
                                  {"RENTANUM", FieldType::kNumeric, 3, 0},
                                  {"NUEVO", FieldType::kDate, 8, 0}})
                        .value();
  ASSERT_TRUE(Table::Create(dir / "OLD.DBF", *old_schema).ok());
  ASSERT_TRUE(Table::Create(dir / "NEW.DBF", *new_schema).ok());
  auto source = Table::Open(dir / "OLD.DBF", OpenMode::kExclusive);
  ASSERT_TRUE(source.ok());
  Record r(old_schema);
  ASSERT_TRUE(r.SetNumber("RENTANUM", 7_d).ok());
  ASSERT_TRUE(r.SetText("DECLANOM", "GARCIA LOPEZ, ANA").ok());
  ASSERT_TRUE(r.SetNumber("CUOTA", -1234.56_d).ok());
  ASSERT_TRUE(r.SetText("GONE", "XYZ").ok());
  ASSERT_TRUE((*source)->Append(r).ok());
  r.set_deleted(true);
  ASSERT_TRUE((*source)->Append(r).ok());

  auto target = Table::Open(dir / "NEW.DBF", OpenMode::kExclusive);
  ASSERT_TRUE(target.ok());
  ASSERT_TRUE((*target)->AppendFrom(**source).ok());
  ASSERT_EQ((*target)->record_count(), 2u);
  Record out(new_schema);
  ASSERT_TRUE((*target)->Read(1, &out).ok());
  EXPECT_EQ(out.GetNumber("RENTANUM"), 7_d);
  EXPECT_EQ(out.GetText("DECLANOM"), "GARCIA LOP");
  EXPECT_EQ(out.GetText("CUOTA"), "    -1234.56");
  EXPECT_TRUE(out.GetDate("NUEVO").IsEmpty());
  EXPECT_FALSE(out.deleted());
  ASSERT_TRUE((*target)->Read(2, &out).ok());
  EXPECT_TRUE(out.deleted());
}

// Reading a whole table in one block: every record, deleted ones too, the
// same bytes as a single read; a record taken from the block and then
// changed keeps the change to itself.
TEST(TableTest, ReadAllSharesOneBlockAndCopiesOnChange) {
  TempDir dir;
  auto schema = KindsSchema();
  ASSERT_TRUE(Table::Create(dir / "ALL.DBF", *schema).ok());
  auto table = Table::Open(dir / "ALL.DBF", OpenMode::kExclusive);
  ASSERT_TRUE(table.ok());
  Record r(schema);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(r.SetText("NOMBRE", "N" + std::to_string(i)).ok());
    ASSERT_TRUE(r.SetNumber("IMPORTE", Decimal::FromInt(i * 100)).ok());
    r.set_deleted(i == 2);
    ASSERT_TRUE((*table)->Append(r).ok());
  }

  Result<RecordBlock> block = (*table)->ReadAll();
  ASSERT_TRUE(block.ok()) << block.status().ToString();
  ASSERT_EQ(block->count(), 3u);
  Record single(schema);
  for (uint32_t recno = 1; recno <= 3; ++recno) {
    ASSERT_TRUE((*table)->Read(recno, &single).ok());
    EXPECT_EQ(block->bytes(recno), single.bytes()) << recno;
    EXPECT_EQ(block->Get(recno).bytes(), single.bytes()) << recno;
  }
  EXPECT_TRUE(block->Get(2).deleted());

  Record shared = block->Get(1);
  Record changed = shared;
  ASSERT_TRUE(changed.SetNumber("IMPORTE", 5_d).ok());
  changed.set_deleted(true);
  EXPECT_EQ(changed.GetNumber("IMPORTE"), 5_d);
  EXPECT_EQ(shared.GetNumber("IMPORTE"), 100_d);
  EXPECT_FALSE(shared.deleted());
  EXPECT_EQ(block->Get(1).GetNumber("IMPORTE"), 100_d);
  changed.mutable_bytes()[1] = 'X';
  EXPECT_EQ(block->bytes(1)[1], 'N');

  // A record outlives the block it was taken from.
  Record kept = block->Get(3);
  block = Result<RecordBlock>(RecordBlock());
  EXPECT_EQ(kept.GetTrimmed("NOMBRE"), "N3");
}

TEST(TableTest, ReadAllOfAnEmptyTableHasNoRecords) {
  TempDir dir;
  ASSERT_TRUE(Table::Create(dir / "EMPTY.DBF", *KindsSchema()).ok());
  auto table = Table::Open(dir / "EMPTY.DBF");
  ASSERT_TRUE(table.ok());
  Result<RecordBlock> block = (*table)->ReadAll();
  ASSERT_TRUE(block.ok());
  EXPECT_EQ(block->count(), 0u);
}

TEST(TableTest, SharedAndExclusiveOpensExcludeEachOther) {
  TempDir dir;
  ASSERT_TRUE(Table::Create(dir / "T.DBF", *KindsSchema()).ok());
  {
    auto shared = Table::Open(dir / "T.DBF");
    ASSERT_TRUE(shared.ok());
    EXPECT_TRUE(Table::Open(dir / "T.DBF", OpenMode::kExclusive).status().IsLocked());
    EXPECT_TRUE(Table::Open(dir / "T.DBF").ok());
  }
  auto exclusive = Table::Open(dir / "T.DBF", OpenMode::kExclusive);
  ASSERT_TRUE(exclusive.ok());
  EXPECT_TRUE(Table::Open(dir / "T.DBF").status().IsLocked());
}

// A family's lock: two users of one file exclude each other on it, and
// neither the table lock nor releasing the record locks touches it.
TEST(TableTest, GroupLocksStandApartFromRecordAndTableLocks) {
  TempDir dir;
  ASSERT_TRUE(Table::Create(dir / "T.DBF", *KindsSchema()).ok());
  auto one = Table::Open(dir / "T.DBF");
  auto two = Table::Open(dir / "T.DBF");
  ASSERT_TRUE(one.ok() && two.ok());
  ASSERT_TRUE((*one)->TryLockGroup(7).ok());
  EXPECT_TRUE((*two)->TryLockGroup(7).IsLocked());
  EXPECT_TRUE((*two)->TryLockGroup(8).ok());
  EXPECT_TRUE((*two)->TryLockTable().ok());
  ASSERT_TRUE((*one)->UnlockAll().ok());
  EXPECT_TRUE((*one)->HoldsGroupLock(7));
  EXPECT_TRUE((*two)->TryLockGroup(7).IsLocked());
  ASSERT_TRUE((*one)->UnlockGroup(7).ok());
  EXPECT_TRUE((*two)->TryLockGroup(7).ok());
}

}  // namespace
}  // namespace tribolex::store
