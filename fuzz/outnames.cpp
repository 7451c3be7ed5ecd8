// Outbound names and addresses: what any directory or file name gives, and the
// names we make read back to their addresses.

#include <string>

#include "fuzz/fuzz_address.h"
#include "fuzz/fuzz_input.h"
#include "outbound/address.h"
#include "outbound/nodeaddress.h"
#include "outbound/outboundentry.h"

namespace {

// Asks both comparisons, so the round trips below also catch the ordering and the equality test
// disagreeing about one pair.
bool same(const outbound::NodeAddress& a, const outbound::NodeAddress& b) {
    return outbound::CompareAddress(a, b) == 0 && outbound::SameAddress(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    outbound::NodeAddress a = fuzz::address(in);
    // Shifts an unsigned word to -32768..32767, so negative zones are tried too: the bytes 01 80
    // make 0x8001, which gives zone 1.
    const auto mainZone = static_cast<int32_t>(in.word()) - 0x8000;
    const std::string name(in.upTo('\0'));
    const std::string typed(in.rest());

    // Any text.
    const std::unique_ptr<outbound::TOutboundEntry> entry =
        outbound::TOutboundEntry::make(a, "/out/", name);
    if (entry) {
        fuzz::check(entry->Name == name && entry->EntryPath() == "/out/" + name,
                    "the name as found");
        fuzz::check(entry->Ext.size() == 4 && entry->Ext[0] == '.', "a dot and three letters");
        outbound::StatusText(*entry);
        outbound::DisplayFlavour(*entry);
    }
    // These four results are dropped: the calls only have to survive any text.
    outbound::ZoneOfDir(name, mainZone);
    outbound::NetNodeOfName(name, a);
    outbound::PointOfName(name);
    outbound::hexValue(name);
    // typed itself need not survive a round trip, since it may be any text. The check below
    // therefore starts from the parsed address, turns it into text and parses that again.
    const outbound::NodeAddress parsed = outbound::ParseAddress(typed, mainZone);

    // Text we make reads back.
    fuzz::check(same(outbound::ParseAddress(outbound::AddressText(parsed), mainZone), parsed),
                "ParseAddress(AddressText(a)) == a");
    fuzz::check(outbound::hexValue(outbound::hexText(a.Net, 4)) == a.Net, "hex text reads back");
    // Net and node start at 0, so the values checked below must come from the name, unless they
    // are 0 themselves.
    outbound::NodeAddress fromName{a.Zone, 0, 0, a.Point};
    outbound::NetNodeOfName(outbound::FlowBaseName({a.Zone, a.Net, a.Node, 0}), fromName);
    fuzz::check(fromName.Net == a.Net && fromName.Node == a.Node, "a base name gives net and node");
    fuzz::check(outbound::PointOfName(outbound::hexText(a.Point, 8)) == a.Point,
                "a point name gives the point");
    // Three hex digits hold at most 0xFFF, hence the remainder: zone 0x1234 is tried as 0x234,
    // with the directory OUT.234.
    fuzz::check(outbound::ZoneOfDir("/fido/OUT." + outbound::hexText(a.Zone % 0x1000, 3),
                                    mainZone) == a.Zone % 0x1000,
                "a zone directory gives its zone");
    return 0;
}
