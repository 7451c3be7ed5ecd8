// Compiles a readable text nodelist into a Version 7 nodelist.
//
//   nodelistc <text nodelist> <output base, e.g. dir/NODELIST> [entries per block]

#include <cstdio>
#include <exception>
#include <limits>
#include <string>

#include "platform/statmemo.h"
#include "textnodelist.h"
#include "uisupport/numbers.h"
#include "v7writer.h"

// Exit codes: 2 for wrong usage, 1 for a failed run, 0 when both files are written.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: nodelistc <text nodelist> <output base> [entries per block]\n");
        return 2;
    }
    const std::string text =
        platform::readSmallFile(argv[1], std::numeric_limits<size_t>::max()).value_or("");
    // An empty file ends here too, since a failed read was turned into empty text.
    if (text.empty()) {
        std::fprintf(stderr, "nodelistc: cannot read %s\n", argv[1]);
        return 1;
    }
    v7writer::Layout layout;
    // A negative count becomes a huge size_t, which buildNodelist refuses by throwing.
    if (argc == 4) layout.entriesPerBlock = static_cast<size_t>(uisupport::StrToInt(argv[3]));
    try {
        const auto nodes = v7writer::parseTextNodelist(text);
        // The nodelist is built completely before any file is opened, so a list that is refused
        // leaves existing output untouched.
        if (!v7writer::writeNodelist(argv[2], v7writer::buildNodelist(nodes, layout))) {
            std::fprintf(stderr, "nodelistc: cannot write %s.NDX/.DAT\n", argv[2]);
            return 1;
        }
        std::printf("%zu nodes\n", nodes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nodelistc: %s\n", e.what());
        return 1;
    }
    return 0;
}
