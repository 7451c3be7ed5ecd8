/*
 * Builds new packet and flow-file contents in memory from a source and, where there is one, a
 * target. CopyPacket either gives the source a new header or splices its messages in before the
 * target's closing zeros, and puts a refusal into the result's error. appendFlowLines does the
 * joining for flow files, line by line.
 */
#include "outbound/mergecontent.h"

namespace outbound {

namespace {

// The length is given because a view made from the literal alone would stop at its first zero and
// be empty.
constexpr std::string_view kPacketEnd("\0\0", 2);
constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kPasswordSize = 8;
constexpr const char* kIncomplete = "is not a complete packet";

// Low byte first: 0x1234 is stored as 34 12.
void putWord(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

std::string rewritePacketHeader(std::string_view header, std::string_view password,
                                const NodeAddress& b) {
    std::string out(header.substr(0, kPacketHeaderSize));
    out.resize(kPacketHeaderSize, '\0');
    putWord(out, 2, b.Node);
    putWord(out, 22, b.Net);
    const std::string_view pw = password.substr(0, kPasswordSize);
    // Exactly eight bytes are replaced, so later offsets hold: "abc" is followed by five zeros.
    out.replace(26, kPasswordSize, std::string(pw) + std::string(kPasswordSize - pw.size(), '\0'));
    putWord(out, 36, b.Zone);
    putWord(out, 48, b.Zone);
    putWord(out, 52, b.Point);
    return out;
}

bool endsPacket(std::string_view packet) {
    return packet.ends_with(kPacketEnd);
}

BuiltContent CopyPacket(std::string_view source, const std::optional<std::string>& target,
                        std::string_view password, const NodeAddress& b) {
    if (source.size() < kPacketHeaderSize) return {{}, "is shorter than a packet header", false};
    if (!target)
        return {rewritePacketHeader(source, password, b) +
                    std::string(source.substr(kPacketHeaderSize)),
                {},
                false};
    const size_t closed = kPacketHeaderSize + kPacketEnd.size();
    // At least 60 bytes, so zeros inside the header cannot pass for the closing ones and the
    // subtraction below cannot wrap; 70 bytes give 10 of messages.
    if (source.size() < closed || !endsPacket(source)) return {{}, kIncomplete, false};
    if (target->size() < closed || !endsPacket(*target)) return {{}, kIncomplete, true};
    std::string bytes = target->substr(0, target->size() - kPacketEnd.size());
    bytes.append(source.substr(kPacketHeaderSize, source.size() - closed));
    bytes.append(kPacketEnd);
    return {bytes, {}, false};
}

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
        // Without an LF the rest is emptied to end the loop; npos + 1 would wrap to 0 and repeat
        // the line forever.
        source = lf == std::string_view::npos ? std::string_view() : source.substr(lf + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '~') continue;
        out.append(line);
        out.append(kLineEnd);
    }
    return out;
}

}  // namespace outbound
