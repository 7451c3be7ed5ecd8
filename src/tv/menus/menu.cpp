/*
 * Runs a tree of menus as nested modal loops, one execute call for each open bar or box. Each loop
 * turns an event into an action: stay, choose, close, or bubble, which stores the event in the
 * parent's pending_ and ends the loop so that the parent handles it next. A command travels back
 * as the return value, where 0 means nothing was chosen. The closed top menu listens in
 * handleEvent, starts the outermost loop through openFromClosed and posts the resulting command as
 * an event. Drawing and mouse hits share getItemRect.
 */
#include "tv/menus/menu.h"

#include <algorithm>

#include "platform/ascii.h"
#include "tv/core/group.h"
#include "tv/core/keys.h"
#include "tv/core/palettes.h"

namespace tv {

namespace {
constexpr uint8_t kSubMenuMark = 0x10;
// Blank cells between an item's name and its shortcut text in a box.
constexpr int kParamGap = 2;

uint8_t foldCase(uint8_t c) {
    return static_cast<uint8_t>(platform::upperAscii(static_cast<char>(c)));
}

// The hotkey a key stands for: Alt+letter or Alt+digit, Alt+Space (the 0xF0
// system menu) or a plain printable character; 0 for anything else.
uint8_t letterOfKey(uint16_t keyCode, bool& alt) {
    alt = false;
    if (keyCode == kbAltSpace) {
        alt = true;
        return 0xF0;
    }
    if (const char c = charOfAltKey(keyCode)) {
        alt = true;
        return static_cast<uint8_t>(c);
    }
    // Control characters fall below 0x20 and yield 0, so Enter or Esc cannot pass for a hotkey.
    const uint8_t c = keyCode & 0xFF;
    return c >= 0x20 ? c : 0;
}

// A submenu counts one cell for its mark even if it has a param, because the box draws the mark in
// place of the text.
int paramWidth(const TMenuItem& item) {
    if (item.subMenu) return 1;
    return static_cast<int>(item.param.size());
}
}  // namespace

// --- items and builders ---------------------------------------------------

TMenuItem::TMenuItem(const TMenuItem& other)
    : name(other.name),
      command(other.command),
      keyCode(other.keyCode),
      helpCtx(other.helpCtx),
      param(other.param),
      subMenu(other.subMenu ? std::make_unique<TMenu>(*other.subMenu) : nullptr),
      disabled(other.disabled) {}

TMenuItem& TMenuItem::operator=(const TMenuItem& other) {
    if (this != &other) {
        // The copy is finished before anything here is replaced, so assigning an item from inside
        // this item's own submenu works. The second assignment picks the defaulted move and does
        // not recurse.
        TMenuItem copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Defined here because the class in the header sees TMenu only as a forward declaration, and
// unique_ptr needs the full type to delete it.
TMenuItem::~TMenuItem() = default;

char TMenuItem::hotkeyLetter() const {
    const size_t at = name.find('~');
    // "~E~xit" has its first '~' at 0 and gives 'E'; a '~' at the very end has nothing after it
    // and gives 0.
    return (at != std::string::npos && at + 1 < name.size()) ? name[at + 1] : 0;
}

TMenuItem menuItem(std::string name, uint16_t command, uint16_t keyCode, uint16_t helpCtx,
                   std::string param) {
    TMenuItem item;
    item.name = std::move(name);
    item.command = command;
    item.keyCode = keyCode;
    item.helpCtx = helpCtx;
    item.param = std::move(param);
    return item;
}

TMenuItem subMenu(std::string name, uint16_t keyCode, std::vector<TMenuItem> items,
                  uint16_t helpCtx) {
    TMenuItem item;
    item.name = std::move(name);
    item.keyCode = keyCode;
    item.helpCtx = helpCtx;
    // The command stays 0, which makes itemEnabled skip the command check and leaves only the
    // disabled flag to grey a submenu.
    item.subMenu = makeMenu(std::move(items));
    return item;
}

TMenuItem menuSeparator() {
    return TMenuItem{};
}

std::unique_ptr<TMenu> makeMenu(std::vector<TMenuItem> items) {
    auto menu = std::make_unique<TMenu>();
    menu->items = std::move(items);
    return menu;
}

// --- TMenuView ------------------------------------------------------------

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* parent)
    : TView(bounds), menu(aMenu), parentMenu(parent) {}

const TPalette* TMenuView::getPalette() const {
    return &cpMenuView;
}

uint16_t TMenuView::getHelpCtx() {
    if (menu && currentIndex >= 0 && currentIndex < static_cast<int>(menu->items.size()))
        return menu->items[currentIndex].helpCtx;
    return TView::getHelpCtx();
}

TMenuView* TMenuView::topMenu() {
    TMenuView* p = this;
    while (p->parentMenu)
        p = p->parentMenu;
    return p;
}

// When a key is bound twice, a command directly in a menu wins over one in its submenus, and of
// sibling submenus the last is searched first, since the stack pops the newest entry. The result
// points into the menu's own vector, so it holds only until those items change.
TMenuItem* TMenuView::hotKey(uint16_t keyCode) {
    if (!menu || keyCode == kbNoKey) return nullptr;
    // Depth first over the enabled part of the tree.
    std::vector<TMenu*> stack{menu};
    while (!stack.empty()) {
        TMenu* m = stack.back();
        stack.pop_back();
        for (TMenuItem& item : m->items) {
            // Skipping a disabled submenu here also hides the shortcuts of everything below it.
            if (!itemEnabled(item) || item.isSeparator()) continue;
            if (item.subMenu)
                stack.push_back(item.subMenu.get());
            else if (item.command != 0 && item.keyCode == keyCode)
                return &item;
        }
    }
    return nullptr;
}

TMenuItem* TMenuView::findItem(char letter) {
    // Items without a hotkey report 0, so a letter of 0 would match the first of them.
    if (!menu || letter == 0) return nullptr;
    const uint8_t wanted = foldCase(static_cast<uint8_t>(letter));
    for (TMenuItem& item : menu->items) {
        if (!itemEnabled(item) || item.isSeparator()) continue;
        if (foldCase(static_cast<uint8_t>(item.hotkeyLetter())) == wanted) return &item;
    }
    return nullptr;
}

bool TMenuView::selectable(int index) const {
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size())) return false;
    const TMenuItem& item = menu->items[index];
    return !item.isSeparator() && itemEnabled(item);
}

