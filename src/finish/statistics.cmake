# The year-on-year statistic of a declarant.
list(APPEND FINISH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/entestad.cc
)
