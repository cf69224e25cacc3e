#pragma once

#include <cstddef>
#include <cstdint>

// The program's own English texts, one per catalog id. A translation catalog
// may replace them id by id (see Catalog.h); these are what the user sees
// without one.
//
// The table is a packed run of records in ascending id order:
//   uint32 id, uint16 length, then `length` bytes: the ISO 8859-1 text, its
//   terminating zero and zero padding up to an even count.
// A record with id 0 ends the table. Both numbers are stored big-endian, so
// the bytes are the same on every host and the table can be laid out at
// compile time. Records are only 2-byte aligned: read them through
// ReadBuiltinStringRecord, never by casting.

constexpr int32_t BUILTIN_STRING_FIRST_ID = 1;
constexpr int32_t BUILTIN_STRING_LAST_ID = 177;
constexpr size_t BUILTIN_STRING_HEADER_SIZE = 6; // id + length

extern const uint8_t* const BuiltinStrings;
extern const size_t BuiltinStringsSize;

struct BuiltinStringRecord {
    uint32_t id;
    uint16_t length;  // bytes after the header, zero and padding included
    const char* text; // points into the table
};

// Decodes the record at byte offset `offset` of the table and answers the
// offset of the next one. At the end marker, or at an offset outside the
// table, record.id is 0 and the answer is BuiltinStringsSize.
size_t ReadBuiltinStringRecord(size_t offset, BuiltinStringRecord& record);

// The built-in text of id, or null when the table has no such id. Constant
// time: the position of every text is worked out when the program is built.
const char* FindBuiltinString(int32_t id);
