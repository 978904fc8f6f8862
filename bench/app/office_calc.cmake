# Finishing every family of a full office; one family's liquidation.
tribolex_add_bench(app_office_calc_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/office_calc_bench.cc
  LIBS tribolex_app)
