tribolex_add_test(screen_test
  SOURCES
    picture_test.cc
    screen_routines_test.cc
    form_test.cc
    calculator_test.cc
  LIBS tribolex_shell)

# Every accented literal handed to a screen routine is converted to CP850.
add_test(NAME screen_literals_are_cp850
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/cp850_literals_test.py ${CMAKE_SOURCE_DIR}/src)
