# Income-entry framework and the employment-income section.
list(APPEND ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/income_sections.cc
  ${CMAKE_CURRENT_LIST_DIR}/element_text.cc
  ${CMAKE_CURRENT_LIST_DIR}/employment_rules.cc
)
list(APPEND ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/element_table.cc
  ${CMAKE_CURRENT_LIST_DIR}/income_entry.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosa.cc
)
