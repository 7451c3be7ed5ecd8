/*
 * Plans what a file will hold once another's mail has reached it, and leaves the writing to a
 * function called later. CopyPacket and FlowLines check their sources first and return either an
 * error or a plan whose write pushes blocks into a sink. Packet messages are copied from the
 * sources only while write runs, whereas flow files are read and joined in memory during planning.
 * contentBytes runs such a plan into a string.
 */
#include "outbound/mergecontent.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace outbound {

namespace {

// The length is given explicitly, since a view made from the bare literal would stop at the first
// zero byte and be empty.
constexpr std::string_view kPacketEnd("\0\0", 2);
constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kPasswordSize = 8;
constexpr size_t kCopyBlock = 64 * 1024;
constexpr const char* kIncomplete = "is not a complete packet";

// Low byte first: 5020 (0x139C) is stored as 9C 13. The caller ensures that at + 1 lies inside
// bytes.
void putWord(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// size bytes of from at offset; none when they cannot be read.
std::optional<std::string> readPart(const ByteSource& from, int64_t offset, size_t size) {
    std::string bytes(size, '\0');
    if (!from.readAt(offset, bytes.data(), size)) return std::nullopt;
    return bytes;
}

// Whether from holds at least a header and the closing bytes and ends with these.
bool closedPacket(const ByteSource& from) {
    // At least 58 + 2 = 60 bytes, so the closing bytes cannot be part of the header and the offset
    // below cannot be negative.
    if (from.size() < static_cast<int64_t>(kPacketHeaderSize + kPacketEnd.size())) return false;
    const auto end =
        readPart(from, from.size() - static_cast<int64_t>(kPacketEnd.size()), kPacketEnd.size());
    return end && *end == kPacketEnd;
}

// from's bytes [begin, end) through sink, one bounded block at a time.
bool copyRange(const ByteSource& from, int64_t begin, int64_t end, const ByteSink& sink) {
    std::vector<char> buffer(kCopyBlock);
    for (int64_t at = begin; at < end;) {
        // A range of 150000 bytes goes out as 65536, 65536 and 18928. An empty range succeeds
        // without calling the sink.
        const size_t n = static_cast<size_t>(std::min<int64_t>(end - at, kCopyBlock));
        if (!from.readAt(at, buffer.data(), n) || !sink(std::string_view(buffer.data(), n)))
            return false;
        at += static_cast<int64_t>(n);
    }
    return true;
}

// write stays empty here, so a caller must look at error before calling it.
PlannedContent refused(std::string error, bool targetFault) {
    return {std::move(error), targetFault, 0, {}};
}

}  // namespace

std::optional<std::string> contentBytes(const PlannedContent& content) {
    if (!content.error.empty() || !content.write) return std::nullopt;
    std::string bytes;
    // This sink accepts every block, so false can only come from a source that could not be read.
    const bool written = content.write([&bytes](std::string_view block) {
        bytes.append(block);
        return true;
    });
    if (!written) return std::nullopt;
    return bytes;
}

bool BytesSource::readAt(int64_t offset, char* buffer, size_t count) const {
    // Subtracting instead of adding offset and count keeps a huge count from wrapping round. With
    // 10 bytes, offset 8 and count 3, only 2 remain and the read fails.
    if (offset < 0 || static_cast<uint64_t>(offset) > bytes_.size() ||
        bytes_.size() - static_cast<size_t>(offset) < count)
        return false;
    std::memcpy(buffer, bytes_.data() + offset, count);
    return true;
}

std::string rewritePacketHeader(std::string_view header, std::string_view password,
                                const NodeAddress& b) {
    std::string out(header.substr(0, kPacketHeaderSize));
    // A shorter header is filled with zeros, so the fixed offsets below stay inside the string.
    out.resize(kPacketHeaderSize, '\0');
    putWord(out, 2, b.Node);
    putWord(out, 22, b.Net);
    const std::string_view pw = password.substr(0, kPasswordSize);
    // Exactly eight bytes replace eight, so the fields behind them do not shift: "abc" is followed
    // by five zeros, and a longer password is cut.
    out.replace(26, kPasswordSize, std::string(pw) + std::string(kPasswordSize - pw.size(), '\0'));
    putWord(out, 36, b.Zone);
    putWord(out, 48, b.Zone);
    putWord(out, 52, b.Point);
    return out;
}

PlannedContent CopyPacket(const ByteSource& source, const ByteSource* target,
                          std::string_view password, const NodeAddress& b) {
    const int64_t header = kPacketHeaderSize;
    if (source.size() < header) return refused("is shorter than a packet header", false);
    // With no target nothing is joined to the source, so its closing bytes are not tested;
    // everything after the header is copied as it lies.
    if (target == nullptr) {
        const auto original = readPart(source, 0, kPacketHeaderSize);
        if (!original) return refused("cannot be read", false);
        // Shared ownership keeps the new header alive until write runs, after this function has
        // returned, and lets copies of the plan use the same string.
        auto rewritten = std::make_shared<std::string>(rewritePacketHeader(*original, password, b));
        return {{}, false, source.size(), [&source, rewritten](const ByteSink& sink) {
                    return sink(*rewritten) && copyRange(source, header, source.size(), sink);
                }};
    }
    if (!closedPacket(source)) return refused(kIncomplete, false);
    if (!closedPacket(*target)) return refused(kIncomplete, true);
    // For a target of 100 bytes and a source of 90, kept is 98 and the new size 98 + 90 - 58 =
    // 130. The password and b play no part in a merge.
    const int64_t kept = target->size() - static_cast<int64_t>(kPacketEnd.size());
    return {
        {}, false, kept + source.size() - header, [&source, target, kept](const ByteSink& sink) {
            // The source's messages bring the two closing zero bytes with them.
            return copyRange(*target, 0, kept, sink) &&
                   copyRange(source, header, source.size(), sink);
        }};
}

// Only the source is filtered; the target's lines, sent ones included, stay as they are. A target
// "a" and a source of "~b" and "#c" give "a" and "#c", each ending with CR LF. The "#" stays
// because it still tells the mailer what to do after sending.
std::string appendFlowLines(std::string_view target, std::string_view source) {
    std::string out(target);
    // A last line cut between its CR and LF only lacks the LF: another CR would
    // become part of its name.
    if (out.ends_with('\r'))
        out.push_back('\n');
    else if (!out.empty() && out.back() != '\n')
        out.append(kLineEnd);
    while (!source.empty()) {
        const size_t lf = source.find('\n');
        std::string_view line = source.substr(0, lf);
        source = lf == std::string_view::npos ? std::string_view() : source.substr(lf + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '~') continue;
        out.append(line);
        out.append(kLineEnd);
    }
    return out;
}

PlannedContent FlowLines(const ByteSource& source, const ByteSource* target) {
    const auto sourceBytes = readPart(source, 0, static_cast<size_t>(source.size()));
    if (!sourceBytes) return refused("cannot be read", false);
    // Starts as an empty string rather than none, so that none afterwards can only mean a failed
    // read of an existing target.
    std::optional<std::string> targetBytes = std::string();
    if (target != nullptr) targetBytes = readPart(*target, 0, static_cast<size_t>(target->size()));
    if (!targetBytes) return refused("cannot be read", true);
    auto content = std::make_shared<std::string>(appendFlowLines(*targetBytes, *sourceBytes));
    // The joined text belongs to the plan, so write no longer reads from the sources and fails
    // only when the sink does.
    return {{}, false, static_cast<int64_t>(content->size()), [content](const ByteSink& sink) {
                return sink(*content);
            }};
}

}  // namespace outbound
