# Start-up to the main menu on a full office.
tribolex_add_bench(app_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_bench.cc
  LIBS tribolex_app)
