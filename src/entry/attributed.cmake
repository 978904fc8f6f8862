# Attributed income ("D6") and special imputations ("E2" to "E5").
list(APPEND ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/datosd6.cc
  ${CMAKE_CURRENT_LIST_DIR}/datose.cc
)
