tribolex_add_test(entry_wealth_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wealth_entry_test.cc
  LIBS tribolex_app
)
add_dependencies(entry_wealth_tests tribolex)

tribolex_add_test(entry_wealth_link_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/income_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/wealth_link_test.cc
  LIBS tribolex_app
)

# The real program in a pseudo-terminal (python3-pyte, python3-dbfread).
add_test(NAME wealth_pty_flat_account_shares
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/wealth_pty_test.py $<TARGET_FILE:tribolex>)
set_tests_properties(wealth_pty_flat_account_shares PROPERTIES TIMEOUT 120)
