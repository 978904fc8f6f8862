# File maintenance: index recovery, the previous year's families, deleting a
# family, settings, import files.
list(APPEND LISTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/entraman.cc
  ${CMAKE_CURRENT_LIST_DIR}/family_delete.cc
  ${CMAKE_CURRENT_LIST_DIR}/header_recovery.cc
  ${CMAKE_CURRENT_LIST_DIR}/import_files.cc
  ${CMAKE_CURRENT_LIST_DIR}/settings_screen.cc
)
