/*
 * Keeps an owned list of subviews, front first, whose order decides drawing, mouse hits, focus
 * stepping and data transfer. handleEvent() sends keys, pastes and commands to the current view
 * with a pass before and after it, mouse events to the frontmost view under the pointer, and the
 * rest to all subviews. execute() repeats this until endState is set and valid() agrees, and
 * runModal() wraps it for a subview. The methods here change the selection through setCurrent(),
 * which updates the state flags of the old and the new view along with the pointer.
 */
#include "tv/core/group.h"

#include <algorithm>

namespace tv {

namespace {
constexpr TPoint kShadowSize{2, 1};
constexpr uint8_t kShadowAttr = 0x08;

bool isFocusedEvent(uint16_t what) {
    return what == evKeyDown || what == evPaste || what == evCommand;
}
bool isPositionalEvent(uint16_t what) {
    return (what & evMouse) && !(what & evMessage);
}
}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable;
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {
    current = nullptr;
    // Destroy front to back, each view while it can still reach its owner.
    while (!subviews_.empty())
        subviews_.erase(subviews_.begin());
}

// Compares addresses only and never looks into view, so forEach() and runModal() can ask about a
// view that may be gone already.
int TGroup::indexOf(const TView* view) const {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == view) return static_cast<int>(i);
    return -1;
}

TView* TGroup::insert(std::unique_ptr<TView> view) {
    return insertBefore(std::move(view), first());
}

TView* TGroup::insertBefore(std::unique_ptr<TView> view, TView* target) {
    if (!view) return nullptr;
    TView* p = view.get();
    // One larger than the group keeps its top left corner (title bar, close icon) inside.
    if (p->options & ofCenterX) p->origin.x = std::max(0, (size.x - p->size.x) / 2);
    if (p->options & ofCenterY) p->origin.y = std::max(0, (size.y - p->size.y) / 2);
    const int at = target ? indexOf(target) : static_cast<int>(subviews_.size());
    subviews_.insert(subviews_.begin() + (at < 0 ? static_cast<int>(subviews_.size()) : at),
                     std::move(view));
    p->owner = this;
    if (state & sfActive) p->setState(sfActive, true);
    if ((p->options & ofSelectable) && (p->state & sfVisible) &&
        (!current || (p->options & ofTopSelect)))
        setCurrent(p, normalSelect);
    drawView();
    return p;
}

std::unique_ptr<TView> TGroup::remove(TView* view) {
    const int at = indexOf(view);
    if (at < 0) return nullptr;
    if (current == view) {
        // Done while the view still has its owner and its place in the list, so it gives up focus
        // and selection like any other subview.
        setCurrent(nullptr, normalSelect);
    }
    std::unique_ptr<TView> taken = std::move(subviews_[at]);
    subviews_.erase(subviews_.begin() + at);
    taken->owner = nullptr;
    if (taken->state & sfActive) taken->setState(sfActive, false);
    if (!current) resetCurrent();
    drawView();
    return taken;
}

TView* TGroup::viewBehind(const TView* view) const {
    const int at = indexOf(view);
    return (at >= 0 && at + 1 < subviewCount()) ? subviews_[at + 1].get() : nullptr;
}

TView* TGroup::viewInFront(const TView* view) const {
    const int at = indexOf(view);
    return at > 0 ? subviews_[at - 1].get() : nullptr;
}

void TGroup::moveInFrontOf(TView* view, TView* target) {
    const int from = indexOf(view);
    if (from < 0) return;
    std::unique_ptr<TView> held = std::move(subviews_[from]);
    subviews_.erase(subviews_.begin() + from);
    // Looked up after the erase, because taking out a view in front of target lowers target's
    // index: with view at 0 and target at 2 it is now 1.
    const int at = target ? indexOf(target) : static_cast<int>(subviews_.size());
    subviews_.insert(subviews_.begin() + (at < 0 ? static_cast<int>(subviews_.size()) : at),
                     std::move(held));
    drawView();
}

void TGroup::forEach(const std::function<void(TView*)>& action) const {
    // Copy: an action may insert or remove views.
    std::vector<TView*> views;
    views.reserve(subviews_.size());
    for (const auto& v : subviews_)
        views.push_back(v.get());
    // A view that an earlier action removed fails the lookup and is skipped; one inserted
    // meanwhile is not visited.
    for (TView* v : views)
        if (indexOf(v) >= 0) action(v);
}

void TGroup::forEachBackToFront(const std::function<void(TView*)>& action) const {
    std::vector<TView*> views;
    views.reserve(subviews_.size());
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        views.push_back(it->get());
    for (TView* v : views)
        if (indexOf(v) >= 0) action(v);
}

