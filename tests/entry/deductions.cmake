tribolex_add_test(entry_deductions_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/deduction_rules_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/income_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/deductions_entry_test.cc
  LIBS tribolex_app
)

# The real program in a pseudo-terminal (python3-pyte): a gift and a pension
# contribution change the return the batch command computes.
add_test(NAME deductions_pty_gift_and_plan_change_the_return
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/deductions_pty_test.py $<TARGET_FILE:tribolex>
          ${PROJECT_SOURCE_DIR}/data/samples/family1_single_employee.json)
set_tests_properties(deductions_pty_gift_and_plan_change_the_return PROPERTIES TIMEOUT 120)
