tribolex_add_test(screen_test
  SOURCES
    picture_test.cc
    screen_routines_test.cc
    form_test.cc
    calculator_test.cc
  LIBS tribolex_shell)

# The real program, headless and in a pseudo-terminal.
tribolex_add_test(program_screen_test
  SOURCES
    program_headless_test.cc
    terminal_pty_test.cc
  LIBS)
add_dependencies(program_screen_test tribolex)

# The terminal console handing the terminal to a viewer and taking it back.
add_executable(console_suspend_driver console_suspend_driver.cc)
target_include_directories(console_suspend_driver PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(console_suspend_driver PRIVATE tribolex_platform)
target_compile_definitions(program_screen_test PRIVATE
  SUSPEND_DRIVER="$<TARGET_FILE:console_suspend_driver>")
add_dependencies(program_screen_test console_suspend_driver)

# Every accented literal handed to a screen routine is converted to CP850.
add_test(NAME screen_literals_are_cp850
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/cp850_literals_test.py ${CMAKE_SOURCE_DIR}/src)
