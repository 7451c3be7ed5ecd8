#pragma once
// The new content of an outbound file that receives another's mail: a packet under
// a new address or merged into one, pending flow-file lines added to a flow file.
// Read from the files of the mailer and the tosser in blocks, so that a packet of
// any size moves in bounded memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "outbound/nodeaddress.h"

namespace outbound {

inline constexpr size_t kPacketHeaderSize = 58;

// A file, or bytes in memory, read by offset.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual int64_t size() const = 0;
    // count bytes from offset into buffer; false when they cannot all be read.
    virtual bool readAt(int64_t offset, char* buffer, size_t count) const = 0;
};

class BytesSource : public ByteSource {
  public:
    explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
    bool readAt(int64_t offset, char* buffer, size_t count) const override;

  private:
    std::string_view bytes_;
};

// Takes a block of the new content; false stops the writing (a full disk, a cancel).
using ByteSink = std::function<bool(std::string_view block)>;

// A target's new content: when error is empty it can be made, and write gives it
// through a sink in blocks of bounded size, size bytes in all. The sources it was
// planned from must outlive it.
struct PlannedContent {
    std::string error;         // what is wrong ("is not a complete packet")
    bool targetFault = false;  // the error is the target's, not the source's
    int64_t size = 0;
    std::function<bool(const ByteSink& sink)> write;
};

// The whole content at once, for one known to be small; none when it was refused
// or its sources could not be read.
std::optional<std::string> contentBytes(const PlannedContent& content);

// The header with the destination (node, net, both zone fields, point) set to b and
// the password's first eight bytes, filled with zeros; every other byte as it was.
// header holds at least kPacketHeaderSize bytes; only those are returned.
std::string rewritePacketHeader(std::string_view header, std::string_view password,
                                const NodeAddress& b);

// The target's content after source's messages reached it: without a target, source
// with its header rewritten for b and password; with one, the target without its
// two closing zero bytes, source's messages and the two zero bytes again (the
// target's header stays). A source shorter than its header, a target shorter than
// a header and the closing bytes, and either of them not closed are refused.
PlannedContent CopyPacket(const ByteSource& source, const ByteSource* target,
                          std::string_view password, const NodeAddress& b);

// The target flow file's content after source's pending lines were added: lines end
// at LF or CR LF; empty ones and those already sent ("~") are dropped; the others
// keep their bytes and end with CR LF. A target whose last line has no end gets one
// first (only the LF when the line ends with a CR).
std::string appendFlowLines(std::string_view target, std::string_view source);
// The same for the move of a flow file (no target: an empty one). A list of names:
// read whole.
PlannedContent FlowLines(const ByteSource& source, const ByteSource* target);

}  // namespace outbound
