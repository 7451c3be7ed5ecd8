#include "logs/binkdanalyzer.h"
#include "logs/logformat.h"
#include "logs/mcmanalyzer.h"
#include "logs/raanalyzer.h"

namespace logs {

// McMail before RemoteAccess: a BBS visit that starts in the same second as the mail call
// that handed it over is the duplicate that is dropped. binkd's sessions behind them.
const std::vector<const LogFormat*>& logFormats() {
    static const std::vector<const LogFormat*> formats{&mcmLogFormat(), &raLogFormat(),
                                                       &binkdLogFormat()};
    return formats;
}

}  // namespace logs
