tribolex_add_test(entry_cover_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/nif_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/cover_record_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/family_folder.cc
    ${CMAKE_CURRENT_LIST_DIR}/cover_page_test.cc
  LIBS tribolex_entry
)

# The real program in a pseudo-terminal: a family created, left and found
# again by name.
add_test(NAME cover_pty_new_family_found_by_name
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/cover_pty_test.py $<TARGET_FILE:tribolex>)
set_tests_properties(cover_pty_new_family_found_by_name PROPERTIES TIMEOUT 120)
