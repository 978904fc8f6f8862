# Printing the returns on the pre-printed forms: the sheets of a page, the
# paper-only documents and the continuous-form and booklet runs.
list(APPEND PRINT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/paper_form.cc
  ${CMAKE_CURRENT_LIST_DIR}/paper_pages.cc
  ${CMAKE_CURRENT_LIST_DIR}/imprcont.cc
  ${CMAKE_CURRENT_LIST_DIR}/imprcuad.cc
)