bool TMenuView::itemEnabled(const TMenuItem& item) const {
    // Command 0 marks submenus and separators, which have no command state to ask about.
    return !item.disabled && (item.command == 0 || commandEnabled(item.command));
}

bool TMenuView::hasSubMenu(int index) const {
    return menu && index >= 0 && index < static_cast<int>(menu->items.size()) &&
           menu->items[index].subMenu != nullptr;
}

void TMenuView::selectIndex(int index) {
    if (index != currentIndex) {
        currentIndex = index;
        drawView();
    }
}

void TMenuView::nextItem(int step) {
    const int n = menu ? static_cast<int>(menu->items.size()) : 0;
    if (n == 0) return;
    // With nothing selected, the start is chosen so that the first step lands on an end: going
    // forward from n - 1 reaches 0, going back from 0 reaches n - 1.
    int i = currentIndex < 0 ? (step > 0 ? n - 1 : 0) : currentIndex;
    // At most n steps, so a menu with no selectable item leaves the selection alone instead of
    // looping forever. The last step comes back to the starting item when step is 1 or -1.
    for (int k = 0; k < n; ++k) {
        // The second modulo keeps the index positive: with n = 5, i = 0 and step = -1, -1 % 5 is
        // -1, and adding 5 gives 4.
        i = ((i + step) % n + n) % n;
        if (selectable(i)) {
            selectIndex(i);
            return;
        }
    }
}

// Disabled items are found too, so the mouse can highlight them; the frame and separators give -1.
int TMenuView::itemAt(TPoint global) const {
    const TPoint p = makeLocal(global);
    if (!menu || !getExtent().contains(p)) return -1;
    for (int i = 0; i < static_cast<int>(menu->items.size()); ++i)
        if (!menu->items[i].isSeparator() && getItemRect(i).contains(p)) return i;
    return -1;
}

int TMenuView::itemIndexForKey(uint16_t keyCode) const {
    if (!menu || keyCode == kbNoKey) return -1;
    bool alt = false;
    // The alt flag is dropped, so "F" and Alt+F find the same item. Callers that must tell them
    // apart call letterOfKey themselves.
    const uint8_t letter = foldCase(letterOfKey(keyCode, alt));
    for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
        if (!selectable(i)) continue;
        const TMenuItem& item = menu->items[i];
        if (letter != 0 && foldCase(static_cast<uint8_t>(item.hotkeyLetter())) == letter) return i;
        // A submenu's own key opens it like its hotkey.
        if (item.subMenu && item.keyCode == keyCode) return i;
    }
    return -1;
}

