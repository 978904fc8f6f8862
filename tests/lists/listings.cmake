# Informative listings: every listing to text against golden files, the
# range and order prompt, printer pages, the batch `list` command.
tribolex_add_test(lists_listings_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/office_folder.cc
    ${CMAKE_CURRENT_LIST_DIR}/listings_test.cc
  LIBS tribolex_app
)
add_dependencies(lists_listings_tests tribolex)
