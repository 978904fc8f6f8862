# Finishing the returns, bank accounts, comparative report, statistic.
tribolex_add_test(finish_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/finish_fixture.cc
    ${CMAKE_CURRENT_LIST_DIR}/acabare_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/prepaban_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/reports_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/finish_store_test.cc
  LIBS tribolex_app
)

# The real program in a pseudo-terminal (python3-pyte, python3-dbfread).
add_test(NAME finish_pty_sample_couple_jointly
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/finish_pty_test.py $<TARGET_FILE:tribolex>
          ${CMAKE_SOURCE_DIR}/data/samples/family4_common_property.json)
set_tests_properties(finish_pty_sample_couple_jointly PROPERTIES TIMEOUT 120)
