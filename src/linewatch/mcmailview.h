#pragma once
// The mailer's side of a line in a multiline window: the mailer's status screen,
// "<<SLEEPING>>", or the line's MCMAIL.INT text; and the keys that send the
// mailer commands for the line.

#include <cstdint>

#include "linewatch/linepoll.h"
#include "linewatch/linesite.h"
#include "linewatch/lineview.h"
#include "linewatch/mcmailstate.h"

namespace linewatch {

class TMcMailView : public TLineView {
  public:
    TMcMailView(const tv::TRect& bounds, const LineSite& site, const LinePoll& poll, int32_t node);

    void draw() override;
    // Keys of the mailer's commands, after the focused view left them.
    void handleEvent(tv::TEvent& event) override;
    void Update() override;

    // Looks at the line's files again (the screen file is read only when it
    // changed); draws nothing.
    void LoadState();
    // Empty when done, else what failed and why.
    std::string ToggleHold();
    bool Sleeping() const { return state_.sleeping(); }

  private:
    void drawImage();
    void drawCentred(std::string_view text);

    LineSite site_;
    LinePoll poll_;
    McMailLineState state_;
};

}  // namespace linewatch