bool TMenuView::mouseInOwners(TPoint global) const {
    for (const TMenuView* p = parentMenu; p; p = p->parentMenu)
        if (p->mouseInView(global)) return true;
    return false;
}

// True means the event came from pending_, either handed up by a closing box or replayed by
// openFromClosed, and not from fresh input.
bool TMenuView::nextEvent(TEvent& event) {
    if (pending_) {
        event = *pending_;
        pending_.reset();
        return true;
    }
    getEvent(event);
    return false;
}

std::unique_ptr<TMenuView> TMenuView::newSubView(const TRect& bounds, TMenu* aMenu) {
    return std::make_unique<TMenuBox>(bounds, aMenu, this);
}

// Returns the command chosen anywhere below this item. On 0 the caller must still look at
// pending_, since the box may have closed in order to hand an event up.
uint16_t TMenuView::openSubMenu(int index) {
    // Every box goes into the top menu's owner, not into its parent box, so origins and bounds at
    // all depths share one coordinate system and a box may extend past its parent.
    TGroup* host = topMenu()->owner;
    if (!host || !hasSubMenu(index)) return 0;
    const TRect r = getItemRect(index);
    // Below a bar item; beside a box item, its frame on the item's row.
    const TPoint anchor = origin + (isBar() ? TPoint{r.a.x, r.b.y} : TPoint{r.b.x, r.a.y});
    TMenu* sub = menu->items[index].subMenu.get();
    const TRect bounds = TMenuBox::boundsFor(TRect(anchor, anchor), *sub, host->getExtent());
    TView* box = host->insert(std::unique_ptr<TView>(newSubView(bounds, sub)));
    const uint16_t result = host->execView(box);
    // The box is inserted just for this run and must leave the host before control returns, or it
    // would stay on the screen among the host's views.
    host->remove(box);
    return result;
}

TMenuView::Action TMenuView::mouseAction(const TEvent& event, bool& dropped) {
    const TPoint where = event.mouse.where;
    const bool inside = mouseInView(where);
    const int index = inside ? itemAt(where) : -1;
    switch (event.what) {
        case evMouseDown:
        case evMouseMove:
            // Moves without a button are ignored, so the highlight follows a drag but not a
            // hovering pointer.
            if (event.what == evMouseMove && event.mouse.buttons == 0) return Action::none;
            if (inside) {
                // Highlighting follows the mouse; disabled items show but cannot be chosen.
                if (index >= 0) {
                    selectIndex(index);
                    // Only sets the flag; the loop at the end of execute opens the box. Dragging
                    // along the bar therefore changes boxes as the item changes.
                    if (isBar()) dropped = true;
                }
                return Action::none;
            }
            // A press outside always goes to the parent, but a drag does so only over an owning
            // menu. Dragging across empty screen thus keeps the box open.
            if (parentMenu && (event.what == evMouseDown || mouseInOwners(where)))
                return Action::bubble;
            // A press outside every menu closes them; a drag there changes nothing.
            return event.what == evMouseDown ? Action::close : Action::none;
        case evMouseUp:
            // After a click on the bar, the press opens the box and the release arrives in that
            // box's loop. It lies outside the box, bubbles to the bar and chooses the same item,
            // so the box opens again and stays.
            if (inside) {
                if (index >= 0) {
                    selectIndex(index);
                    return Action::choose;
                }
                return isBar() ? Action::close : Action::none;
            }
            // A release outside climbs level by level until a menu contains it or the top one
            // closes.
            return parentMenu ? Action::bubble : Action::close;
        default:
            return Action::none;
    }
}

