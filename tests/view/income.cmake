# The income-tax viewer, driven through the real program.
tribolex_add_test(view_income_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/income_viewer_test.cc
  LIBS tribolex_app
)
add_dependencies(view_income_tests tribolex)

# A new user in the viewer, the real program in a pseudo-terminal (python3-pyte).
add_test(NAME viewer_pty_sample_family_pages
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/viewer_pty_test.py $<TARGET_FILE:tribolex>
          ${CMAKE_SOURCE_DIR}/data/samples)
set_tests_properties(viewer_pty_sample_family_pages PROPERTIES TIMEOUT 120)

# The viewer in this process: labels never overwritten, a viewer that cannot start.
tribolex_add_test(view_session_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewer_session_test.cc
  LIBS tribolex_app
)
