# The real program, headless and in a pseudo-terminal.
tribolex_add_test(program_screen_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/program_headless_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/terminal_pty_test.cc
  LIBS)
add_dependencies(program_screen_test tribolex)

# The terminal console handing the terminal to a viewer and taking it back.
add_executable(console_suspend_driver ${CMAKE_CURRENT_LIST_DIR}/console_suspend_driver.cc)
target_include_directories(console_suspend_driver PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(console_suspend_driver PRIVATE tribolex_platform)
target_compile_definitions(program_screen_test PRIVATE
  SUSPEND_DRIVER="$<TARGET_FILE:console_suspend_driver>")
add_dependencies(program_screen_test console_suspend_driver)
