# The income-tax viewer, driven through the real program.
tribolex_add_test(view_income_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/income_viewer_test.cc
  LIBS tribolex_shell tribolex_shipped tribolex_all
)
add_dependencies(view_income_tests tribolex)
