# Results of the finishing and report destinations, shared by the finishing
# screens and the batch commands.
list(APPEND SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/finish_store.cc
  ${CMAKE_CURRENT_LIST_DIR}/report_output.cc
)
