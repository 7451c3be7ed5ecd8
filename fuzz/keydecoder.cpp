// The terminal key decoder over any byte stream, with the ESC delay passing at
// any point: every event is a key or a paste, nothing waits after the delay.

#include "tv/backends/keydecoder.h"
#include "fuzz/fuzz_input.h"
#include "tv/core/event.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    tv::TKeyDecoder decoder({.ctrlHIsBackspace = (flags & 1) != 0, .utf8 = (flags & 2) != 0});
    // 0xFF in the stream stands for the delay passing, unless flags say otherwise.
    const bool timeouts = (flags & 4) != 0;
    tv::TEvent event;
    for (const char c : in.rest()) {
        const auto byte = static_cast<uint8_t>(c);
        if (timeouts && byte == 0xFF) {
            decoder.escTimeout();
            fuzz::check(!decoder.pending(), "nothing waits after the delay");
        } else {
            decoder.feed(byte);
        }
        fuzz::check(decoder.waitMs(25) >= 0, "a wait is never negative");
        while (decoder.next(event)) {
            if (event.what == tv::evKeyDown)
                fuzz::check(event.keyDown.keyCode != 0, "a key has a code");
            else
                fuzz::check(event.what == tv::evPaste && !event.paste.text.empty() &&
                                event.paste.text.size() <= 65536,
                            "a paste holds text");
        }
    }
    decoder.escTimeout();
    fuzz::check(!decoder.pending(), "nothing waits at the end");
    return 0;
}
