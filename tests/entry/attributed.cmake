tribolex_add_test(entry_attributed_tests SOURCES ${CMAKE_CURRENT_LIST_DIR} /
                  income_fixture.cc ${CMAKE_CURRENT_LIST_DIR} /
                  attributed_entry_test.cc ${CMAKE_CURRENT_LIST_DIR} /
                  imputations_entry_test.cc LIBS tribolex_app)
