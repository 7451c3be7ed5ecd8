// Flow files: the names of any content, streamed in any pieces, and lines of one
// added to another.

#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "outbound/flowfile.h"
#include "outbound/mergecontent.h"

namespace {

// Checks that reading a flow file in pieces gives the same names as reading it whole, and that
// appending one file's lines to another keeps both lists of names in order. One input is cut into
// target, source and whole for this.
std::vector<std::string> streamed(std::string_view content, fuzz::Input& pieces) {
    std::vector<std::string> names;
    outbound::FlowFileReader reader([&names](std::string_view name) { names.emplace_back(name); });
    while (!content.empty()) {
        // At least one byte, so the loop ends, and at most 64: a byte of 63 gives 64, and 64 gives
        // 1 again.
        const size_t piece = std::min<size_t>(content.size(), 1 + pieces.byte() % 64);
        reader.feed(content.substr(0, piece));
        content.remove_prefix(piece);
    }
    reader.finish();
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const std::string_view target = in.take(in.word() % 4096);
    const std::string_view source = in.take(in.word() % 4096);
    const std::string_view whole = in.rest();

    const std::vector<std::string> names = outbound::flowFileNames(whole);
    for (const std::string& name : names)
        fuzz::check(!name.empty() && name.find('\n') == std::string::npos,
                    "a name is one line's text");
    // The source text doubles as the list of piece lengths.
    fuzz::Input pieces(reinterpret_cast<const uint8_t*>(source.data()), source.size());
    fuzz::check(streamed(whole, pieces) == names, "pieces give the names of the whole");

    // Adding source's lines to target names target's files, then source's.
    std::vector<std::string> expected = outbound::flowFileNames(target);
    for (std::string& name : outbound::flowFileNames(source))
        expected.push_back(std::move(name));
    // Covers a target without a final line end: "A" and "B" must give two names, not "AB".
    const std::string added = outbound::appendFlowLines(target, source);
    fuzz::check(outbound::flowFileNames(added) == expected, "added lines keep their names");
    return 0;
}
