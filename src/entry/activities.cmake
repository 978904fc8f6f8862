# Business activities: direct assessment ("D1", "D2"), modules ("D4") and
# agricultural coefficients ("D5").
list(APPEND ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/activity_rules.cc
  ${CMAKE_CURRENT_LIST_DIR}/datosd.cc
  ${CMAKE_CURRENT_LIST_DIR}/import_activity.cc
)
