tribolex_add_test(finish_wealth_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wealth_finish_test.cc
  LIBS tribolex_app
)
