tribolex_add_test(entry_activities_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/activity_rules_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/income_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/activities_entry_test.cc
  LIBS tribolex_entry tribolex_shell tribolex_shipped tribolex_calc tribolex_store tribolex_platform
)

tribolex_add_test(entry_import_file_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/income_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/import_file_test.cc
  LIBS tribolex_entry tribolex_shell tribolex_shipped tribolex_calc tribolex_store tribolex_platform
)

# The real program in a pseudo-terminal (python3-pyte, python3-dbfread).
add_test(NAME capital_pty_flat_and_bar_totals
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/capital_pty_test.py $<TARGET_FILE:tribolex>)
set_tests_properties(capital_pty_flat_and_bar_totals PROPERTIES TIMEOUT 120)
