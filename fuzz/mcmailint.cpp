// MCMAIL.INT: a line's record read from the file, and records we build read back.

#include <string>

#include "fuzz/fuzz_input.h"
#include "linewatch/mcmailint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int line = in.byte() % 12;  // 0 and 11 lie outside the table
    const bool marker = in.byte() & 1;
    const std::string_view text = in.upTo('\0');
    const fuzz::ScratchDir& dir = fuzz::scratch();
    dir.write(linewatch::kMcMailIntName, in.rest());

    const std::string shown = linewatch::ReadMcMailInt(line, dir.path(), nullptr);
    fuzz::check(shown.size() <= linewatch::kMcMailIntTextMax + 5, "a record shows 39 characters");

    // What we write reads back as written, cut to the record.
    const auto record = linewatch::buildMcMailIntRecord(text, marker);
    const std::string back = linewatch::mcMailIntDisplayText(
        std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    std::string written = (marker ? std::string(1, linewatch::kBbsMarker) : "") + std::string(text);
    written.resize(std::min(written.size(), linewatch::kMcMailIntTextMax));
    if (!written.empty() && written.front() == linewatch::kBbsMarker)
        written.replace(0, 1, "[BBS] ");
    fuzz::check(back == written, "a built record reads back");
    return 0;
}
