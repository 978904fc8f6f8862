#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/status.h"
#include "store/record.h"
#include "store/work_areas.h"

namespace tribolex::lists {

inline constexpr int kSlotAlfab = 6;  // RENALFAB, alias ALFAB

// One line of a listing as the alphabetical work table keeps it: the
// record's own keys, name and statuses, and the statuses of its family
// header (ELEDECLAR0, PATIMPRES0).
struct ListingItem {
  int RENTANUM = 0;
  int DECLANUM = 0;
  std::string DECLANOM;
  std::string ELEDECLAR = " ";
  std::string PATIMPRES = "  ";
  std::string RENIMPRES = "  ";
  std::string TIPDECLAR = " ";
  std::string ELEDECLAR0 = " ";
  std::string PATIMPRES0 = "  ";
  std::string PATOBLIG = " ";
};

// The item of families-table record `r` of the family whose header is
// `header` (null when the family has none).
ListingItem ItemOf(const store::Record& r, const store::Record* header);

// The alphabetical work table RENALFAB of the working folder in slot 6
// (alias ALFAB). It is opened exclusively, so only one workstation prints a
// listing at a time, and it is empty between listings: Open empties it and
// the destructor empties it again, deletes the name index and closes the
// slot. The table is created, with the field widths of the families table,
// when the folder has none.
//
//   auto alfab = AlphaTable::Open(areas, folder, lista.schema());
//   (*alfab)->Append(item);                 // during the scan
//   (*alfab)->ForEachByName(print_line);    // then in name order
class AlphaTable {
 public:
  // Locked when another workstation has the table open.
  static Result<std::unique_ptr<AlphaTable>> Open(store::WorkAreas& areas,
                                                  const std::filesystem::path& folder,
                                                  const store::Schema& lista);
  ~AlphaTable();
  AlphaTable(const AlphaTable&) = delete;
  AlphaTable& operator=(const AlphaTable&) = delete;

  Status Append(const ListingItem& item);
  // Builds the temporary index RENALFAB.NDX on DECLANOM+str(DECLANUM,1),
  // calls `fn` for every record in that order, then deletes the index and
  // empties the table.
  Status ForEachByName(const std::function<void(const ListingItem&)>& fn);

 private:
  AlphaTable(store::WorkAreas& areas, std::filesystem::path folder)
      : areas_(areas), folder_(std::move(folder)) {}
  void DropIndex();

  store::WorkAreas& areas_;
  std::filesystem::path folder_;
};

}  // namespace tribolex::lists
