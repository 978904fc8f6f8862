# Element lists, the page prompt and printed reports.
tribolex_add_test(report_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/element_lists_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/plan_allocation_test.cc
    ${CMAKE_SOURCE_DIR}/tests/calc/family_fixture.cc
  LIBS tribolex_shell tribolex_calc tribolex_store)
