# Invoices: totals, stored lines, the invoice screen, the concept table,
# the automatic numbering, the listing and printing, the utilities' entry.
tribolex_add_test(office_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/finish/finish_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/invoice_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/invoices_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/prepafac_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/entrades_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/modiconc_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/facturar_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/limifact_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/labels_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/circular_test.cc
  LIBS tribolex_app
)
