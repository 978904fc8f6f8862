# Circular letters: the full-screen text editor and the editing option.
list(APPEND OFFICE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/editcirc.cc
  ${CMAKE_CURRENT_LIST_DIR}/text_editor.cc
)
