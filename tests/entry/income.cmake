tribolex_add_test(entry_income_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/income_rules_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/income_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/income_entry_test.cc
  LIBS tribolex_app
)

# The real program in a pseudo-terminal (python3-pyte, python3-dbfread).
add_test(NAME income_pty_two_payers_totals
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/income_pty_test.py $<TARGET_FILE:tribolex>)
set_tests_properties(income_pty_two_payers_totals PROPERTIES TIMEOUT 120)

# Amounts typed with a decimal comma, as a new user does (python3-pyte).
add_test(NAME amounts_pty_decimal_comma
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/amounts_pty_test.py $<TARGET_FILE:tribolex>)
set_tests_properties(amounts_pty_decimal_comma PROPERTIES TIMEOUT 120)
