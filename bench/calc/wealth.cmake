tribolex_add_bench(calc_wealth_bench
  SOURCES
    wealth_bench.cc
    ${CMAKE_SOURCE_DIR}/tests/calc/family_fixture.cc
  LIBS tribolex_calc
)
target_include_directories(calc_wealth_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
