#Informative listings : the alphabetical work table, the listings, ENTRALIS.
list(APPEND LISTS_SOURCES ${CMAKE_CURRENT_LIST_DIR} / alpha_table.cc ${CMAKE_CURRENT_LIST_DIR} /
     entralis.cc ${CMAKE_CURRENT_LIST_DIR} / listings.cc)
