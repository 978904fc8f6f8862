tribolex_add_test(batch_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/batch_commands_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/family_json_test.cc
  LIBS tribolex_app
)

tribolex_add_test(wealth_batch_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wealth_command_test.cc
  LIBS tribolex_app
)
