#pragma once
// Lists: TListViewer shows rows of items in one or more columns with a focused item;
// TListBox fills them from a collection of strings.
//
// A list over data of its own (millions of log entries, say) derives from TListBox or
// TListViewer, overrides getText and calls setRange with its item count.

#include <memory>
#include <string>
#include <vector>

#include "tv/core/view.h"
#include "tv/text/collection.h"

namespace tv {

class TScrollBar;

class TListViewer : public TView {
  public:
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void changeBounds(const TRect& bounds) override;
    void draw() override;
    // Arrows, pages, ends move the focus; Space or a double click selects the
    // focused item (Enter is left to the dialog's default button); the wheel
    // scrolls by kWheelLines items.
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;

    // Text of an item, at most maxLen characters.
    virtual std::string getText(int item, int maxLen);
    // Items drawn in the "selected" colour; by default the focused one.
    virtual bool isSelected(int item);
    // The user chose the item: the owner hears cmListItemSelected (infoPtr: this list).
    virtual void selectItem(int item);
    // Focuses an item and scrolls it into view; the scroll bar follows.
    virtual void focusItem(int item);
    // focusItem with the index kept within 0 .. range-1.
    void focusItemNum(int item);
    void setRange(int aRange);
    // Item under a point in the view's own coordinates, -1 for none.
    int itemAt(TPoint local) const;
    // Number of items a page shows.
    int pageSize() const { return size.y * numCols; }

    TScrollBar* hScrollBar = nullptr;
    TScrollBar* vScrollBar = nullptr;
    int numCols = 1;
    int topItem = 0;
    int focused = 0;
    int range = 0;

  protected:
    // Column geometry: first cell and width (the divider included) of column j.
    int columnStart(int j) const;
    int columnWidth(int j) const;

  private:
    void updateSteps();
    void showBars();
};

class TListBox : public TListViewer {
  public:
    TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);

    // The box owns these items from now on; nullptr leaves it empty.
    void newList(std::unique_ptr<TCollection<std::string>> aList);
    void newList(std::vector<std::string> items);
    // Shows a collection that someone else owns (it must outlive the box or be replaced).
    void setList(const TCollection<std::string>* aList);
    const TCollection<std::string>* list() const { return list_; }

    std::string getText(int item, int maxLen) override;
    // Transfer: the focused index as int32.
    void getData(TDataRecord& record) const override;
    void setData(const TDataRecord& record, size_t& pos) override;

  private:
    std::unique_ptr<TCollection<std::string>> owned_;
    const TCollection<std::string>* list_ = nullptr;
};

}  // namespace tv
