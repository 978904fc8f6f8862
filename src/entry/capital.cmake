# Capital income: real estate ("B ") and movable capital ("C1", "C2").
list(APPEND ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/amounts.h
  ${CMAKE_CURRENT_LIST_DIR}/capital_rules.cc
  ${CMAKE_CURRENT_LIST_DIR}/element_fields.cc
  ${CMAKE_CURRENT_LIST_DIR}/wealth_link.cc
  ${CMAKE_CURRENT_LIST_DIR}/wealth_assign.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosb.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosc.cc
)
