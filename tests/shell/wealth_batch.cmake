tribolex_add_test(wealth_batch_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wealth_command_test.cc
  LIBS tribolex_shell
)
