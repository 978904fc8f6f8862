# Files and byte-range locks; the bulk buffer whole tables are read into.
tribolex_add_test(platform_files_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bulk_buffer_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/file_test.cc
  LIBS tribolex_platform
)
