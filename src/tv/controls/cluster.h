#pragma once
// Clusters: a group of items with hotkeys in one or more columns (a new column
// starts when the items exceed the height), some of which may be disabled.
// TRadioButtons picks one item; TCheckBoxes toggles each item's bit.

#include <cstdint>
#include <string>
#include <vector>

#include "tv/core/view.h"

namespace tv {

class TCluster : public TView {
  public:
    TCluster(const TRect& bounds, std::vector<std::string> items);

    void draw() override;
    // Arrows move to the previous/next enabled item, Space presses the current one,
    // a click or an item's hotkey selects and presses it.
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;
    // Transfer: value as int32.
    void getData(TDataRecord& record) const override;
    void setData(const TDataRecord& record, size_t& pos) override;

    // What an item's box shows: the marker character in its icon.
    virtual uint8_t markChar(int item) const = 0;
    // The icon drawn before each item (the marker goes at column 2).
    virtual std::string icon() const = 0;
    virtual void press(int item) = 0;
    // The selection moved to the item by the keyboard.
    virtual void movedTo(int item);

    // Items: bit i of enableMask enables item i (items beyond 32 are always enabled).
    bool isEnabled(int item) const;
    void setEnabled(int item, bool enable);
    void setEnableMask(uint32_t mask);
    int firstEnabled() const;  // -1 when no item is enabled
    int lastEnabled() const;
    // The next enabled item from item in direction step (+1/-1), wrapping; -1 for none.
    int nextEnabled(int item, int step) const;
    // Item under a point in the view's own coordinates, -1 for none.
    int itemAt(TPoint local) const;
    // Where an item is drawn.
    int column(int item) const;
    int row(int item) const;
    int count() const { return static_cast<int>(strings.size()); }

    uint32_t value = 0;
    int sel = 0;
    uint32_t enableMask = 0xFFFFFFFFu;
    std::vector<std::string> strings;

  protected:
    // Up/Left (step -1) and Down/Right (step +1); by default wraps round the
    // enabled items. Override to leave the cluster at either end instead.
    virtual void moveSelection(int step);
    // Moves the selection to an item (keeps the cursor on it) and redraws.
    void setSel(int item);
};

class TRadioButtons : public TCluster {
  public:
    TRadioButtons(const TRect& bounds, std::vector<std::string> items);
    uint8_t markChar(int item) const override;
    std::string icon() const override { return " ( ) "; }
    void press(int item) override;
    void movedTo(int item) override;
    void setData(const TDataRecord& record, size_t& pos) override;

    static constexpr uint8_t kDot = 0x07;
};

class TCheckBoxes : public TCluster {
  public:
    TCheckBoxes(const TRect& bounds, std::vector<std::string> items);
    uint8_t markChar(int item) const override;
    std::string icon() const override { return " [ ] "; }
    void press(int item) override;
    bool mark(int item) const;
};

}  // namespace tv
