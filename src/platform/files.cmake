# Files with positional I/O and open-file-description byte-range locks; the
# bulk buffer whole tables are read into.
list(APPEND PLATFORM_SOURCES file.cc bulk_buffer.cc)
