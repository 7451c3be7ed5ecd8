#pragma once
// The root of the view tree: menu bar, desktop and status line over the whole
// screen, the event loop with idle processing, and the screen itself.

#include <initializer_list>
#include <memory>
#include <set>

#include "tv/backends/backend.h"
#include "tv/backends/mouserepeat.h"
#include "tv/core/group.h"
#include "tv/core/palettes.h"

namespace tv {

class TDeskTop;
class TMenuView;
class TStatusLine;
class TWindow;

class TProgram : public TGroup {
  public:
    // How long a wait for input lasts before the idle processing runs.
    static constexpr int kIdleTimeoutMs = 50;

    explicit TProgram(TBackend& backend);
    ~TProgram() override;

    // The event loop: runs until cmQuit (or a quit request); a new run starts afresh.
    virtual void run();
    virtual void idle();
    // How long the wait after an idle pass may last (the first wait after an event is
    // always kIdleTimeoutMs): longer for an application that is woken when its files
    // change (TBackend::wakeOn) and has nothing to do until then.
    virtual int idleWaitMs() { return kIdleTimeoutMs; }
    void getEvent(TEvent& event) override;
    void putEvent(const TEvent& event) override;
    void handleEvent(TEvent& event) override;
    // cmQuit that a modal dialog left: it ends the dialog and then the program.
    void eventError(TEvent& event) override;
    const TPalette* getPalette() const override { return &appPalette(appPaletteKind); }

    // Inserts a window into the desktop when it is valid; else destroys it.
    TWindow* insertWindow(std::unique_ptr<TWindow> window);
    // nullptr (destroying the view) when the view is missing or not valid.
    template <class V>
    std::unique_ptr<V> validView(std::unique_ptr<V> view) {
        if (view && !view->valid(cmValid)) view.reset();
        return view;
    }
    // Runs a view modally on the desktop; it stays the caller's.
    template <class V>
    uint16_t execOnDesktop(std::unique_ptr<V>& view);

    // Around child programs: the terminal is handed over and taken back.
    void suspend();
    void resume();
    // Draws the whole screen again on the next flush.
    void redraw();
    // Shows what changed on the screen now (long operations call this).
    void flushScreen();

    // Frees a view that removed itself from the tree while still on the call stack.
    void retire(std::unique_ptr<TView> view) { retired_.push_back(std::move(view)); }

    void requestRedraw() override { screenDirty_ = true; }
    // cmQuit, wherever it is raised, and the backend's (a signal, the terminal gone): every
    // modal loop ends as Esc would end it, then the event loop.
    bool quitRequested() const override { return quit_ || backend_.quitRequested(); }
    void requestQuit() { quit_ = true; }
    // Commands whose targets do not exist: their menu items show grey and cannot be chosen.
    void disableCommands(std::initializer_list<uint16_t> commands);
    void enableCommands(std::initializer_list<uint16_t> commands);
    bool commandEnabled(uint16_t command) const override;
    // Zoom, Close, Size/Move, Next and Previous follow the selected window on the
    // desktop: disabled while there is none or it cannot do them.
    void updateWindowCommands();

    TDeskTop* deskTop() const { return deskTop_; }
    TMenuView* menuBar() const { return menuBar_; }
    TStatusLine* statusLine() const { return statusLine_; }
    TBackend& backend() const { return backend_; }
    const TScreenBuffer& screen() const { return screen_; }

    // Replace the standard parts (keeping their place in Z order).
    void setMenuBar(std::unique_ptr<TMenuView> menuBar);
    void setStatusLine(std::unique_ptr<TStatusLine> statusLine);
    void setDeskTop(std::unique_ptr<TDeskTop> deskTop);

    TAppPalette appPaletteKind = TAppPalette::color;

  protected:
    // Rectangles of the standard parts for the given screen extent.
    static TRect menuBarBounds(const TRect& extent);
    static TRect statusLineBounds(const TRect& extent);
    static TRect deskTopBounds(const TRect& extent);
    // The screen size changed: everything is laid out again.
    virtual void screenResized(TPoint newSize);

  private:
    template <class V>
    void replacePart(V*& slot, std::unique_ptr<V> part);

    TBackend& backend_;
    bool idledLast_ = false;  // the last getEvent ran the idle processing
    TScreenBuffer screen_;
    TEventQueue pending_;
    TMouseRepeat mouseRepeat_;
    std::vector<std::unique_ptr<TView>> retired_;
    std::set<uint16_t> disabledCommands_;
    bool screenDirty_ = true;
    bool quit_ = false;
    TDeskTop* deskTop_ = nullptr;
    TMenuView* menuBar_ = nullptr;
    TStatusLine* statusLine_ = nullptr;
};

// The program at the root of a view's tree, or nullptr.
TProgram* programOf(const TView* view);

}  // namespace tv

#include "tv/windows/desktop.h"

namespace tv {

template <class V>
uint16_t TProgram::execOnDesktop(std::unique_ptr<V>& view) {
    return deskTop_->execView(view);
}

}  // namespace tv
