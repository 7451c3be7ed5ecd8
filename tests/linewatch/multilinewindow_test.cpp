// The multiline window headless: which view it shows as the line changes hands, its
// height cap and the query that finds it.

#include "linewatch/multilinewindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "line_site.h"
#include "linewatch/linestatus.h"
#include "linewatch/mcmailview.h"
#include "mcmail_site.h"
#include "ra_site.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/desktop.h"
#include "uisupport/helpcontexts.h"

namespace linewatch {
namespace {

using namespace tv;

// Puts multiline windows on the desktop of a program that draws into memory and checks which side
// of the line they show, their size, their title and their answer to a query. The mailer's and the
// BBS's files lie in temporary directories and are changed through LineTwoSite; a window already
// open takes up such a change in Refresh(). Keys and commands are handed over as events, and the
// windows' clock stands still.
constexpr platform::LocalDateTime kNow{.year = 2026, .month = 12, .day = 23, .hour = 21};

// Both sides of line 2 in one temporary directory.
struct LineTwoSite {
    explicit LineTwoSite(TPoint screen = {80, 25}) : backend(screen), program(backend) {}

    McMailTestSite mcm;
    RaTestSite ra;
    TMemoryBackend backend;
    TProgram program;
    outbound::TNodeInput nodeInput{outbound::NodeSources{}};

