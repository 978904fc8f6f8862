# Invoice lines and totals, shared by finishing and the office utilities.
list(APPEND SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/invoices.cc
)
