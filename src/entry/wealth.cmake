# Wealth items: the wealth menu, its list editor and the wealth-tax data form.
list(APPEND ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/wealth_layout.cc
  ${CMAKE_CURRENT_LIST_DIR}/wealth_entry.cc
)