// Walks the live list, unlike forEach(), so test must not insert or remove views.
TView* TGroup::firstThat(const std::function<bool(TView*)>& test) const {
    for (const auto& v : subviews_)
        if (test(v.get())) return v.get();
    return nullptr;
}

void TGroup::draw() {
    if (!target_.screen) return;
    TScreenBuffer& screen = *target_.screen;
    const TRect clip = target_.clip;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        TView* v = it->get();
        if (!(v->state & sfVisible)) continue;
        const TPoint at = target_.origin + v->origin;
        TRect area(at, at + v->size);
        area.intersect(clip);
        if (!area.empty()) v->renderInto(screen, at, area);
        if (v->state & sfShadow) {
            // The shadow darkens what lies right of and below the view.
            TRect right(at.x + v->size.x, at.y + kShadowSize.y, at.x + v->size.x + kShadowSize.x,
                        at.y + v->size.y + kShadowSize.y);
            // For a view at (10,5) sized 20 by 4, right covers columns 30-31 of rows 6-9 and below
            // covers columns 12-29 of row 9, so the two strips meet without overlapping.
            TRect below(at.x + kShadowSize.x, at.y + v->size.y, at.x + v->size.x,
                        at.y + v->size.y + kShadowSize.y);
            for (TRect r : {right, below}) {
                r.intersect(clip);
                for (int y = r.a.y; y < r.b.y; ++y)
                    for (int x = r.a.x; x < r.b.x; ++x)
                        screen.at(x, y).attr = kShadowAttr;
            }
        }
    }
}

void TGroup::changeBounds(const TRect& bounds) {
    // Taken before size is overwritten. Subviews are placed relative to the group, so a pure move
    // leaves them alone.
    const TPoint delta{bounds.width() - size.x, bounds.height() - size.y};
    if (delta == TPoint{0, 0}) {
        origin = bounds.a;
        drawView();
        return;
    }
    origin = bounds.a;
    size = {std::max(0, bounds.width()), std::max(0, bounds.height())};
    forEach([&](TView* v) { v->growWithOwner(delta); });
    drawView();
}

void TGroup::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfActive | sfDragging))
        forEach([&](TView* v) { v->setState(aState & (sfActive | sfDragging), enable); });
    if ((aState & sfFocused) && current) current->setState(sfFocused, enable);
}

void TGroup::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    // Looks at the event again on each call, so the first view to clear it ends the delivery for
    // those after it.
    auto deliver = [&](TView* p) {
        if (!p || event.what == evNothing) return;
        // A disabled view gets no keys, pastes, commands or mouse events, but broadcasts still
        // reach it.
        if ((p->state & sfDisabled) &&
            (isFocusedEvent(event.what) || isPositionalEvent(event.what)))
            return;
        if (phase == phPreProcess && !(p->options & ofPreProcess)) return;
        if (phase == phPostProcess && !(p->options & ofPostProcess)) return;
        if (event.what & p->eventMask) p->handleEvent(event);
    };
    if (isFocusedEvent(event.what)) {
        // Three passes, with phase telling deliver() which option to demand. A current view that
        // has both ofPreProcess and ofPostProcess sees the event three times unless it is cleared.
        phase = phPreProcess;
        forEach(deliver);
        phase = phFocused;
        deliver(current);
        phase = phPostProcess;
        forEach(deliver);
        phase = phFocused;
    } else if (isPositionalEvent(event.what)) {
        // The view is chosen before deliver() tests sfDisabled, so a disabled view under the mouse
        // swallows the event and the views behind it do not get it.
        phase = phFocused;
        deliver(
            firstThat([&](TView* v) { return (v->state & sfVisible) && v->containsMouse(event); }));
    } else {
        phase = phFocused;
        forEach(deliver);
    }
}

bool TGroup::valid(uint16_t command) {
    // Giving up the focus concerns just the current view, and it is asked only if it has
    // ofValidate. For other commands the first subview to refuse ends the search.
    if (command == cmReleasedFocus) {
        return !current || !(current->options & ofValidate) || current->valid(command);
    }
    return !firstThat([&](TView* v) { return !v->valid(command); });
}

