# Family exclusion and all-or-nothing family changes.
list(APPEND SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/family_change.cc
  ${CMAKE_CURRENT_LIST_DIR}/family_lock.cc
)
