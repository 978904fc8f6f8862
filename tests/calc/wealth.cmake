tribolex_add_test(calc_wealth_tests
  SOURCES
    family_fixture.cc
    wealth_test.cc
  LIBS tribolex_calc
)
