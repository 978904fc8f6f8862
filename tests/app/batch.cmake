tribolex_add_test(batch_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/batch_commands_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/family_json_test.cc
  LIBS tribolex_app
)
