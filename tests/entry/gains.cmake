tribolex_add_test(entry_gains_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/income_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/annuities_entry_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/pensions_entry_test.cc
  LIBS tribolex_app
)
