#include "view/pages.h"

namespace tribolex::view {
namespace {

// Page codes, their routines and label blocks. Page 2 (children, shown on
// page 1) and page 17 have no page of their own.
const PageEntry kPages[] = {
    {"1 ", VISURO1, "1O"},  {"3 ", VISURO2, "2O"},  {"4 ", VISURO3, "3O"},  {"5 ", VISURO4, "4O"},
    {"6 ", VISURO5, "5O"},  {"7 ", VISURO6, "6O"},  {"8 ", VISURO7, "7O"},  {"9 ", VISURO8, "8O"},
    {"10", VISURO9, "9O"},  {"11", VISURO10, "10"}, {"12", VISURO11, "11"}, {"13", VISURO12, "12"},
    {"14", VISURO13, "13"}, {"15", VISURO14, "14"}, {"16", VISURO15, "15"}, {"18", VISURO17, "16"},
    {"19", VISURO18, "17"}, {"20", VISURO19, "18"}, {"21", VISURO20, "19"}, {"L1", VISUROL1, "l1"},
    {"L2", VISUROL2, "l2"}, {"L3", VISUROL3, "l3"},
};

}  // namespace

const PageEntry* FindPage(std::string_view code) {
  for (const PageEntry& page : kPages) {
    if (code == page.code) return &page;
  }
  return nullptr;
}

}  // namespace tribolex::view
