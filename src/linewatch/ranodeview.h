#pragma once
// The BBS caller's status page of one line, shown by the multiline window while
// the BBS is busy on the line, and its keys: Ctrl+O sends the caller an online
// message, Ctrl+X makes the BBS on the line exit.

#include <functional>

#include "linewatch/linesite.h"
#include "linewatch/lineview.h"
#include "linewatch/ralinestate.h"
#include "platform/clock.h"

namespace tv {
class TProgram;
}

namespace linewatch {

using LocalClock = std::function<platform::LocalDateTime()>;

class TRaNodeView : public TLineView {
  public:
    static constexpr int LabelWidth = 10;

    // The page's logon time is the moment the window saw the caller: now is asked when
    // the view is made and again when another caller takes the line.
    TRaNodeView(const tv::TRect& bounds, const LineSite& site, int32_t node, LocalClock now);

    void draw() override;
    // Ctrl+O runs an input box while the refresh tick goes on, and the window may
    // replace this view meanwhile (the caller hung up): the handler takes what it
    // needs before the box and touches nothing of the view after it, so a window
    // may destroy the view during the box. Destroying it from within one of its
    // other handlers is not safe.
    void handleEvent(tv::TEvent& event) override;
    void Update() override;

    void LoadState();
    const RaLineState& state() const { return state_; }

    platform::LocalDateTime ShownAt;

  private:
    LocalClock now_;
    LineSite site_;
    RaLineState state_;
};

// Asks for an online message to line and appends it to the line's NODEn.RA, unless
// the BBS left the line while the box was open; the application's activity says
// meanwhile that the sysop writes it. Works on the site alone, never on a view.
void WriteOnlineMessage(tv::TProgram& program, const LineSite& site, int line);

}  // namespace linewatch
