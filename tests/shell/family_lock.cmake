tribolex_add_test(family_lock_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/family_lock_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/family_change_test.cc
  LIBS tribolex_app
)
