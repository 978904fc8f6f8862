#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"
#include "store/record.h"

namespace tribolex::entry {

// What the cover page needs of the families table (LISTA17, through its
// family-number index) and of the text table (RENTEXTO). Every write locks
// its record first, waiting as long as needed; deleted records are seen
// while ShowDeleted(true) is on.
class CoverTables {
 public:
  virtual ~CoverTables() = default;

  virtual void ShowDeleted(bool on) = 0;

  // LISTA17.
  virtual store::Record BlankRecord() = 0;
  virtual Status Read(uint32_t recno, store::Record* record) = 0;
  // Locks the record (waiting) and writes it.
  virtual Status Write(uint32_t recno, const store::Record& record) = 0;
  // Appends (waiting); the new record stays locked.
  virtual Result<uint32_t> Append(const store::Record& record) = 0;
  // The record of family `number` with DECLANUM `digit` (0 the header),
  // deleted ones included; 0 when the family has none.
  virtual Result<uint32_t> FindDeclarant(int number, int digit) = 0;
  // Whether any record of family `number` exists, deleted ones included.
  virtual Result<bool> FamilyExists(int number) = 0;
  // The highest family number in the table (0 when empty).
  virtual Result<int> HighestFamily() = 0;
  // Takes the exclusion of a new family number for as long as the family
  // stays open (one attempt; Locked when another user holds it).
  virtual Status ReserveFamily(int number) = 0;

  // RENTEXTO record 1: the family counter in positions 61-63 of TEXTO,
  // read and written only under that record's lock.
  virtual Status LockCounter() = 0;
  virtual Result<int> ReadCounter() = 0;
  virtual Status WriteCounter(int number) = 0;
  virtual Status UnlockCounter() = 0;

  // Page `page` (1-based) of the RENTEXTO group `group`: the title record
  // and its 17 body lines (fewer when the group is short).
  virtual Result<std::vector<std::string>> TextPage(const std::string& group, int page) = 0;

  // Bracket the writes of one save of family `number`: all of them reach
  // the tables or none does. EndSave(false) (a write failed) puts the
  // family back as it was before BeginSave; a crash in between is undone by
  // the next user of the family.
  virtual Status BeginSave(int number) = 0;
  virtual Status EndSave(bool commit) = 0;

  // Releases the record locks of LISTA17.
  virtual Status UnlockAll() = 0;
  // Forces all changed records of all tables to disk.
  virtual Status Flush() = 0;
};

}  // namespace tribolex::entry
