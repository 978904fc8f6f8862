# The model-100 filing files: record layout, field encoding, records, file,
# the batch over the families table and the printing menu.
list(APPEND PRINT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/filing_layout.cc
  ${CMAKE_CURRENT_LIST_DIR}/exchange_text.cc
  ${CMAKE_CURRENT_LIST_DIR}/exchange_record.cc
  ${CMAKE_CURRENT_LIST_DIR}/ren_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/filing_run.cc
  ${CMAKE_CURRENT_LIST_DIR}/filing_batch.cc
  ${CMAKE_CURRENT_LIST_DIR}/entraimp.cc
)
