/*
 * Decides whether a key event triggers a control's hotkey, from the title's marked letter and the
 * owner's current event phase.
 */
#include "tv/controls/hotkey.h"

#include "tv/controls/format.h"
#include "tv/core/group.h"
#include "tv/core/keys.h"

namespace tv {

bool hotKeyPressed(const TView& control, const TEvent& event, std::string_view title) {
    if (event.what != evKeyDown) return false;
    const char c = hotKey(title);
    if (c == 0) return false;
    const uint16_t key = event.keyDown.keyCode;
    if (key == altKeyOf(c) && key != kbNoKey) return true;
    uint8_t typed = typedChar(key);
    // hotKey() returns upper case, so a typed letter is raised to match.
    if (typed >= 'a' && typed <= 'z') typed = static_cast<uint8_t>(typed - 0x20);
    return typed == static_cast<uint8_t>(c) && control.owner &&
           control.owner->phase == TGroup::phPostProcess;
}

}  // namespace tv
