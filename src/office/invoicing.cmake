# Client invoicing: the utilities' entry, the header screen, the concept
# table, the per-declarant invoice, the automatic numbering, and the
# listing and printing of invoices, circulars and address labels.
list(APPEND OFFICE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/circular.cc
  ${CMAKE_CURRENT_LIST_DIR}/clients.cc
  ${CMAKE_CURRENT_LIST_DIR}/entrades.cc
  ${CMAKE_CURRENT_LIST_DIR}/facturar.cc
  ${CMAKE_CURRENT_LIST_DIR}/invoice_reports.cc
  ${CMAKE_CURRENT_LIST_DIR}/invoice_selection.cc
  ${CMAKE_CURRENT_LIST_DIR}/labels.cc
  ${CMAKE_CURRENT_LIST_DIR}/limicirc.cc
  ${CMAKE_CURRENT_LIST_DIR}/limifact.cc
  ${CMAKE_CURRENT_LIST_DIR}/modicabe.cc
  ${CMAKE_CURRENT_LIST_DIR}/modiconc.cc
  ${CMAKE_CURRENT_LIST_DIR}/prepafac.cc
)
