# Gains and losses, pension schemes ("J1") and annuities ("J2", "J3").
list(APPEND ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gain_rules.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosh.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosj1.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosj2.cc
)
