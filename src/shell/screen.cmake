# Screen, windows, prompts, form engine, calculator.
list(APPEND SHELL_SOURCES
  screen.cc
  windows.cc
  prompts.cc
  picture.cc
  form.cc
  form_reader.cc
  field_routines.cc
  key_actions.cc
  calculator.cc)
