/*
 * Builds binary mail packets in memory and lays out a sample outbound on disk. packet() fills a
 * fixed header by offset and then appends variable-length messages, while writeOutbound() names
 * the files, joins packets and flow files, and passes them to one write helper. The writes form a
 * single chain, so the first failure ends it and leaves the files already written in place.
 */
#include "demooutbound.h"

#include "demotext.h"

#include "platform/file.h"
#include "platform/filesystem.h"

namespace demosite {

namespace {

// Zone, net, node and point, in that order: 2:2448/2000.
constexpr outbound::NodeAddress kSite{2, 2448, 2000, 0};
constexpr size_t kHeaderSize = 58;

// Stores the low byte first, as the packet format wants. The string must already reach at + 1,
// since nothing is grown here.
void put16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void append16(std::string& bytes, uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

// The closing NUL is how a reader finds the end of the text, so the text itself must hold none.
void appendText(std::string& bytes, const std::string& text) {
    bytes += text;
    bytes.push_back('\0');
}

// The directories are made first, so a caller can name a file in a folder that does not exist yet,
// such as the point directory.
bool write(const std::string& path, const std::string& bytes) {
    platform::File file;
    return platform::makeDirectories(platform::directoryOf(path)) &&
           file.open(path, platform::OpenMode::Write) && file.write(bytes);
}

}  // namespace

std::string packet(const outbound::NodeAddress& orig, const outbound::NodeAddress& dest,
                   const std::vector<PacketMessage>& messages) {
    // Header bytes that get no value below stay zero.
    std::string bytes(kHeaderSize, '\0');
    put16(bytes, 0, orig.Node);
    put16(bytes, 2, dest.Node);
    put16(bytes, 4, 1999);  // year
    put16(bytes, 6, 2);     // month, from 0
    put16(bytes, 8, 5);     // day
    put16(bytes, 10, 14);   // hour
    put16(bytes, 12, 30);   // minute
    put16(bytes, 18, 2);    // packet type
    put16(bytes, 20, orig.Net);
    put16(bytes, 22, dest.Net);
    bytes[24] = static_cast<char>(0xFE);  // product code: none registered
    // Both zones stand in the header twice, here and again at 46 and 48, for readers that look in
    // either place.
    put16(bytes, 34, orig.Zone);
    put16(bytes, 36, dest.Zone);
    // Low byte first, 0x0100 is stored as 00 01 and the word at 44 as 01 00, so the two are mirror
    // images.
    put16(bytes, 40, 0x0100);  // the capability word, byte-swapped copy
    put16(bytes, 44, 0x0001);  // type 2+ understood
    put16(bytes, 46, orig.Zone);
    put16(bytes, 48, dest.Zone);
    put16(bytes, 50, orig.Point);
    put16(bytes, 52, dest.Point);
    // A message repeats node and net but not zone or point; for a point, the address is complete
    // only with the header.
    for (const PacketMessage& m : messages) {
        append16(bytes, 2);
        append16(bytes, orig.Node);
        append16(bytes, dest.Node);
        append16(bytes, orig.Net);
        append16(bytes, dest.Net);
        append16(bytes, 0);  // attribute
        append16(bytes, 0);  // cost
        // The date field is 20 bytes with its NUL.
        appendText(bytes, "05 Mar 99  14:30:00");
        // These texts have no lengths or tags, so a reader tells them apart by their order alone.
        appendText(bytes, m.to);
        appendText(bytes, m.from);
        appendText(bytes, m.subject);
        appendText(bytes, m.text);
    }
    // This zero word stands where the next message would begin with its 2, and so marks the end.
    append16(bytes, 0);
    return bytes;
}

bool writeOutbound(const std::string& root) {
    const std::string zone2 = root + "out/";
    const std::string zone1 = root + "out.001/";
    const outbound::NodeAddress weber{2, 2448, 2010, 0};
    const outbound::NodeAddress weberPoint{2, 2448, 2010, 1};
    const outbound::NodeAddress koch{2, 2448, 2020, 0};
    const outbound::NodeAddress loneStar{1, 100, 7, 0};
    const PacketMessage hello{"Heinz Weber", "Sysop", "Hello", "The demo site says hello.\r"};
    const PacketMessage files{"Heinz Weber", "Sysop", "New files", "DEMOFILE.ZIP is on its way.\r"};
    const PacketMessage poll{"Wolfgang Koch", "Sysop", "Poll", "Please call us tonight.\r"};
    const PacketMessage greet{"Bob Smith", "Sysop", "Greetings", "Greetings from zone 2.\r"};
    // File names are net and node as four hex digits each: 2448 is 0990 and 2010 is 07da, giving
    // 099007da. A point's files lie in its node's .PNT directory under the point number, here
    // 00000001.
    return write(root + "files/DEMOFILE.ZIP", std::string(3000, 'z')) &&
           write(root + "c/FILES/README.TXT", crlf({"Files of the demo site."})) &&
           write(zone2 + "099007da.CUT", packet(kSite, weber, {hello, files})) &&
           write(zone2 + "099007e4.OUT", packet(kSite, koch, {poll})) &&
           // One file named here, one as the DOS programs write it, one already sent.
           write(zone2 + "099007da.FLO",
                 crlf({root + "files/DEMOFILE.ZIP", "^C:\\FILES\\README.TXT",
                       "~" + root + "files/SENT.ZIP"})) &&
           write(zone2 + "099007f1.HLO", crlf({"#C:\\FILES\\README.TXT"})) &&
           write(zone2 + "099007e4.REQ", crlf({"FILES", "NODELIST"})) &&
           write(zone2 + "099007f1.BSY", "") &&
           // The mailer's mark of a node it tried to call twice.
           write(zone2 + "099007f8.-02", "") &&
           write(zone2 + "099007da.PNT/00000001.OUT", packet(kSite, weberPoint, {hello})) &&
           write(zone2 + "099007da.PNT/00000001.CLO", crlf({root + "files/DEMOFILE.ZIP"})) &&
           write(zone1 + "00640007.OUT", packet(kSite, loneStar, {greet})) &&
           write(zone1 + "00640007.FLO", crlf({"~" + root + "files/SENT.ZIP"}));
}

}  // namespace demosite
