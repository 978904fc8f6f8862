# The direct preparation of one family's filing files from the family menu.
list(APPEND PRINT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/imprdire.cc
)
