# An import of a 100-element family, and the part the exclusion and the
# journal take of it.
tribolex_add_bench(app_import_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_bench.cc
  LIBS tribolex_app)
