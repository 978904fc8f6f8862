# Screen pages and texts of RENTEXTO.
list(APPEND SHELL_SOURCES
  screen_texts.cc)
