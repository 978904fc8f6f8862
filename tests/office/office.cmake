# Invoices: totals, stored lines, the invoice screen and the utilities' entry.
tribolex_add_test(office_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/finish/finish_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/invoices_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/prepafac_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/entrades_test.cc
  LIBS tribolex_app
)
