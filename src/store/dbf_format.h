#pragma once

// dBase III table file layout, as read and written by store::Table.
//
//   header (32 bytes) | field descriptors (32 bytes each) | 0x0D |
//   records (record_length bytes each, first byte the deletion flag) | 0x1A
//
// All integers are little-endian. The number of descriptors follows from the
// position of the 0x0D terminator (there is no 128-field limit); the header
// length stored at offset 8 covers descriptors and terminator.

#include <cstddef>
#include <cstdint>

namespace tribolex::store::dbf {

// File header.
inline constexpr size_t kHeaderSize = 32;
inline constexpr size_t kVersionOffset = 0;        // u8: 0x03 = dBase III, no memo
inline constexpr size_t kUpdateYearOffset = 1;     // u8: year - 1900
inline constexpr size_t kUpdateMonthOffset = 2;    // u8
inline constexpr size_t kUpdateDayOffset = 3;      // u8
inline constexpr size_t kRecordCountOffset = 4;    // u32
inline constexpr size_t kHeaderLengthOffset = 8;   // u16
inline constexpr size_t kRecordLengthOffset = 10;  // u16, deletion flag included
inline constexpr size_t kLanguageOffset = 29;      // u8: language driver

inline constexpr uint8_t kVersionDbase3 = 0x03;
inline constexpr uint8_t kVersionMask = 0x07;  // low bits 3 = dBase III family
inline constexpr uint8_t kLanguageCodePage850 = 0x02;

// Field descriptor.
inline constexpr size_t kDescriptorSize = 32;
inline constexpr size_t kNameOffset = 0;  // 11 bytes, NUL padded
inline constexpr size_t kNameSize = 11;
inline constexpr size_t kTypeOffset = 11;      // 'C', 'N', 'D' or 'L'
inline constexpr size_t kLengthOffset = 16;    // u8
inline constexpr size_t kDecimalsOffset = 17;  // u8

inline constexpr uint8_t kDescriptorEnd = 0x0D;
inline constexpr uint8_t kFileEnd = 0x1A;
inline constexpr char kRecordLive = ' ';
inline constexpr char kRecordDeleted = '*';

inline constexpr size_t kMaxRecordLength = 65535;
inline constexpr size_t kMaxHeaderLength = 65535;
inline constexpr size_t kMaxFields = (kMaxHeaderLength - kHeaderSize - 1) / kDescriptorSize;

// Byte-range lock layout. The locks are advisory and lie far beyond any data,
// in one region per table file:
//   kLockOpen          shared by every shared open, exclusive by an exclusive open
//   kLockUpdate        held briefly by a writer that appends a record or
//                      changes index files (serialises header and indexes)
//   kLockRecords + n   record n (1-based); the table lock covers all of them
//   kLockGroups + g    group g of records (a family of LISTA17), beyond the
//                      table lock: held for a whole multi-record change or
//                      while a workstation has the family open
inline constexpr uint64_t kLockBase = uint64_t{1} << 40;
inline constexpr uint64_t kLockOpen = kLockBase;
inline constexpr uint64_t kLockUpdate = kLockBase + 1;
inline constexpr uint64_t kLockRecords = kLockBase + 16;
inline constexpr uint64_t kLockRecordsLength = uint64_t{1} << 32;
inline constexpr uint64_t kLockGroups = kLockBase + (uint64_t{1} << 33);

inline uint16_t LoadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LoadU32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline void StoreU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void StoreU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace tribolex::store::dbf
