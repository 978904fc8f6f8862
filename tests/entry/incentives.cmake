tribolex_add_test(entry_incentives_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/income_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/incentives_entry_test.cc
  LIBS tribolex_app
)
