tribolex_add_test(entry_capital_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/capital_rules_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/income_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/capital_entry_test.cc
  LIBS tribolex_entry tribolex_shell tribolex_shipped tribolex_calc tribolex_store tribolex_platform
)
