/*
 * Draws a one-line strip of key items with a hint, and turns keys and clicks into commands. The
 * help context cached by update() picks one definition, whose items feed both the layout and the
 * key matching. Drawing and mouse hits share that layout, so a click finds the item shown at its
 * column. Key matching reads the full item list instead, so items without text or room still bind
 * their keys.
 */
#include "tv/menus/statusline.h"

#include <algorithm>

#include "tv/core/group.h"
#include "tv/core/palettes.h"

namespace tv {

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), defs_(std::move(defs)) {
    // Pre-processing shows the line a key before the focused view gets it, so a bound key is
    // already a command by then.
    options |= ofPreProcess;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

const TPalette* TStatusLine::getPalette() const {
    return &cpStatusLine;
}

std::string TStatusLine::hint(uint16_t) {
    return {};
}

const TStatusDef* TStatusLine::findDef(uint16_t ctx) const {
    // Both ends are inclusive and the first match wins, so a narrow range has to stand before a
    // catch-all: with 0-0xFFFF listed first, a later 0x100-0x1FF is not reached.
    for (const TStatusDef& def : defs_)
        if (def.min <= ctx && ctx <= def.max) return &def;
    return nullptr;
}

const std::vector<TStatusItem>* TStatusLine::items() const {
    const TStatusDef* def = findDef(helpCtx_);
    return def ? &def->items : nullptr;
}

void TStatusLine::update() {
    // The help context of the focused chain, asked from the root of the tree.
    TView* root = this;
    while (root->owner)
        root = root->owner;
    const uint16_t ctx = root == this ? static_cast<uint16_t>(hcNoContext) : root->getHelpCtx();
    if (ctx != helpCtx_) {
        helpCtx_ = ctx;
        drawView();
    }
}

int TStatusLine::uncoveredWidth() const {
    int width = size.x;
    if (!owner) return width;
    const TRect line = getBounds();
    // The owner's subviews run front first, up to this line.
    for (int i = 0; i < owner->subviewCount() && owner->subview(i) != this; ++i) {
        const TView* v = owner->subview(i);
        if (!(v->state & sfVisible)) continue;
        TRect covered = v->getBounds();
        covered.intersect(line);
        if (!covered.empty()) width = std::min(width, covered.a.x - line.a.x);
    }
    return width;
}

std::vector<TStatusLine::Placed> TStatusLine::layout() const {
    std::vector<Placed> placed;
    const std::vector<TStatusItem>* list = items();
    if (!list) return placed;
    auto widthOf = [](const TStatusItem& item) { return cstrLen(item.text) + 2; };
    // Kept items reserve their width up front and optional ones share the rest. With room 20, a
    // kept item of 8 and optional ones of 7 and 6, used goes from 8 to 15; 21 would be too much,
    // so the last one is dropped.
    int used = 0;
    for (const TStatusItem& item : *list)
        if (item.keep && !item.text.empty()) used += widthOf(item);
    const int room = uncoveredWidth();
    bool full = used > room;
    int at = 0;
    for (int i = 0; i < static_cast<int>(list->size()); ++i) {
        const TStatusItem& item = (*list)[i];
        if (item.text.empty()) continue;  // a key binding only
        const int width = widthOf(item);
        if (!item.keep) {
            // Once one item gave way, every later one does: they go from the end.
            full = full || used + width > room;
            if (full) continue;
            used += width;
        } else if (at + width > room) {
            // Kept items that overflow are skipped one by one, so a narrower one further on may
            // still fit.
            continue;
        }
        placed.push_back({i, at, width});
        at += width;
    }
    return placed;
}

int TStatusLine::itemAt(int x) const {
    for (const Placed& p : layout())
        if (x >= p.x && x < p.x + p.width) return p.index;
    return -1;
}

void TStatusLine::draw() {
    const uint16_t cNormal = getColor(0x0301);
    const uint16_t cSelected = getColor(0x0604);
    TDrawBuffer b(size.x);
    b.moveChar(0, ' ', static_cast<uint8_t>(cNormal), size.x);
    const int uncovered = uncoveredWidth();
    int at = 0;
    if (const std::vector<TStatusItem>* list = items()) {
        for (const Placed& p : layout()) {
            const TStatusItem& item = (*list)[p.index];
            const uint16_t color = p.index == selected_ ? cSelected : cNormal;
            b.moveChar(p.x, ' ', static_cast<uint8_t>(color), p.width);
            b.moveCStr(p.x + 1, item.text, color);
            at = p.x + p.width;
        }
    }
    // The hint follows one blank after the last item's own trailing blank.
    const int hintAt = at + 1;
    // The test also keeps the count given to substr positive; a negative int would turn into a
    // huge size_t and cut nothing.
    if (hintAt < uncovered) {
        const std::string text = hint(helpCtx_);
        b.moveStr(hintAt, std::string_view(text).substr(0, static_cast<size_t>(uncovered - hintAt)),
                  static_cast<uint8_t>(cNormal));
    }
    writeLine(0, 0, size.x, 1, b);
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            // A press that comes in while another is being tracked is left alone, since selected_
            // belongs to the running loop.
            if (tracking_ || !containsMouse(event)) break;
            tracking_ = true;
            TEvent e = event;
            clearEvent(event);
            do {
                const TPoint p = makeLocal(e.mouse.where);
                const int index = getExtent().contains(p) ? itemAt(p.x) : -1;
                if (index != selected_) {
                    selected_ = index;
                    drawView();
                }
            } while (mouseEvent(e, evMouseMove));
            // Leaving the loop without a release puts nothing. The position is tested again
            // because the release may lie elsewhere than the last move handled.
            if (e.what == evMouseUp && selected_ >= 0) {
                const TPoint p = makeLocal(e.mouse.where);
                const int index = getExtent().contains(p) ? itemAt(p.x) : -1;
                const std::vector<TStatusItem>* list = items();
                if (index == selected_ && list) {
                    const TStatusItem& item = (*list)[index];
                    if (item.command != 0)
                        putEvent(TEvent::command(evCommand, item.command));
                    else if (item.keyCode != 0)
                        putEvent(TEvent::key(item.keyCode));
                }
            }
            selected_ = -1;
            tracking_ = false;
            drawView();
            break;
        }
        case evKeyDown: {
            // Match against the context that is focused now, not the one last drawn.
            update();
            const std::vector<TStatusItem>* list = items();
            if (!list || event.keyDown.keyCode == 0) break;
            // The first match rewrites the event in place, so it goes on as a command. An item
            // with command 0 does not end the search; if nothing else matches, the key stays a
            // key.
            for (const TStatusItem& item : *list) {
                if (item.keyCode == event.keyDown.keyCode && item.command != 0) {
                    event.what = evCommand;
                    event.message.command = item.command;
                    event.message.infoPtr = nullptr;
                    break;
                }
            }
            break;
        }
        case evBroadcast:
            if (event.message.command == cmCommandSetChanged) drawView();
            break;
        default:
            break;
    }
}

}  // namespace tv
