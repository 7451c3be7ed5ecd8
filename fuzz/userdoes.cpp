// USERDOES.n, read from a busy line's files as the line watcher reads them.

#include "fuzz/fuzz_input.h"
#include "linewatch/linesite.h"
#include "linewatch/ralinestate.h"
#include "linewatch/useron.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int line = 1 + in.byte() % 10;
    const platform::LocalDateTime shownAt = in.dateTime();
    const fuzz::ScratchDir& dir = fuzz::scratch();
    // The three files must exist before loadRaLineState runs, as the checks below expect an active
    // line for any input.
    dir.write("RABUSY." + std::to_string(line), "");
    // Ten whole records, so each line from 1 to 10 finds one at its place.
    dir.write(linewatch::kUserOnName, std::string(10 * linewatch::kUserOnRecordSize, '\0'));
    dir.write("USERDOES." + std::to_string(line), in.rest());

    linewatch::LineSite site;
    site.raDir = dir.path();
    site.raSemDir = dir.path();
    const linewatch::RaLineState state = linewatch::loadRaLineState(site, line);
    fuzz::check(state.active, "the busy flag and USERON.BBS make the line active");
    fuzz::check(state.userDoes.size() <= linewatch::kUserDoesMax, "the activity is cut to 80");
    fuzz::check(state.userDoes.find("\r\n") == std::string::npos, "only the first line is taken");
    // rest() consumes nothing, so these are the bytes written to the file above. A text longer
    // than the file would fail as well.
    fuzz::check(in.rest().substr(0, state.userDoes.size()) == state.userDoes,
                "the text is the file's beginning");
    // The page is not looked at; making it only has to succeed.
    linewatch::raStatusPage(state, shownAt);
    return 0;
}
