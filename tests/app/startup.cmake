# Start-up: installation, settings, title screen and main menu.
tribolex_add_test(app_startup_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/red_test.cc
  LIBS tribolex_app
)
