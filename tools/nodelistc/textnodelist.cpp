/*
 * Turns a comma-separated nodelist into nodes, one for each line it accepts, in the order of the
 * text. A line's keyword decides which part of the address its number sets, and a running position
 * supplies the parts above it. The order of the lines therefore carries meaning: moving a zone,
 * net, hub or node line can change the addresses and hub numbers of the lines after it. Skipped
 * lines leave the position as it was.
 */
#include "textnodelist.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/ascii.h"
#include "uisupport/numbers.h"

namespace v7writer {

namespace {

// Node flags of the record.
constexpr uint16_t kHubFlag = 0x0001;
constexpr uint16_t kHostFlag = 0x0002;
constexpr uint16_t kRegionFlag = 0x0004;
constexpr uint16_t kZoneFlag = 0x0008;
constexpr uint16_t kContinuousMailFlag = 0x0010;

// Starting with one empty field keeps back() valid from the first character and gives the caller a
// fields[0] for any line.
std::vector<std::string> splitFields(std::string_view line) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c == '_' ? ' ' : c;
    }
    return fields;
}

// A field the line does not have reads as empty text, so short lines need no check by the caller.
std::string field(const std::vector<std::string>& fields, size_t i) {
    std::string text = i < fields.size() ? fields[i] : "";
    if (text.size() > nodelist::kInfoTextWidth) text.resize(nodelist::kInfoTextWidth);
    return text;
}

// The index compares the words of its keys as signed 16-bit differences: a number
// above this cannot be ordered against the small ones, and the tree is not searchable.
constexpr int32_t kMaxKeyNumber = 32767;

// Where the lines above have put us.
struct Position {
    // hub outlives node: it stays set for the nodes that follow, up to the next hub, net or zone
    // line.
    uint16_t zone = 0, net = 0, node = 0, hub = 0;
};

// The word of the key a line's keyword gives its number to; "" for none.
std::string_view keyWordOf(const std::string& keyword) {
    if (keyword == "ZONE") return "zone";
    if (keyword == "REGION" || keyword == "HOST") return "net";
    if (keyword == "POINT") return "point";
    if (keyword.empty() || keyword == "HUB" || keyword == "PVT" || keyword == "HOLD" ||
        keyword == "DOWN")
        return "node";
    return "";
}

}  // namespace

std::vector<Node> parseTextNodelist(std::string_view text) {
    std::vector<Node> nodes;
    Position at;
    for (size_t lineNumber = 1; !text.empty(); ++lineNumber) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // For a last line without a newline, end is text.size(); the min keeps the cut within the
        // text and leaves it empty, which ends the loop.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') continue;

        const auto fields = splitFields(line);
        const std::string keyword = platform::upperAscii(fields[0]);
        const std::string_view keyWord = keyWordOf(keyword);
        const auto number = uisupport::parseInt(field(fields, 1));
        // This comes before the range check, so a large number behind an unknown keyword is
        // skipped and does not throw.
        if (keyWord.empty() || !number || *number < 0) continue;
        if (*number > kMaxKeyNumber)
            throw std::invalid_argument("line " + std::to_string(lineNumber) + ": " +
                                        std::string(keyWord) + " " + std::to_string(*number) +
                                        " is above " + std::to_string(kMaxKeyNumber) +
                                        ", which the index cannot order");
        const auto n = static_cast<uint16_t>(*number);
        uint16_t flags = 0;
        uint16_t point = 0;
        if (keyword == "ZONE") {
            // The zone number is its net number too: "Zone,2" gives 2:2/0, and nodes before the
            // first region or host belong to net 2.
            at = {n, n, 0, 0};
            flags = kZoneFlag;
        } else if (keyWord == "net") {
            at = {at.zone, n, 0, 0};
            flags = keyword == "HOST" ? kHostFlag : kRegionFlag;
        } else if (keyword == "HUB") {
            at.node = at.hub = n;
            flags = kHubFlag;
        } else if (keyWord == "point") {
            // at.node stays as it is, so successive points share a node: in net 2:240, ",101",
            // "Point,5" and "Point,6" give 2:240/101.0, 2:240/101.5 and 2:240/101.6.
            point = n;
        } else {
            at.node = n;
        }
        for (size_t i = 7; i < fields.size(); ++i) {
            if (platform::upperAscii(fields[i]) == "CM") flags |= kContinuousMailFlag;
        }
        Node node;
        node.address = {at.zone, at.net, at.node, point};
        nodelist::TNodeInfoRec& r = node.record;
        r.zone = static_cast<int16_t>(at.zone);
        r.net = static_cast<int16_t>(at.net);
        r.node = static_cast<int16_t>(at.node);
        // Differs from the address on purpose: node 101 below hub 100 has point 0 in its key but
        // 100 here, and the hub carries its own number.
        r.point = static_cast<int16_t>(point != 0 ? point : at.hub);
        r.nodeFlags = flags;
        r.systemName = platform::upperAscii(field(fields, 2));
        r.city = platform::upperAscii(field(fields, 3));
        r.sysopName = platform::upperAscii(field(fields, 4));
        r.phone = field(fields, 5);
        // Counted in steps of 300: 9600 becomes 32, and anything from 76500 up becomes 255, the
        // most the byte holds.
        r.baudCode =
            static_cast<uint8_t>(std::clamp(uisupport::StrToInt(field(fields, 6)) / 300, 0, 255));
        nodes.push_back(std::move(node));
    }
    return nodes;
}

}  // namespace v7writer
