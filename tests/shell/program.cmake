# The settings file and label lines.
tribolex_add_test(shell_program_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/failure_text_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/settings_file_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/visu_test.cc
  LIBS tribolex_shell
)
