// USERON.BBS records: fields within their widths, a decoded record encodes to
// itself, and the status page is made of any record.

#include <span>

#include "fuzz/fuzz_input.h"
#include "linewatch/ralinestate.h"
#include "linewatch/useron.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const platform::LocalDateTime shownAt = in.dateTime();
    // The span borrows the fuzzer's bytes without a copy, and may be shorter or longer than one
    // record.
    const auto* bytes = reinterpret_cast<const uint8_t*>(in.rest().data());
    const std::span<const uint8_t> record(bytes, in.rest().size());

    // decode gets the bytes before their length is looked at, so it must cope with a short record.
    const linewatch::UserOnRecord r = linewatch::UserOnRecord::decode(record);
    fuzz::check(r.name.size() <= 35 && r.alias.size() <= 35 && r.city.size() <= 25 &&
                    r.statusText.size() <= 10,
                "strings within their fields");
    const auto encoded = r.encode();
    // The comparison is between records, not bytes: what decode ignores or short input lacks need
    // not come back.
    fuzz::check(linewatch::UserOnRecord::decode(encoded) == r, "decode(encode(r)) == r");

    const std::optional<linewatch::UserOnRecord> line = linewatch::userOnOfLine(record);
    // Length alone decides; no content may cause a refusal.
    fuzz::check(line.has_value() == (record.size() >= linewatch::kUserOnRecordSize),
                "a line's record only when it is whole");
    linewatch::RaLineState state;
    state.active = true;
    // line is empty for short input, so the page is also made for an active line without a user
    // record.
    state.userOn = line;
    for (const linewatch::RaPageRow& row : linewatch::raStatusPage(state, shownAt))
        fuzz::check(row.label != nullptr, "every row has its label");
    return 0;
}
