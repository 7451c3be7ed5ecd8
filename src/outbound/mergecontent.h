#pragma once
// The new content of an outbound file that receives another's mail: a packet under
// a new address or merged into one, pending flow-file lines added to a flow file.
// Functions over bytes; they read the files of the mailer and the tosser.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "outbound/nodeaddress.h"

namespace outbound {

inline constexpr size_t kPacketHeaderSize = 58;

// The header with the destination (node, net, both zone fields, point) set to b and
// the password's first eight bytes, filled with zeros; every other byte as it was.
// header holds at least kPacketHeaderSize bytes; only those are returned.
std::string rewritePacketHeader(std::string_view header, std::string_view password,
                                const NodeAddress& b);

// A packet ends with two zero bytes after its messages.
bool endsPacket(std::string_view packet);

// A target's new content, or why it cannot be made.
struct BuiltContent {
    std::string bytes;         // when error is empty
    std::string error;         // what is wrong ("is not a complete packet")
    bool targetFault = false;  // the error is the target's, not the source's
};

// The target's content after source's messages reached it: without a target, source
// with its header rewritten for b and password; with one, the target without its
// two closing zero bytes, source's messages and the two zero bytes again (the
// target's header stays). A source shorter than its header, a target shorter than
// a header and the closing bytes, and either of them not closed are refused.
BuiltContent CopyPacket(std::string_view source, const std::optional<std::string>& target,
                        std::string_view password, const NodeAddress& b);

// The target flow file's content after source's pending lines were added: lines end
// at LF or CR LF; empty ones and those already sent ("~") are dropped; the others
// keep their bytes and end with CR LF. A target whose last line has no end gets one
// first (only the LF when the line ends with a CR).
std::string appendFlowLines(std::string_view target, std::string_view source);

}  // namespace outbound
