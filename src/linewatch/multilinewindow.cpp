#include "linewatch/multilinewindow.h"

#include <utility>

#include "linewatch/mcmailview.h"
#include "linewatch/watchedfiles.h"

namespace linewatch {

using namespace tv;

namespace {

// The window's extent less its frame, never inverted.
TRect interiorOf(const TView& window) {
    TRect r = window.getExtent();
    r.grow(-1, -1).intersect(window.getExtent());
    return r;
}

}  // namespace

TMultilineWindow::TMultilineWindow(uint16_t findEvent, const LineSite& site, const LinePoll& poll,
                                   int32_t node, LocalClock now, platform::ChangeWatch* changes)
    : TNodeWindow(TRect(0, 0, 80, kMaxHeight), "Multiline Viewer", "Multiline", node),
      Node(node),
      FindEvent(findEvent),
      site_(site),
      poll_(poll),
      now_(std::move(now)) {
    if (changes != nullptr) watch_ = changes->watch(lineFiles(site_, node));
    options |= ofTileable;
    eventMask = 0xFFFF;
    setInterior(makeMcMailView());
}

std::unique_ptr<TLineView> TMultilineWindow::makeMcMailView() const {
    return std::make_unique<TMcMailView>(interiorOf(*this), site_, poll_, Node);
}

std::unique_ptr<TLineView> TMultilineWindow::makeRaView() const {
    return std::make_unique<TRaNodeView>(interiorOf(*this), site_, Node, now_);
}

void TMultilineWindow::setInterior(std::unique_ptr<TLineView> view) {
    Interior = insert(std::move(view));
    helpCtx = Interior->helpCtx;
}

void TMultilineWindow::changeBounds(const TRect& bounds) {
    // Resizing, zooming, tiling and cascading alike stop at the mailer's 11 rows.
    TRect r = bounds;
    if (r.height() > kMaxHeight) r.b.y = r.a.y + kMaxHeight;
    TNodeWindow::changeBounds(r);
}

void TMultilineWindow::handleEvent(TEvent& event) {
    TNodeWindow::handleEvent(event);
    if (event.what == FindEvent && (event.message.command == Node || event.message.command == 0))
        clearEvent(event);
}

void TMultilineWindow::Refresh() {
    // Looked at from here: a change from now on makes the window due again.
    watch_.looked();
    Interior->Update();
    if (!Interior->Active) {
        // The view shown has nothing for the line: the other side is tried, and a
        // BBS view that is idle too gives way to a fresh mailer view at once.
        // The view may be inside its own input box (Ctrl+O) at this moment: its
        // handler needs nothing of it afterwards, and the group's event loop checks
        // that a view is still there before it goes on.
        remove(Interior);
        Interior = nullptr;
        std::unique_ptr<TLineView> next = ShowsRa ? makeMcMailView() : makeRaView();
        ShowsRa = !ShowsRa;
        if (ShowsRa && !next->Active) {
            next = makeMcMailView();
            ShowsRa = false;
        }
        setInterior(std::move(next));
    }
    helpCtx = Interior->helpCtx;
}

}  // namespace linewatch
