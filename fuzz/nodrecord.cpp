// MCMAIL.NOD: the record of an address among any bytes, and what it gives the
// node information.

#include <string>

#include "fuzz/fuzz_address.h"
#include "fuzz/fuzz_input.h"
#include "nodelist/nodeinforec.h"
#include "outbound/address.h"
#include "outbound/nodrecord.h"

// The first eight bytes of input become the address and all that follows is the file. Input that
// holds no record for that address ends the run early, as finding none is a valid answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const outbound::NodeAddress a = fuzz::address(in);
    const std::string_view file = in.rest();

    const std::optional<outbound::TNodRecord> record = outbound::findNodRecordIn(file, a);
    if (!record) return 0;
    // The dashes on both sides make this match a whole address in the key, not the front or tail
    // of a longer one.
    fuzz::check(
        record->AddressKey().find("-" + outbound::AddressText(a) + "-") != std::string::npos,
        "the record found belongs to the address");
    fuzz::check(file.find(record->bytes()) != std::string_view::npos &&
                    record->bytes().size() == outbound::kNodRecordSize,
                "a whole record of the file");
    // info starts with its defaults, so the texts measured below are those that ApplyNodRecord()
    // leaves in a fresh record.
    nodelist::TNodeInfoRec info;
    outbound::ApplyNodRecord(a, info, *record);
    fuzz::check(info.password.size() <= nodelist::kPasswordWidth &&
                    info.phone.size() <= nodelist::kInfoTextWidth &&
                    info.systemName.size() <= nodelist::kInfoTextWidth &&
                    info.sysopName.size() <= nodelist::kInfoTextWidth,
                "texts within the widths shown");
    return 0;
}
