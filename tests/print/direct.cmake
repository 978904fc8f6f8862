# The direct preparation from the family menu on the real program, by keys.
tribolex_add_test(print_direct_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/imprdire_test.cc ${CMAKE_CURRENT_LIST_DIR}/ren_validator.cc
  LIBS tribolex_app
)
add_dependencies(print_direct_tests tribolex)

# The persons of the filing file's records.
tribolex_add_test(print_persons_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ren_persons_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/ren_validator.cc
    ${CMAKE_CURRENT_LIST_DIR}/sample_folder.cc
  LIBS tribolex_app
)

# The real program in pseudo-terminals (python3-pyte, python3-dbfread): the
# direct preparation by a new user, a new user's booklet and filing file, and
# two workstations starting a batch.
add_test(NAME print_pty_direct_preparation
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/direct_pty_test.py $<TARGET_FILE:tribolex>
          direct ${PROJECT_SOURCE_DIR}/data/samples/family1_single_employee.json)
add_test(NAME print_pty_two_batches_at_once
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/direct_pty_test.py $<TARGET_FILE:tribolex>
          batch ${PROJECT_SOURCE_DIR}/data/samples/family1_single_employee.json
          ${PROJECT_SOURCE_DIR}/data/samples/family2_couple_two_children.json
          ${PROJECT_SOURCE_DIR}/data/samples/family3_pensioner.json
          ${PROJECT_SOURCE_DIR}/data/samples/family4_common_property.json)
add_test(NAME print_pty_booklet_then_filing_file
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/direct_pty_test.py $<TARGET_FILE:tribolex>
          booklet ${PROJECT_SOURCE_DIR}/data/samples/family1_single_employee.json)
set_tests_properties(print_pty_direct_preparation print_pty_two_batches_at_once
                     print_pty_booklet_then_filing_file
  PROPERTIES TIMEOUT 120)
