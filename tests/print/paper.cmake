# The returns printed on the forms: the sheets of each page and their golden
# files, and the continuous-form batches and the booklet driven by keys.
tribolex_add_test(print_paper_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sample_folder.cc
    ${CMAKE_CURRENT_LIST_DIR}/paper_form_test.cc
  LIBS tribolex_app
)
