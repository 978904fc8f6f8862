# Circular letters: the text editor, the editing option, and a circular
# written by keys and printed by declarations and by invoices.
tribolex_add_test(circular_editor_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/finish/finish_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/invoice_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/text_editor_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/editcirc_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/circular_letters_test.cc
  LIBS tribolex_app
)

# The real program in a pseudo-terminal (python3-pyte): a new user writes a
# circular and prints it to text files.
add_test(NAME office_pty_new_user_writes_and_prints_a_circular
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/circular_pty_test.py $<TARGET_FILE:tribolex>
          ${CMAKE_SOURCE_DIR}/data/samples/family1_single_employee.json)
set_tests_properties(office_pty_new_user_writes_and_prints_a_circular PROPERTIES TIMEOUT 120)