    LineSite lineSite() const { return lineSiteOf(mcm, ra); }
    TMultilineWindow* open(int32_t node) {
        auto w = std::make_unique<TMultilineWindow>(
            evFindLineWindow, lineSite(), LinePoll{nodeInput, {}}, node, [] { return kNow; });
        return static_cast<TMultilineWindow*>(program.deskTop()->insert(std::move(w)));
    }
    void screenFile(bool present) const {
        const std::string path = mcm.scr("MCMAIL2.SCR");
        if (present)
            McMailTestSite::writeAt(path, patternImage(1716), kNowNs - 10 * kSecondNs);
        else
            std::filesystem::remove(path);
    }
    // Hanging up takes away only the busy flag. USERON.BBS keeps the last caller's record, so the
    // window has to go by the flag to see that the line is free.
    void caller(bool on) const {
        if (on)
            ra.callerOn(2);
        else
            std::filesystem::remove(ra.sem("RABUSY.2"));
    }
};

// The view's type and the window's own flag are asked together, so a swap that changed just one of
// them fails both helpers.
bool showsMcMail(const TMultilineWindow& w) {
    return dynamic_cast<TMcMailView*>(w.Interior) != nullptr && !w.ShowsRa;
}
bool showsRa(const TMultilineWindow& w) {
    return dynamic_cast<TRaNodeView*>(w.Interior) != nullptr && w.ShowsRa;
}

TEST(MultilineWindow, FollowsTheLineFromMailerToCallerAndBack) {
    LineTwoSite s;
    s.screenFile(true);
    TMultilineWindow* w = s.open(2);
    EXPECT_EQ(w->title, "Multiline Viewer (Node 2)");
    EXPECT_EQ(w->getBounds(), TRect(0, 0, 80, 13));
    ASSERT_TRUE(showsMcMail(*w));
    EXPECT_TRUE(w->Interior->Active);
    EXPECT_EQ(w->helpCtx, uisupport::hcMcMailView);

    struct Step {
        const char* what;
        bool screenFile;
        bool caller;
        bool ra;  // the BBS view is shown afterwards
    };
    const Step steps[] = {
        {"the mailer shows its screen: it stays", true, true, false},
        {"the mailer has nothing, a caller is on: the BBS view", false, true, true},
        {"the caller stays", false, true, true},
        {"the caller leaves: the mailer's view, idle", false, false, false},
        {"nothing on either side: still the mailer's view", false, false, false},
        {"the mailer's screen comes back", true, false, false},
    };
    // One window goes through the steps in order, each starting from the view the last one left.
    // The caller is on in the first two steps; only the loss of the mailer's screen file brings up
    // the BBS view, so the mailer's screen goes before a caller.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        s.screenFile(step.screenFile);
        s.caller(step.caller);
        w->Refresh();
        EXPECT_EQ(step.ra ? showsRa(*w) : showsMcMail(*w), true);
        EXPECT_EQ(w->helpCtx, w->Interior->helpCtx);
        EXPECT_EQ(w->Interior->getBounds(), TRect(1, 1, 79, 12));
        // Three here would mean that a swap left the old view in the window.
        EXPECT_EQ(w->subviewCount(), 2);  // the frame and the one line view
    }
}

TEST(MultilineWindow, TitleKeepsTheLineInSightAtEveryWidth) {
    struct Case {
        int width;
        std::string title;  // with the blank either side
    };
    const std::vector<Case> cases = {
        {80, " Multiline Viewer (Node 10) "},
        {32, " Multiline (Node 10) "},
        {20, " Node 10 "},
        {10, " 10 "},
    };
    for (const Case& c : cases) {
        LineTwoSite s;
        s.open(10)->changeBounds(TRect(0, 0, c.width, 12));  // as a tile does
        s.program.flushScreen();
        // The window's top row is screen row 1, cut at the window's width so that nothing beside
        // it is searched. At 32 columns the 28 cells of the longest form would fit the bare row,
        // yet the shorter one is expected: the title does not get the whole row.
        const std::string top = s.backend.row(1).substr(0, static_cast<size_t>(c.width));
        EXPECT_NE(top.find(c.title), std::string::npos) << c.width << ": " << top;
    }
}

TEST(MultilineWindow, NeverGrowsTallerThanThirteenRows) {
    LineTwoSite s({132, 50});
    TMultilineWindow* w = s.open(1);
    TEvent zoom = TEvent::command(evCommand, cmZoom, w);
    w->handleEvent(zoom);
    EXPECT_EQ(w->size, (TPoint{132, 13}));

    // Tiled over a 50-row screen, two windows would each get well over 13 rows, so the cap must
    // hold against the desktop's sizing as well as against zoom.
    s.open(2);
    s.program.deskTop()->tile(s.program.deskTop()->getExtent());
    s.program.deskTop()->forEach([](TView* v) {
        if (dynamic_cast<TMultilineWindow*>(v) != nullptr) {
            EXPECT_LE(v->size.y, 13);
        }
    });
}

// The keys a status item names: its own, or the letters it highlights ("~S N B~").
std::vector<uint16_t> keysNamed(const TStatusItem& item) {
    if (item.keyCode != 0) return {item.keyCode};
    std::vector<uint16_t> keys;
    // Takes what stands between the first two tildes: in "~S N B~" they are at 0 and 6, which
    // leaves "S N B" and the keys S, N and B. An item without a key code needs both tildes.
    const size_t open = item.text.find('~');
    const size_t close = item.text.find('~', open + 1);
    for (const char c : item.text.substr(open + 1, close - open - 1))
        if (c != ' ') keys.push_back(textKeyOf(static_cast<uint8_t>(c)));
    return keys;
}

TEST(MultilineWindow, EveryKeyItsStatusLineNamesIsTakenByTheViewShown) {
    struct Case {
        const char* view;
        bool caller;
        const uisupport::HelpPage& page;
        size_t keys;  // different keys named
    };
    const std::vector<Case> cases = {
        {"the mailer's side", false, mcMailViewPage(), 16},
        {"a caller", true, raNodeViewPage(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        LineTwoSite s;
        s.screenFile(!c.caller);
        s.caller(c.caller);
        TMultilineWindow* w = s.open(2);
        w->Refresh();
        ASSERT_EQ(showsRa(*w), c.caller);
        std::set<uint16_t> named;
        for (const TStatusItem& item : uisupport::statusDef(c.page).items) {
            if (item.command != 0) continue;  // the application's, not the view's
            for (const uint16_t key : keysNamed(item)) {
                named.insert(key);
                // Queued before the key is handled, because a box would run inside handleEvent()
                // and wait there for input.
                s.backend.pushKey(kbEsc);  // for a box the key may open
                TEvent event = TEvent::key(key);
                s.program.handleEvent(event);
                EXPECT_EQ(event.what, evNothing) << item.text << " " << std::hex << key;
            }
        }
        // A page that named no keys would run none of the checks above; the count rules that out.
        // A key named by two items counts once.
        EXPECT_EQ(named.size(), c.keys);
    }
}

TEST(MultilineWindow, AnswersTheQueryForItsLineOrForAnyLine) {
    LineTwoSite s;
    TMultilineWindow* one = s.open(1);
    TMultilineWindow* three = s.open(3);
    TDeskTop* desk = s.program.deskTop();
    EXPECT_EQ(message(desk, evFindLineWindow, 1, nullptr), one);
    EXPECT_EQ(message(desk, evFindLineWindow, 3, nullptr), three);
    EXPECT_EQ(message(desk, evFindLineWindow, 2, nullptr), nullptr);
    EXPECT_NE(message(desk, evFindLineWindow, 0, nullptr), nullptr);
}

}  // namespace
}  // namespace linewatch
