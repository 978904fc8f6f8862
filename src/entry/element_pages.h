#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "entry/element_text.h"
#include "entry/income_entry.h"
#include "platform/console.h"

namespace tribolex::entry {

// The screens of a section whose element runs over several pages. While
// the object lives, MPANTAENTR holds the page in use, so that blanking a
// description or redisplaying the element shows that page again; when it
// ends, the section's own screen (the totals) comes back and is again
// MPANTAENTR.
class ElementPages {
 public:
  explicit ElementPages(IncomeEntry& e);
  ~ElementPages();
  ElementPages(const ElementPages&) = delete;
  ElementPages& operator=(const ElementPages&) = delete;

  // One page of the element, as the section contract runs an element:
  // draws screen text `code`, splits MTEXTO by `layout`, runs `fields`
  // (which lays out the fields, reading every group but the last with
  // F_GRUPO), then F_FINALELE(10, n); while that asks for it, the page runs
  // again with MPASA "-". A confirmed change is then added to the totals.
  void Run(std::string_view code, int n, std::span<const TextField> layout,
           const std::function<void()>& fields);

  // A later page: the stored element is loaded again (F_INICIELE) and shown
  // first (MPASA "+", "+" at the confirmation edits it). Nothing happens
  // when the element does not exist (a new one abandoned or one deleted).
  void RunStored(std::string_view code, int n, std::span<const TextField> layout,
                 const std::function<void()>& fields);

 private:
  IncomeEntry& e_;
  platform::Region section_;
};

}  // namespace tribolex::entry
