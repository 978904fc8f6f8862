tribolex_add_test(entry_gains_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/gain_rules_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/income_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/gains_entry_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/annuities_entry_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/pensions_entry_test.cc
  LIBS tribolex_app
)

# The real program in a pseudo-terminal (python3-pyte): a gift, a regional
# deduction, a share sale and a pension contribution change the return.
add_test(NAME gains_pty_four_sections_change_the_return
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/gains_pty_test.py $<TARGET_FILE:tribolex>
          ${PROJECT_SOURCE_DIR}/data/samples/family1_single_employee.json)
set_tests_properties(gains_pty_four_sections_change_the_return PROPERTIES TIMEOUT 120)
