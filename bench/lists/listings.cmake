tribolex_add_bench(lists_bench
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/listings_bench.cc
    ${CMAKE_SOURCE_DIR}/tests/lists/office_folder.cc
  LIBS tribolex_app
)
target_include_directories(lists_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
