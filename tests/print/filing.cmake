tribolex_add_test(print_filing_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ren_validator.cc
    ${CMAKE_CURRENT_LIST_DIR}/sample_folder.cc
    ${CMAKE_CURRENT_LIST_DIR}/ren_validator_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/exchange_record_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/ren_file_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/filing_run_test.cc
  LIBS tribolex_app
)

# The printing menu on the real program, driven by keys.
tribolex_add_test(print_menu_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/entraimp_test.cc ${CMAKE_CURRENT_LIST_DIR}/ren_validator.cc
  LIBS tribolex_app
)
add_dependencies(print_menu_tests tribolex)
