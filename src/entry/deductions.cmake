# State deductions ("OD"), complementary returns ("DC") and the deductions
# of the communities ("DA").
list(APPEND ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/deduction_rules.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosod.cc
)
