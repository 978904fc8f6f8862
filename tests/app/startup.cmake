# Start-up: installation, settings, title screen and main menu.
tribolex_add_test(app_startup_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/red_test.cc
  LIBS tribolex_app
)

# ./run.sh shows the build's progress (a stand-in cmake, no real build).
add_test(NAME run_script_shows_progress
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/run_script_test.py)
