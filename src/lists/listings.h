#pragma once

#include <string>

#include "lists/alpha_table.h"
#include "shell/program.h"
#include "shell/visu.h"

namespace tribolex::lists {

// What the office asked for: the listing (sub-option 1, 2, 4, 6, 7 or 8),
// the range of family numbers (0 = from the first, 999 = to the last) and
// the order (MALFAB "+" by name, otherwise by number).
struct ListingRequest {
  int option = 1;
  int MCLIENINI = 0;
  int MCLIENFIN = 999;
  std::string MALFAB = " ";
};

// The fixed texts of a listing (CP850): title, text file, the message when
// no family of the range qualifies and the one when nothing was listed.
struct ListingTexts {
  std::string title;
  std::string file;
  std::string none_in_range;
  std::string empty;
};

// The listings that exist; false for any other sub-option.
bool IsListing(int option);
ListingTexts TextsOf(int option);

// One run of a listing over the families table (slot 5) and, for listings
// 7 and 8, the declaration table (slot 3), read without locks: a family
// being edited elsewhere is listed with its stored state. The caller opens
// the alphabetical work table (it also keeps two workstations from listing
// at once) and the destination.
class Listing {
 public:
  Listing(shell::Program& p, const ListingRequest& request, AlphaTable& alfab);

  // True when a family of the range qualifies for the listing (for
  // listing 6: when the range holds any record). Leaves slot 5 current.
  bool AnyInRange();

  // Writes the listing onto `page` through F_VISU (MOPCION "3"): page heads
  // and page breaks every MLONG - 14 item lines (on the printer port each
  // page is a sheet with its own head; the text file has one head at the
  // top), the items and the total line. Returns the number of lines the
  // items took; 0 means nothing was written.
  Result<int> Print(shell::PagePrinter& page);

 private:
  shell::Program& p_;
  ListingRequest request_;
  AlphaTable& alfab_;
};

}  // namespace tribolex::lists
