list(APPEND CALC_SOURCES
  accumulation.cc
  bases.cc
  family_data.cc
  family_loader.cc
  office_loader.cc
  finishing.cc
  liquidate.cc
)
