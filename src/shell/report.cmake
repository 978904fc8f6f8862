# What the report screens share: element lists, the page prompt, printing.
list(APPEND SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/element_lists.cc
  ${CMAKE_CURRENT_LIST_DIR}/page_prompt.cc
  ${CMAKE_CURRENT_LIST_DIR}/plan_allocation.cc
  ${CMAKE_CURRENT_LIST_DIR}/tax_parameters.cc
)