TMenuView::Action TMenuView::keyAction(const TEvent& event, bool bubbled, bool& dropped,
                                       uint16_t& result) {
    const uint16_t key = event.keyDown.keyCode;
    const bool bar = isBar();
    // Keys a closing box handed up are meant for the bar.
    if (bubbled && !bar) return Action::bubble;
    switch (key) {
        case kbUp:
        case kbDown:
            if (bar) return hasSubMenu(currentIndex) ? Action::choose : Action::none;
            nextItem(key == kbDown ? 1 : -1);
            return Action::none;
        case kbLeft:
        case kbRight:
            // The dropped flag is left as it was. Right inside a box bubbles here, moves to the
            // neighbour, and that item's box opens because the bar is still dropped.
            if (bar) {
                nextItem(key == kbRight ? 1 : -1);
                return Action::none;
            }
            if (key == kbRight && hasSubMenu(currentIndex)) return Action::choose;
            // Left in a nested box closes just that box.
            if (key == kbLeft && parentMenu && !parentMenu->isBar()) return Action::close;
            return parentMenu ? Action::bubble : Action::none;
        case kbHome:
        case kbEnd:
            if (!bar) {
                // Clearing the selection makes nextItem start from an end, so Home finds the first
                // selectable item and End the last.
                currentIndex = -1;
                nextItem(key == kbHome ? 1 : -1);
            }
            return Action::none;
        case kbEnter:
            return Action::choose;
        case kbEsc:
            return Action::close;
        case kbF10:
            // F10 again closes the whole menu.
            return parentMenu ? Action::bubble : Action::close;
        default:
            break;
    }
    bool alt = false;
    // Called for the alt flag alone; itemIndexForKey works out the letter again.
    letterOfKey(key, alt);
    // In a dropped box a plain letter picks an item; Alt+letter names a menu on the
    // bar, as it does while the menu is closed.
    if (alt && parentMenu) return Action::bubble;
    const int index = itemIndexForKey(key);
    if (index >= 0) {
        selectIndex(index);
        if (bar && hasSubMenu(index)) dropped = true;
        return Action::choose;
    }
    // Shortcuts from the whole tree work inside an open box. The nonzero result then ends each
    // enclosing loop in turn.
    if (TMenuItem* item = topMenu()->hotKey(key)) {
        result = item->command;
        return Action::close;
    }
    return Action::none;
}

uint16_t TMenuView::execute() {
    if (!menu) return 0;
    if (!selectable(currentIndex)) {
        const int n = static_cast<int>(menu->items.size());
        // Starts one before the default so that nextItem(1) tries the default first: 2 becomes 1
        // and steps to 2, while 0 becomes -1 and wraps to 0. An empty menu clamps to -1.
        currentIndex = std::clamp(menu->defaultIndex - 1, -1, n - 1);
        nextItem(1);
        // If nothing is selectable, nextItem leaves the clamped index behind, and it must not show
        // as a selection.
        if (!selectable(currentIndex)) currentIndex = -1;
    }
    drawView();
    bool dropped = false;  // the bar: the current item's box is open
    uint16_t result = 0;
    bool done = false;
    while (!done) {
        TEvent e;
        const bool bubbled = nextEvent(e);
        // Leaves without acting on the event just read, and result is still 0.
        if (quitRequested()) break;
        Action action = Action::none;
        if ((e.what & evMouse) && !(e.what & evMessage)) {
            action = mouseAction(e, dropped);
        } else if (e.what == evKeyDown) {
            action = keyAction(e, bubbled, dropped, result);
        } else if (e.what == evCommand) {
            // A command from elsewhere (a status line key) ends the menu and goes on.
            if (parentMenu) {
                action = Action::bubble;
            } else {
                // cmMenu is swallowed because handleEvent opens the menu on it, so putting it back
                // would reopen the menu that is closing.
                if (e.message.command != cmMenu) putEvent(e);
                action = Action::close;
            }
        } else if (e.what != evNothing && e.what != evPaste) {
            // Broadcasts and private events keep flowing to the rest of the program;
            // a paste has no place in a menu.
            if (TGroup* host = topMenu()->owner) host->handleEvent(e);
        }

        switch (action) {
            case Action::none:
                break;
            case Action::close:
                done = true;
                break;
            case Action::bubble:
                // Result stays 0, so the parent's loop continues and finds this event through
                // nextEvent before any new input.
                parentMenu->pending_ = e;
                done = true;
                break;
            case Action::choose:
                // Enter or a release on a disabled item, or with no selection, leaves the menu
                // open.
                if (!selectable(currentIndex)) break;
                if (hasSubMenu(currentIndex)) {
                    if (isBar()) {
                        dropped = true;
                    } else {
                        result = openSubMenu(currentIndex);
                        // A 0 keeps this box running; any event the nested box handed up is read
                        // on the next pass.
                        done = result != 0;
                    }
                } else {
                    result = menu->items[currentIndex].command;
                    done = true;
                }
                break;
        }
        // The bar keeps the current item's box open while dropped: after a box
        // closes, the event it handed up is handled first, which may move to a
        // neighbour whose box opens next.
        while (!done && isBar() && dropped && !pending_ && !quitRequested()) {
            // Dropped stays set on a bar item without a box, so moving on to an item that has one
            // opens it at once.
            if (!hasSubMenu(currentIndex) || !selectable(currentIndex)) break;
            result = openSubMenu(currentIndex);
            if (result != 0)
                done = true;
            else if (!pending_)
                dropped = false;  // Esc in the box: back to the bar
        }
    }
    // Stored before the selection is cleared, so the next opening starts on the same item.
    if (currentIndex >= 0) menu->defaultIndex = currentIndex;
    // With -1 the closed menu draws no highlight and getHelpCtx falls back to the base view.
    currentIndex = -1;
    drawView();
    return result;
}

