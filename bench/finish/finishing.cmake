tribolex_add_bench(finish_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/finish_bench.cc
  LIBS tribolex_app
)
