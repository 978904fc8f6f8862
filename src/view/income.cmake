# Income-tax viewer: ENTRAVIS, the page dispatch and the pages.
list(APPEND VIEW_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/page_context.cc
  ${CMAKE_CURRENT_LIST_DIR}/income_viewer.cc
  ${CMAKE_CURRENT_LIST_DIR}/identification_pages.cc
  ${CMAKE_CURRENT_LIST_DIR}/summary_pages.cc
  ${CMAKE_CURRENT_LIST_DIR}/deduction_pages.cc
  ${CMAKE_CURRENT_LIST_DIR}/base_pages.cc
  ${CMAKE_CURRENT_LIST_DIR}/activity_pages.cc
  ${CMAKE_CURRENT_LIST_DIR}/gains_pages.cc
  ${CMAKE_CURRENT_LIST_DIR}/objective_pages.cc
  ${CMAKE_CURRENT_LIST_DIR}/page_table.cc
)
