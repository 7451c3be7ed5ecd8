#pragma once
// The live window of one line: the mailer's side (TMcMailView) while the mailer has
// something to show, else the BBS caller's status (TRaNodeView) while a caller is on
// the line; it switches between them on its own at each refresh.

#include <cstdint>
#include <memory>

#include "linewatch/linepoll.h"
#include "linewatch/linesite.h"
#include "linewatch/lineview.h"
#include "linewatch/ranodeview.h"
#include "platform/changewatch.h"
#include "uisupport/nodewindow.h"

namespace linewatch {

// Sent to the desktop with command = line: that line's window answers (any one for 0).
inline constexpr uint16_t evFindLineWindow = 0x302;

class TMultilineWindow : public uisupport::TNodeWindow {
  public:
    static constexpr int kMaxHeight = 13;  // the interior holds the mailer's 11 rows

    // With changes, the window learns from it when its line's files change.
    TMultilineWindow(uint16_t findEvent, const LineSite& site, const LinePoll& poll, int32_t node,
                     LocalClock now, platform::ChangeWatch* changes = nullptr);

    void changeBounds(const tv::TRect& bounds) override;
    void handleEvent(tv::TEvent& event) override;
    // The per-tick update: reloads the view shown and switches views as the line
    // changes hands.
    void Refresh();
    // One of the line's files may have changed since the last Refresh; always true
    // for a window made without a watcher.
    bool RefreshDue() const { return watch_.due(); }

    int32_t Node;
    uint16_t FindEvent;
    bool ShowsRa = false;
    TLineView* Interior = nullptr;

  private:
    std::unique_ptr<TLineView> makeMcMailView() const;
    std::unique_ptr<TLineView> makeRaView() const;
    void setInterior(std::unique_ptr<TLineView> view);

    LineSite site_;
    LinePoll poll_;
    LocalClock now_;
    platform::FileWatch watch_;
};

}  // namespace linewatch
