#pragma once
// One node's record in a Version 7 nodelist data file (".DAT"), decoded into the
// node information record.

#include <cstdint>
#include <span>
#include <string>

#include "fileio/untypedfile.h"
#include "nodelist/nodeinforec.h"

namespace nodelist {

constexpr size_t kV7RecordFixedBytes = 22;
constexpr size_t kV7RecordVariableBytes = 160;  // phone, password and packed text at most
constexpr size_t kV7RecordMaxBytes = kV7RecordFixedBytes + kV7RecordVariableBytes;

// The alphabet of packed text: three base-40 digits per 16-bit word.
constexpr std::string_view kV7PackAlphabet{" EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789\0", 40};

// Three characters for each whole little-endian word; an odd last byte is ignored.
std::string V7Unpack(std::span<const uint8_t> packed);

// The record at the start of bytes (the file's bytes from the record's offset on, at
// most kV7RecordMaxBytes of them). False, info unchanged, when the fixed part or the
// record's own phone, password and packed bytes are not all there. Lengths that
// together reach beyond kV7RecordVariableBytes are cut to what lies within them.
bool decodeV7Record(std::span<const uint8_t> bytes, TNodeInfoRec& info);

// The record at offset in the open data file; false, info unchanged, when it cannot
// be read.
bool V7ReadNodeRecord(TNodeInfoRec& info, int32_t offset, uisupport::UntypedFile& data);

}  // namespace nodelist
