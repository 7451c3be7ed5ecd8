#include "linewatch/linestatus.h"

#include "tv/core/keys.h"

namespace linewatch {

using tv::ctrlKeyOf;

// ^S stands for Ctrl+S: at 80 columns the line holds four of them beside the
// application's own items. The line's own commands come first, then those for
// every line and the mailer's keys, which name several keys an item.
std::vector<tv::TStatusItem> mcMailViewKeys() {
    return {
        {"~^S~ Scan", ctrlKeyOf('S')},
        {"~^N~ Net", ctrlKeyOf('N')},
        {"~^K~ Kill", ctrlKeyOf('K')},
        {"~^B~ Route", ctrlKeyOf('B')},
        {"~^W~ WOH", ctrlKeyOf('W')},
        {"~^X~ Exit", ctrlKeyOf('X')},
        {"~^H~ Hold/Wake", ctrlKeyOf('H')},
        {"~Alt+P~ Poll", tv::kbAltP},
        {"~S N B~ All lines"},
        {"~I O M W L~ Mailer keys"},
    };
}

std::vector<tv::TStatusItem> raNodeViewKeys() {
    return {{"~^O~ Message", ctrlKeyOf('O')}, {"~^X~ Exit BBS", ctrlKeyOf('X')}};
}

}  // namespace linewatch
