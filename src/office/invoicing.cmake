# Client invoicing: the utilities' entry, the header screen, the
# per-declarant invoice.
list(APPEND OFFICE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/entrades.cc
  ${CMAKE_CURRENT_LIST_DIR}/modicabe.cc
  ${CMAKE_CURRENT_LIST_DIR}/prepafac.cc
)