uint16_t TGroup::execute() {
    do {
        // Cleared on each round: a refused ending leaves its command here, and the inner loop
        // would stop again after one event.
        endState = 0;
        do {
            TEvent event;
            getEvent(event);
            if (quitRequested()) return owner ? cmCancel : cmQuit;
            handleEvent(event);
            if (event.what != evNothing) eventError(event);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void TGroup::eventError(TEvent& event) {
    if (owner) owner->eventError(event);
}

// The command must not be 0, because execute() takes 0 to mean that the loop goes on.
void TGroup::endModal(uint16_t command) {
    if (state & sfModal)
        endState = command;
    else
        TView::endModal(command);
}

void TGroup::getData(TDataRecord& record) const {
    // setData() walks in the same order, so each view reads at the place where it wrote. Changing
    // the Z order of views that hold data changes the record's layout.
    forEachBackToFront([&](TView* v) { v->getData(record); });
}

void TGroup::setData(const TDataRecord& record, size_t& pos) {
    forEachBackToFront([&](TView* v) { v->setData(record, pos); });
}

uint16_t TGroup::getHelpCtx() {
    uint16_t h = hcNoContext;
    if (current) h = current->getHelpCtx();
    if (h == hcNoContext) h = TView::getHelpCtx();
    return h;
}

uint16_t TGroup::runModal(TView* view, std::unique_ptr<TView>* held) {
    if (!view) return cmCancel;
    const uint16_t saveOptions = view->options;
    TView* saveCurrent = current;
    // Not selectable while it runs: inserting it must not deselect the view under it,
    // which keeps its selection (enterSelect) and gets the focus back afterwards.
    view->options &= ~ofSelectable;
    view->setState(sfModal, true);
    if (held) insert(std::move(*held));
    setCurrent(view, enterSelect);
    const uint16_t result = view->execute();
    // The view that was current before may have been removed during the modal run; its pointer is
    // then dropped without being followed.
    if (indexOf(saveCurrent) < 0) saveCurrent = nullptr;
    // leaveSelect hands back just the focus: the earlier view kept sfSelected through enterSelect,
    // while the modal view loses its own.
    setCurrent(saveCurrent, leaveSelect);
    if (held) *held = remove(view);
    view->setState(sfModal, false);
    view->options = saveOptions;
    return result;
}

void TGroup::setCurrent(TView* view, SelectMode mode) {
    if (current == view) return;
    if (current && (state & sfFocused)) current->setState(sfFocused, false);
    if (mode != enterSelect && current) current->setState(sfSelected, false);
    if (mode != leaveSelect && view) view->setState(sfSelected, true);
    if (view && (state & sfFocused)) view->setState(sfFocused, true);
    // Assigned last, so the setState() calls above still run with the old view as current.
    current = view;
}

void TGroup::resetCurrent() {
    setCurrent(firstThat([](TView* v) {
                   return (v->state & sfVisible) && (v->options & ofSelectable) &&
                          !(v->state & sfDisabled);
               }),
               normalSelect);
}

TView* TGroup::findNext(bool forwards) const {
    const int n = subviewCount();
    if (n == 0) return nullptr;
    // Insertion order runs from the back (index n - 1) to the front (index 0).
    const int step = forwards ? -1 : 1;
    // Without a current view the start lies one step before the first candidate: forwards, 0 wraps
    // to n - 1, the back view; backwards, n - 1 wraps to 0, the front one.
    int i = current ? indexOf(current) : (forwards ? 0 : n - 1);
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        TView* v = subviews_[i].get();
        if ((v->state & (sfVisible | sfDisabled)) == sfVisible && (v->options & ofSelectable))
            return v == current ? nullptr : v;
    }
    return nullptr;
}

void TGroup::selectNext(bool forwards) {
    if (TView* p = findNext(forwards)) p->select();
}

bool TGroup::focusNext(bool forwards) {
    TView* p = findNext(forwards);
    // With no other view to go to, nothing has refused the move, so the answer is true.
    return p ? p->focus() : true;
}

TView* TGroup::focusedView() {
    TView* v = this;
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (!g->current) break;
        v = g->current;
    }
    return v;
}

bool TGroup::cursorPosition(TPoint& where, bool& insertMode) {
    TView* leaf = focusedView();
    if (leaf == this || !(leaf->state & sfCursorVis) || !leaf->exposed()) return false;
    if (!leaf->getClipRect().contains(leaf->cursor)) return false;
    const TPoint global = leaf->makeGlobal(leaf->cursor);
    // Hidden when a view in front of the chain covers the cell.
    for (TView* v = leaf; v->owner; v = v->owner) {
        // Checked at each level up to the outermost owner, since a view in front of an owner hides
        // the leaf as well.
        for (TView* f = v->prevView(); f; f = f->prevView())
            if ((f->state & sfVisible) && f->mouseInView(global)) return false;
    }
    where = global;
    insertMode = !(leaf->state & sfCursorIns);
    return true;
}

}  // namespace tv
