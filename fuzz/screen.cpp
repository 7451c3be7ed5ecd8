// A line's McMail screen file, looked at as the line watcher does.

#include <algorithm>
#include <string>

#include "fuzz/fuzz_input.h"
#include "linewatch/fakescreen.h"
#include "linewatch/linesite.h"
#include "linewatch/mcmailstate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int line = 1 + in.byte() % 10;
    const std::string_view screen = in.rest();
    const fuzz::ScratchDir& dir = fuzz::scratch();
    dir.write(linewatch::mcMailScreenFileName(line), screen);

    linewatch::LineSite site;
    // The directories are one and the same, and the scratch directory lasts for the whole process,
    // so screen files of other lines from earlier inputs may still be there.
    site.mcmailDir = dir.path();
    site.mcmailScrDir = dir.path();
    site.semaDir = dir.path();
    linewatch::McMailLineState state;
    state.load(site, line, 0);
    // This holds for an empty screen too, since the file is written whatever its length.
    fuzz::check(state.active() && !state.sleeping(), "a screen file makes the line active");
    const std::vector<uint8_t>& image = state.image();
    fuzz::check(image.size() == std::min(screen.size(), linewatch::kScreenFileSize),
                "the image is the file's first screen");
    // equal reads as many bytes of screen as image has, so the size check has to come first. The
    // cast lets a stored 0xFF compare as 255 where char is signed.
    fuzz::check(std::equal(image.begin(), image.end(), screen.begin(),
                           [](uint8_t i, char s) { return i == static_cast<uint8_t>(s); }),
                "bytes as stored");
    return 0;
}
