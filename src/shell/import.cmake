# Import files of the business sections: read by data entry, loaded by file
# maintenance.
list(APPEND SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/import_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/import_record.cc
)
