list(APPEND FINISH_SOURCES
  wealth_finish.cc
)
