# Start-up, main menu, settings file, label lines.
tribolex_add_test(shell_app_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/settings_file_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/visu_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/red_test.cc
  LIBS tribolex_shell tribolex_shipped tribolex_all
)

# ./run.sh shows the build's progress (a stand-in cmake, no real build).
add_test(NAME run_script_shows_progress
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/run_script_test.py)
