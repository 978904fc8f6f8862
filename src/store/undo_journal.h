#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace tribolex::store {

// The before-image of one group of records (a family) in one or more
// tables. It is written and forced to disk before a multi-record change of
// the group touches any table, and removed once the change itself is on
// disk; a journal found afterwards belongs to a change that never finished,
// and the next holder of the group's lock rolls the tables back to it.
//
// File layout (integers little-endian):
//   magic "TBXJNL" 0x1A 0x01 (8 bytes) | group u32 | table count u32 |
//   per table: name length u16, name, record count at the start u32,
//              record length u32, image count u32,
//              per image: record number u32, record bytes |
//   checksum u64 (FNV-1a over every byte before it)
struct JournalTable {
  std::string name;           // the table's file name, e.g. "LISTA17.DBF"
  uint32_t record_count = 0;  // records in the table when the change began
  uint32_t record_length = 0;
  // The group's records as they were: record number and bytes (deletion
  // flag included).
  std::vector<std::pair<uint32_t, std::string>> records;
};

struct UndoJournal {
  uint32_t group = 0;
  std::vector<JournalTable> tables;
};

std::string EncodeJournal(const UndoJournal& journal);
// Corruption naming `name` when the bytes are not a whole journal.
Result<UndoJournal> DecodeJournal(std::string_view bytes, const std::string& name);

// Writes the journal under a temporary name, forces it to disk, renames it
// to `path` and forces the folder: `path` either holds the whole journal or
// does not exist.
Status WriteJournal(const std::filesystem::path& path, const UndoJournal& journal);
// The journal at `path`; nullopt when there is none.
Result<std::optional<UndoJournal>> ReadJournal(const std::filesystem::path& path);
// Removes the journal (the change is then final).
Status RemoveJournal(const std::filesystem::path& path);

}  // namespace tribolex::store
