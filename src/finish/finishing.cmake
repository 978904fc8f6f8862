# Finishing the income-tax returns, bank accounts, comparative report and
# element listing.
list(APPEND FINISH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/acabare.cc
  ${CMAKE_CURRENT_LIST_DIR}/enteleme.cc
  ${CMAKE_CURRENT_LIST_DIR}/entraaca.cc
  ${CMAKE_CURRENT_LIST_DIR}/estadre.cc
  ${CMAKE_CURRENT_LIST_DIR}/iban.cc
  ${CMAKE_CURRENT_LIST_DIR}/imprcomp.cc
  ${CMAKE_CURRENT_LIST_DIR}/prepaban.cc
)
