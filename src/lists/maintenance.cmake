# File maintenance: index recovery, deleting a family, settings.
list(APPEND LISTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/entraman.cc
  ${CMAKE_CURRENT_LIST_DIR}/family_delete.cc
  ${CMAKE_CURRENT_LIST_DIR}/settings_screen.cc
)
