# The direct preparation of one family's filing files from the family menu.
list(APPEND PRINT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/imprdire.cc
)
# The amounts of earlier years still pending (29000 to 31000).
list(APPEND PRINT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ren_pending_pages.cc
)
