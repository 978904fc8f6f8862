# The sample families of data/samples, computed end to end.
tribolex_add_test(samples_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/samples_test.cc
  LIBS tribolex_app
)
