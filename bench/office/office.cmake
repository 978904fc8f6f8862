tribolex_add_bench(office_bench
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/office_bench.cc
    ${CMAKE_SOURCE_DIR}/tests/lists/office_folder.cc
  LIBS tribolex_app
)
target_include_directories(office_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
