#pragma once
// A push button with a shadow. Pressing it (click, Space when focused, its hotkey,
// Enter when it is the default button) sends its command.

#include <string>

#include "tv/core/view.h"

namespace tv {

enum : uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,    // pressed by Enter (the dialog's cmDefault broadcast)
    bfLeftJust = 0x02,   // title at the left instead of centred
    bfBroadcast = 0x04,  // the command goes to the owner as a broadcast, not as a command event
    bfGrabFocus = 0x08,  // a click also focuses the button
};

class TButton : public TView {
  public:
    TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags);

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;

    // Sends the command: a command event (put in the queue, infoPtr: this button)
    // or, with bfBroadcast, a broadcast to the owner.
    virtual void press();
    // A focused button stands in for the default button, so Enter presses it.
    void makeDefault(bool enable);

    std::string title;
    uint16_t command;
    uint8_t flags;
    // Enter presses this button now.
    bool amDefault = false;

  protected:
    // Drawn pressed in while the mouse holds it down.
    bool down_ = false;
};

}  // namespace tv
