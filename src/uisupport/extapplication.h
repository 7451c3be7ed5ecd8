#pragma once
// The application base of this program: the framework's program with a clock in
// the menu line, the available-memory figure in the status line, and a status
// line whose hint names the running system.

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/sysinfo.h"
#include "tv/core/program.h"
#include "tv/menus/statusline.h"
#include "uisupport/keytable.h"

namespace uisupport {

// A one-line text in colour 2 of the owner (menu line, status line).
class TTextGadget : public tv::TView {
  public:
    using tv::TView::TView;
    void draw() override;
    const tv::TPalette* getPalette() const override;
    const std::string& text() const { return text_; }

  protected:
    // Redraws when the text changes.
    void setText(std::string text);

  private:
    std::string text_;
};

// Local time HH:MM:SS, or after a right click the date MM-DD-YY.
class TClockGadget : public TTextGadget {
  public:
    using TTextGadget::TTextGadget;
    void handleEvent(tv::TEvent& event) override;
    // Takes the current time; redraws when the shown text changes.
    void update();
    void update(const platform::LocalDateTime& now);

  private:
    std::string format(const platform::LocalDateTime& now) const;

    bool showDate_ = false;
    platform::LocalDateTime now_;
};

// The available memory in bytes, or after a right click in kilobytes; a left
// click opens the "System Information" dialog (systeminfo.h) on the application's
// watched places.
class TMemGadget : public TTextGadget {
  public:
    using TTextGadget::TTextGadget;
    void handleEvent(tv::TEvent& event) override;
    void update();
    void update(uint64_t bytes);

  private:
    uint64_t bytes_ = 0;
    bool kilobytes_ = false;
};

class TExtStatusLine : public tv::TStatusLine {
  public:
    TExtStatusLine(const tv::TRect& bounds, std::vector<tv::TStatusDef> defs);
    // The system's name, a blank and the vertical line, for every context.
    std::string hint(uint16_t helpCtx) override;

  private:
    std::string hint_;
};

class TExtApplication : public tv::TProgram {
  public:
    explicit TExtApplication(tv::TBackend& backend);
    void idle() override;
    // The places whose file systems System Information shows; none by default.
    virtual std::vector<platform::NamedPlace> watchedPlaces() const { return {}; }
    // cmHelp (F1), raised wherever, opens the help of the window or dialog in front.
    void getEvent(tv::TEvent& event) override;

    // The pages F1 shows: the first that serves the help context in front.
    void setHelpPages(std::vector<HelpPage> pages) { helpPages_ = std::move(pages); }
    const HelpPage* helpPage(uint16_t helpCtx) const;

    TClockGadget* clock = nullptr;
    TMemGadget* memory = nullptr;

  protected:
    void screenResized(tv::TPoint newSize) override;
    // Milliseconds until the clock shows its next second: the longest an idle wait
    // may last.
    static int msToNextSecond();

  private:
    static tv::TRect clockBounds(const tv::TRect& extent);
    static tv::TRect memoryBounds(const tv::TRect& extent);

    // The memory figure is read once a second, as the clock moves: idle passes
    // come twenty times as often.
    std::optional<int32_t> memoryReadAt_;
    std::vector<HelpPage> helpPages_;
    bool helpOpen_ = false;
};

}  // namespace uisupport
