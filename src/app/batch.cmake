# Headless command line: family JSON, import, export, calc.
list(APPEND APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/batch_commands.cc
  ${CMAKE_CURRENT_LIST_DIR}/family_json.cc
  ${CMAKE_CURRENT_LIST_DIR}/json_value.cc
  ${CMAKE_CURRENT_LIST_DIR}/reindex_command.cc
)
