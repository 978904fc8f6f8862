# The Program context, the settings file, the data-table slots, label lines.
list(APPEND SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/data_tables.cc
  ${CMAKE_CURRENT_LIST_DIR}/family_counter.cc
  ${CMAKE_CURRENT_LIST_DIR}/program.cc
  ${CMAKE_CURRENT_LIST_DIR}/settings_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/table_maintenance.cc
  ${CMAKE_CURRENT_LIST_DIR}/table_replacement.cc
  ${CMAKE_CURRENT_LIST_DIR}/visu.cc
)
