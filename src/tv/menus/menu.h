#pragma once
// Menus: items with hotkeys, shortcut texts and key bindings; the menu bar at the
// top of the screen and the boxes that drop down from it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tv/core/view.h"

namespace tv {

struct TMenu;

struct TMenuItem {
    std::string name;      // "~E~xit"; empty for a separator
    uint16_t command = 0;  // 0 for a submenu or separator
    uint16_t keyCode = 0;  // key that raises the command while the menu is closed
    uint16_t helpCtx = hcNoContext;
    std::string param;  // shortcut text shown at the right ("Alt+X")
    std::unique_ptr<TMenu> subMenu;
    bool disabled = false;

    TMenuItem() = default;
    // Copies take a copy of the submenu, so menus can be written as brace lists.
    TMenuItem(const TMenuItem& other);
    TMenuItem& operator=(const TMenuItem& other);
    TMenuItem(TMenuItem&&) noexcept = default;
    TMenuItem& operator=(TMenuItem&&) noexcept = default;
    ~TMenuItem();

    bool isSeparator() const { return name.empty(); }
    // The character after the first '~' (0 when there is none).
    char hotkeyLetter() const;
};

struct TMenu {
    std::vector<TMenuItem> items;
    int defaultIndex = 0;  // selected when the menu opens; the last one chosen afterwards
};

// Builders that read like a menu table.
TMenuItem menuItem(std::string name, uint16_t command, uint16_t keyCode,
                   uint16_t helpCtx = hcNoContext, std::string param = {});
TMenuItem subMenu(std::string name, uint16_t keyCode, std::vector<TMenuItem> items,
                  uint16_t helpCtx = hcNoContext);
TMenuItem menuSeparator();
std::unique_ptr<TMenu> makeMenu(std::vector<TMenuItem> items);

class TMenuView : public TView {
  public:
    TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent);
    // Runs the menu: returns the chosen command, 0 when nothing was chosen.
    uint16_t execute() override;
    // While closed (the top menu): bound keys become commands in place; F10, cmMenu,
    // Alt+hotkey and a click on the menu open it. A chosen command is put as an event.
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    // While open, the help context of the selected item.
    uint16_t getHelpCtx() override;

    // The enabled command item bound to a key code anywhere in the tree, or nullptr.
    TMenuItem* hotKey(uint16_t keyCode);
    // The enabled item of this menu whose hotkey letter matches (any case), or nullptr.
    TMenuItem* findItem(char letter);
    // Where an item sits, in the view's own coordinates.
    virtual TRect getItemRect(int index) const = 0;

    TMenu* menu = nullptr;
    TMenuView* parentMenu = nullptr;
    int currentIndex = -1;

  protected:
    // The box for a submenu at the given bounds (owner coordinates of the top menu).
    virtual std::unique_ptr<TMenuView> newSubView(const TRect& bounds, TMenu* menu);
    bool isBar() const { return parentMenu == nullptr && barLike_; }
    // Neither the item nor its command is disabled.
    bool itemEnabled(const TMenuItem& item) const;
    bool barLike_ = false;

  private:
    enum class Action { none, choose, close, bubble };

    bool nextEvent(TEvent& event);
    Action mouseAction(const TEvent& event, bool& dropped);
    Action keyAction(const TEvent& event, bool bubbled, bool& dropped, uint16_t& result);
    uint16_t openSubMenu(int index);
    void openFromClosed(TEvent& event, bool replay);
    int itemAt(TPoint global) const;
    int itemIndexForKey(uint16_t keyCode) const;
    bool selectable(int index) const;
    bool hasSubMenu(int index) const;
    void selectIndex(int index);
    void nextItem(int step);
    bool mouseInOwners(TPoint global) const;
    TMenuView* topMenu();

    // An event handed over by a closing submenu (or the one that opened the menu),
    // read before any new input.
    std::optional<TEvent> pending_;
};

class TMenuBar : public TMenuView {
  public:
    TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu);
    // Items side by side from column 1, each as " ~N~ame ".
    void draw() override;
    TRect getItemRect(int index) const override;

  private:
    std::unique_ptr<TMenu> ownedMenu_;
};

class TMenuBox : public TMenuView {
  public:
    TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent);
    // A single-line frame; each item as " Name" with its shortcut text (or the
    // submenu mark) right-aligned, separators as a line joined to the frame.
    void draw() override;
    TRect getItemRect(int index) const override;

    // The bounds a box for the menu needs when it drops down at bounds.a, moved
    // to stay inside limits (and clipped to them when it cannot fit).
    static TRect boundsFor(const TRect& bounds, const TMenu& menu, const TRect& limits);
};

}  // namespace tv