// With replay the opening event is the first one execute reads, so a click or Alt+letter also
// picks its item. F10 is not replayed, because the open bar takes F10 as a request to close.
void TMenuView::openFromClosed(TEvent& event, bool replay) {
    if (!owner) return;
    pending_.reset();
    // Copied before clearEvent, which would otherwise leave nothing to replay.
    if (replay) pending_ = event;
    clearEvent(event);
    const uint16_t command = owner->execView(this);
    // Posted as a new event, so the command takes the normal route through the program after the
    // modal loop has ended.
    if (command != 0) putEvent(TEvent::command(evCommand, command));
}

void TMenuView::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    // Only the top menu reacts while closed; boxes get their input from their own execute loops.
    if (!menu || parentMenu) return;
    switch (event.what) {
        case evMouseDown:
            if (containsMouse(event)) openFromClosed(event, true);
            break;
        case evKeyDown: {
            const uint16_t key = event.keyDown.keyCode;
            bool alt = false;
            letterOfKey(key, alt);
            // Alt+hotkey of a top-level item, or a key bound to a top-level submenu.
            const int index = itemIndexForKey(key);
            // A bare letter can also give an index here. The alt or keyCode test below keeps
            // ordinary typing from opening the menu.
            if (key == kbF10) {
                openFromClosed(event, false);
            } else if (index >= 0 && (alt || menu->items[index].keyCode == key)) {
                openFromClosed(event, true);
            } else if (TMenuItem* item = hotKey(key)) {
                // Converted in place, so the rest of the routing delivers the command.
                event.what = evCommand;
                event.message.command = item->command;
                event.message.infoPtr = nullptr;
            }
            break;
        }
        case evCommand:
            if (event.message.command == cmMenu) openFromClosed(event, false);
            break;
        default:
            break;
    }
}

// --- TMenuBar -------------------------------------------------------------

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> aMenu)
    : TMenuView(bounds, aMenu.get(), nullptr), ownedMenu_(std::move(aMenu)) {
    // The base class is initialized before ownedMenu_, so it took the raw pointer while aMenu
    // still held the menu.
    barLike_ = true;
    // Pre-processing lets the bar see keys before the focused view does, which its shortcuts
    // depend on.
    options |= ofPreProcess;
    growMode = gfGrowHiX;
}

// Each item takes its name plus a blank on either side: "~F~ile" covers columns 1 to 6 and a
// following "~E~dit" columns 7 to 12. Separators take no width and give an empty rectangle.
TRect TMenuBar::getItemRect(int index) const {
    int x = 1;
    for (int i = 0; i < index && menu && i < static_cast<int>(menu->items.size()); ++i)
        if (!menu->items[i].isSeparator()) x += cstrLen(menu->items[i].name) + 2;
    const int width = (menu && index >= 0 && index < static_cast<int>(menu->items.size()) &&
                       !menu->items[index].isSeparator())
                          ? cstrLen(menu->items[index].name) + 2
                          : 0;
    return TRect(x, 0, x + width, 1);
}

void TMenuBar::draw() {
    // Each pair holds the text attribute in the low byte and the hotkey attribute in the high
    // byte. Fills cast to uint8_t to use the text one.
    const uint16_t cNormal = getColor(0x0301);
    const uint16_t cDisabled = getColor(0x0202);
    const uint16_t cSelected = getColor(0x0604);
    const uint16_t cSelectedDisabled = getColor(0x0505);
    TDrawBuffer b(size.x);
    b.moveChar(0, ' ', static_cast<uint8_t>(cNormal), size.x);
    if (menu) {
        for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
            const TMenuItem& item = menu->items[i];
            if (item.isSeparator()) continue;
            const TRect r = getItemRect(i);
            // Positions only grow, so once one item does not fit, no later one can.
            if (r.b.x > size.x) break;  // only whole items
            const uint16_t color = i == currentIndex
                                       ? (itemEnabled(item) ? cSelected : cSelectedDisabled)
                                       : (itemEnabled(item) ? cNormal : cDisabled);
            b.moveChar(r.a.x, ' ', static_cast<uint8_t>(color), r.width());
            b.moveCStr(r.a.x + 1, item.name, color);
        }
    }
    writeLine(0, 0, size.x, 1, b);
}

