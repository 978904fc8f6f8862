tribolex_add_test(screen_test
  SOURCES
    picture_test.cc
    screen_routines_test.cc
    form_test.cc
    calculator_test.cc
  LIBS tribolex_shell)
