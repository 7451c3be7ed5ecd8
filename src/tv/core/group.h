#pragma once
// A view made of subviews: it owns them, draws them in Z order, routes events to
// them and runs modal views.

#include <functional>
#include <memory>
#include <vector>

#include "tv/core/view.h"

namespace tv {

class TGroup : public TView {
  public:
    enum SelectMode { normalSelect, enterSelect, leaveSelect };
    enum Phase { phFocused, phPreProcess, phPostProcess };

    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    // Inserts on top of the other subviews; returns the view.
    TView* insert(std::unique_ptr<TView> view);
    template <class V>
    V* insert(std::unique_ptr<V> view) {
        return static_cast<V*>(insert(std::unique_ptr<TView>(std::move(view))));
    }
    // Inserts directly in front of target (nullptr: behind every other subview).
    TView* insertBefore(std::unique_ptr<TView> view, TView* target);
    std::unique_ptr<TView> remove(TView* view);
    void destroy(TView* view) { remove(view); }

    // Subviews from the front (index 0) to the back.
    int subviewCount() const { return static_cast<int>(subviews_.size()); }
    TView* subview(int index) const { return subviews_[index].get(); }
    TView* first() const { return subviews_.empty() ? nullptr : subviews_.front().get(); }
    TView* viewBehind(const TView* view) const;
    TView* viewInFront(const TView* view) const;
    void moveInFrontOf(TView* view, TView* target);
    // Front to back.
    void forEach(const std::function<void(TView*)>& action) const;
    // Back to front: the order of insertion for views that keep their place.
    void forEachBackToFront(const std::function<void(TView*)>& action) const;
    TView* firstThat(const std::function<bool(TView*)>& test) const;

    void draw() override;
    void changeBounds(const TRect& bounds) override;
    void setState(uint16_t aState, bool enable) override;
    void handleEvent(TEvent& event) override;
    bool valid(uint16_t command) override;
    uint16_t execute() override;
    void endModal(uint16_t command) override;
    void getData(TDataRecord& record) const override;
    void setData(const TDataRecord& record, size_t& pos) override;
    uint16_t getHelpCtx() override;

    // Runs a subview modally and returns its ending command. When it ends, the view
    // that was selected before it is selected again.
    uint16_t execView(TView* view) { return runModal(view, nullptr); }
    // Inserts the view, runs it modally and takes it back out; the caller keeps it.
    template <class V>
    uint16_t execView(std::unique_ptr<V>& view) {
        if (!view) return cmCancel;
        V* raw = view.get();
        std::unique_ptr<TView> held(view.release());
        const uint16_t result = runModal(raw, &held);
        view.reset(static_cast<V*>(held.release()));
        return result;
    }

    void setCurrent(TView* view, SelectMode mode);
    void resetCurrent();
    // Moves the focus to the next (forwards: in insertion order) selectable view.
    void selectNext(bool forwards);
    bool focusNext(bool forwards);
    // The focused leaf of the current chain.
    TView* focusedView();

    // Where the cursor of the focused view shows on the screen, if it does.
    bool cursorPosition(TPoint& where, bool& insertMode);

    TView* current = nullptr;
    Phase phase = phFocused;
    uint16_t endState = 0;

  protected:
    // An event no view of a modal loop took goes up to the owners (the program).
    virtual void eventError(TEvent& event);

  private:
    // Runs view modally; with held, inserts it first and gives it back into held after.
    uint16_t runModal(TView* view, std::unique_ptr<TView>* held);
    TView* findNext(bool forwards) const;
    int indexOf(const TView* view) const;

    std::vector<std::unique_ptr<TView>> subviews_;  // front first
};

}  // namespace tv
