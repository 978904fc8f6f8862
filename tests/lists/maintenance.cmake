# File maintenance: recovery, deleting a family, settings, batch reindex.
tribolex_add_test(lists_maintenance_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../entry/family_folder.cc
    ${CMAKE_CURRENT_LIST_DIR}/maintenance_test.cc
  LIBS tribolex_app
)

# Last year's families brought over, and the import files.
tribolex_add_test(lists_recovery_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../entry/family_folder.cc
    ${CMAKE_CURRENT_LIST_DIR}/recovery_test.cc
  LIBS tribolex_app
)