// --- TMenuBox -------------------------------------------------------------

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* parent)
    : TMenuView(bounds, aMenu, parent) {
    state |= sfShadow;
}

TRect TMenuBox::boundsFor(const TRect& bounds, const TMenu& menu, const TRect& limits) {
    int inner = 0;
    for (const TMenuItem& item : menu.items) {
        if (item.isSeparator()) continue;
        const int p = paramWidth(item);
        // "Open" with "F3" needs 4 + 2 + 2 = 8 cells, which makes the box 12 wide.
        inner = std::max(inner, cstrLen(item.name) + (p > 0 ? kParamGap + p : 0));
    }
    // Frame, a blank each side of the text.
    const int width = inner + 4;
    const int height = static_cast<int>(menu.items.size()) + 2;
    TPoint a = bounds.a;
    // A box 12 wide asked for at column 75 of an 80-column screen moves left to 68.
    if (a.x + width > limits.b.x) a.x = limits.b.x - width;
    if (a.y + height > limits.b.y) a.y = limits.b.y - height;
    // Applied after the shifts, so a box too large for the limits keeps its top left corner
    // visible and loses its right or bottom edge in the clipping.
    a.x = std::max(a.x, limits.a.x);
    a.y = std::max(a.y, limits.a.y);
    TRect r(a.x, a.y, a.x + width, a.y + height);
    r.intersect(limits);
    return r;
}

TRect TMenuBox::getItemRect(int index) const {
    // Row 0 is the frame, so item 0 sits on row 1. Separators use up an index and a row too, and
    // both frame columns are left out.
    return TRect(1, index + 1, size.x - 1, index + 2);
}

void TMenuBox::draw() {
    const uint16_t cNormal = getColor(0x0301);
    const uint16_t cDisabled = getColor(0x0202);
    const uint16_t cSelected = getColor(0x0604);
    const uint16_t cSelectedDisabled = getColor(0x0505);
    const uint8_t frame = static_cast<uint8_t>(cNormal);
    const int w = size.x;
    TDrawBuffer b(w);
    auto rule = [&](int y, uint8_t left, uint8_t fill, uint8_t right) {
        // The one line buffer serves all rows, so each row fills its full width first to wipe the
        // previous one.
        b.moveChar(0, fill, frame, w);
        b.putChar(0, left);
        b.putChar(w - 1, right);
        writeLine(0, y, w, 1, b);
    };
    rule(0, 0xDA, 0xC4, 0xBF);
    const int count = menu ? static_cast<int>(menu->items.size()) : 0;
    for (int i = 0; i < count; ++i) {
        const TMenuItem& item = menu->items[i];
        if (item.isSeparator()) {
            rule(i + 1, 0xC3, 0xC4, 0xB4);
            continue;
        }
        const uint16_t color = i == currentIndex
                                   ? (itemEnabled(item) ? cSelected : cSelectedDisabled)
                                   : (itemEnabled(item) ? cNormal : cDisabled);
        b.moveChar(0, ' ', static_cast<uint8_t>(color), w);
        // The item color has just covered the whole row, so the frame cells are put back in the
        // normal color and the highlight stays inside.
        b.moveChar(0, 0xB3, frame, 1);
        b.moveChar(w - 1, 0xB3, frame, 1);
        b.moveCStr(2, item.name, color);
        if (item.subMenu) {
            b.putChar(w - 3, kSubMenuMark);
        } else if (!item.param.empty()) {
            // Ends the text at column w - 3, leaving a blank before the frame: in a box 12 wide,
            // "F3" fills columns 8 and 9.
            b.moveStr(w - 2 - static_cast<int>(item.param.size()), item.param,
                      static_cast<uint8_t>(color));
        }
        writeLine(0, i + 1, w, 1, b);
    }
    rule(count + 1, 0xC0, 0xC4, 0xD9);
}

}  // namespace tv
