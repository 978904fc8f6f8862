list(APPEND CALC_SOURCES
  wealth.cc
  wealth_keys.cc
  wealth_scale.cc
)
