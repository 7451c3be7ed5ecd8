// A Version 7 data record from any bytes: texts within their widths, nothing
// changed when it is refused.

#include <span>

#include "fuzz/fuzz_input.h"
#include "nodelist/nodeinforec.h"
#include "nodelist/v7record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The whole input is the record; no parameters are taken from its front.
    const std::span<const uint8_t> bytes(data, size);
    nodelist::TNodeInfoRec info;
    // Marks set before the call reveal a decoder that writes fields before it refuses. systemName
    // needs none, as it starts empty.
    info.phone = "untouched";
    info.zone = 7;
    if (!nodelist::decodeV7Record(bytes, info)) {
        fuzz::check(info.phone == "untouched" && info.zone == 7 && info.systemName.empty(),
                    "a refused record leaves info as it was");
        return 0;
    }
    fuzz::check(info.password.size() <= nodelist::kPasswordWidth &&
                    info.phone.size() <= nodelist::kInfoTextWidth &&
                    info.systemName.size() <= nodelist::kInfoTextWidth &&
                    info.city.size() <= nodelist::kInfoTextWidth &&
                    info.sysopName.size() <= nodelist::kInfoTextWidth,
                "texts within the widths shown");
    // The division comes first, so an odd last byte counts for nothing: 5 bytes are 2 words and
    // give 6 characters.
    fuzz::check(nodelist::V7Unpack(bytes).size() == size / 2 * 3, "three characters per word");
    return 0;
}
