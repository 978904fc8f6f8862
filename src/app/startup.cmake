# Start-up, title screen, main and family menus and the menu dispatch.
list(APPEND APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cc
  ${CMAKE_CURRENT_LIST_DIR}/entry_routines.cc
  ${CMAKE_CURRENT_LIST_DIR}/family_menu.cc
  ${CMAKE_CURRENT_LIST_DIR}/installation.cc
  ${CMAKE_CURRENT_LIST_DIR}/main_menu.cc
  ${CMAKE_CURRENT_LIST_DIR}/red.cc
  ${CMAKE_CURRENT_LIST_DIR}/title_screen.cc
)
