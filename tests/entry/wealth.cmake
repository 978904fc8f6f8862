tribolex_add_test(entry_wealth_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wealth_entry_test.cc
  LIBS tribolex_entry tribolex_shell tribolex_shipped tribolex_calc tribolex_store tribolex_platform
)
add_dependencies(entry_wealth_tests tribolex)
