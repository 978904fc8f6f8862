# Business incentives ("M4", "M5"), entered over several pages, and family
# deductions ("J4").
list(APPEND ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/element_pages.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosj4.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosm4.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosm5.cc
)
