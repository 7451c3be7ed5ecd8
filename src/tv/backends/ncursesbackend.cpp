// Wide-character curses calls (cchar_t, setcchar) without relying on the
// build's _XOPEN_SOURCE.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif

#include "tv/backends/ncursesbackend.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/descriptor.h"
#include "platform/terminal.h"
#include "tv/backends/monochrome.h"
#include "tv/backends/ncurseskeys.h"
#include "tv/text/cp437.h"

#include <curses.h>
#include <term.h>

namespace tv {

namespace {

// Process-wide by nature: a signal handler and the exit hooks cannot reach an
// object, so the quit flag and "curses owns the terminal" live here and
// nowhere else.
volatile std::sig_atomic_t gQuitSignal = 0;
std::atomic<bool> gTerminalTaken{false};
std::atomic<int> gTtyFd{-1};
// A terminal without an alternate screen (vt100, the Linux console) goes on
// showing our last screen after the end, unless we clear it.
std::atomic<bool> gClearWhenLeaving{false};
std::terminate_handler gPreviousTerminate = nullptr;

// Button-event tracking: xterm reports motion while a button is held, which
// curses alone (mode 1000) does not ask for. Bracketed paste: pasted text comes
// marked, so it is never taken for typed keys.
constexpr char kModesOn[] = "\033[?1002h\033[?2004h";
constexpr char kModesOff[] = "\033[?2004l\033[?1002l";

constexpr int kQuitSignals[] = {SIGHUP, SIGTERM, SIGINT};

constexpr mmask_t kMouseMask = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED |
                               BUTTON3_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED |
                               REPORT_MOUSE_POSITION;

// PC colour number (blue = 1, red = 4 ...) to the ANSI one (red = 1, blue = 4 ...).
constexpr short kPcToAnsi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::runtime_error unknownTerminalType() {
    const char* type = std::getenv("TERM");
    return std::runtime_error(type && *type
                                  ? "unknown terminal type \"" + std::string(type) + "\" (TERM)"
                                  : std::string("no terminal type (TERM is not set)"));
}

bool validCap(const char* cap) {
    return cap != nullptr && cap != reinterpret_cast<char*>(-1);
}

void writeTty(const char* text) {
    const int fd = gTtyFd.load();
    if (fd >= 0) platform::writeAll(fd, text);
}

extern "C" int writeTtyByte(int c) {
    const char byte = static_cast<char>(c);
    const int fd = gTtyFd.load();
    return fd >= 0 && platform::writeAll(fd, std::string_view(&byte, 1)) ? c : EOF;
}

// Gives the terminal back: mouse reporting off, normal screen, cooked mode.
// False when curses did not have it.
bool giveBackTerminal() {
    if (!gTerminalTaken.exchange(false)) return false;
    writeTty(kModesOff);
    endwin();
    return true;
}

// For good, from every way out of the program; safe to call any number of times.
// tputs, because the clear capability may carry padding (vt100's $<50>).
void leaveTerminal() {
    if (!giveBackTerminal() || !gClearWhenLeaving) return;
    const char* clear = tigetstr("clear");
    if (validCap(clear)) tputs(clear, LINES, writeTtyByte);
}

extern "C" void restoreAtExit() {
    leaveTerminal();
}

[[noreturn]] void restoreOnTerminate() {
    leaveTerminal();
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

extern "C" void onQuitSignal(int) {
    gQuitSignal = 1;
}

void installExitHooks() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    std::atexit(restoreAtExit);
    gPreviousTerminate = std::set_terminate(restoreOnTerminate);
}

// On a Linux console curses loads the gpm mouse library, and unloads it again
// whenever no gpm server answers: what the library allocated for itself is lost
// at each unload. Held loaded for the whole run, it is loaded once.
void holdConsoleMouseLibrary() {
    static void* const library = ::dlopen("libgpm.so.2", RTLD_LAZY | RTLD_LOCAL);
    static_cast<void>(library);
}

int escDelayFromEnvironment() {
    if (const char* text = std::getenv("ESCDELAY")) {
        char* end = nullptr;
        const long ms = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && ms >= 0 && ms <= 10000) return static_cast<int>(ms);
    }
    return 25;
}

}  // namespace

struct TNcursesBackend::Terminal {
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* screen = nullptr;
    struct sigaction oldActions[std::size(kQuitSignals)] = {};
    bool handlersInstalled = false;

    ~Terminal() {
        if (handlersInstalled)
            for (size_t i = 0; i < std::size(kQuitSignals); ++i)
                sigaction(kQuitSignals[i], &oldActions[i], nullptr);
        if (screen) delscreen(screen);
        if (in) std::fclose(in);
        if (out) std::fclose(out);
    }
};

TNcursesBackend::TNcursesBackend() : term_(std::make_unique<Terminal>()) {
    if (gTerminalTaken.load()) throw std::runtime_error("the terminal is already in use");
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        std::setlocale(LC_ALL, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

    const int fd = ::open(platform::kTerminalPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(std::string("no terminal to run on: ") + platform::kTerminalPath +
                                 ": " + std::strerror(errno));
    const int inFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    term_->out = ::fdopen(fd, "w");
    if (!term_->out) ::close(fd);
    term_->in = inFd >= 0 ? ::fdopen(inFd, "r") : nullptr;
    if (!term_->in && inFd >= 0) ::close(inFd);
    if (!term_->out || !term_->in)
        throw std::runtime_error(std::string("cannot open the terminal: ") + std::strerror(errno));

    // The terminal type first: newterm leaks what it built for an unknown one.
    int typeError = 0;
    if (setupterm(nullptr, fd, &typeError) != OK) throw unknownTerminalType();
    // A terminal that cannot place the cursor (TERM=dumb) cannot show a screen.
    const bool addressable = validCap(tigetstr("cup"));
    del_curterm(cur_term);
    if (!addressable)
        throw std::runtime_error("terminal type \"" + std::string(std::getenv("TERM")) +
                                 "\" cannot place the cursor (TERM)");

    // Our handlers before newterm: curses then leaves these signals alone.
    // No SA_RESTART, so a wait for input returns and the loop sees the flag.
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (size_t i = 0; i < std::size(kQuitSignals); ++i)
        sigaction(kQuitSignals[i], &action, &term_->oldActions[i]);
    term_->handlersInstalled = true;

    holdConsoleMouseLibrary();
    term_->screen = newterm(nullptr, term_->out, term_->in);
    if (!term_->screen) throw unknownTerminalType();
    gClearWhenLeaving = !validCap(tigetstr("smcup"));
    gTtyFd = fd;
    gTerminalTaken = true;
    installExitHooks();

    try {
        raw();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        meta(stdscr, TRUE);
        escDelayMs_ = escDelayFromEnvironment();
        set_escdelay(escDelayMs_);

        if (has_colors() && start_color() == OK) {
            colors_ = COLORS >= 16 ? 16 : COLORS >= 8 ? 8 : 0;
            maxPairs_ = std::min(COLOR_PAIRS, 257);  // pairs 1..256 at most
        }

        TKeyDecoder::Options options;
        options.utf8 = utf8_;
        const char* kbs = tigetstr("kbs");
        options.ctrlHIsBackspace = validCap(kbs) && std::strcmp(kbs, "\b") == 0;
        keys_ = TKeyDecoder(options);
        // Modified editing keys the terminal description names (kLFT5 = Ctrl+Left ...):
        // curses gives them codes of their own at run time.
        for (const char* base :
             {"kUP", "kDN", "kLFT", "kRIT", "kHOM", "kEND", "kPRV", "kNXT", "kIC", "kDC"}) {
            for (char digit = '2'; digit <= '8'; ++digit) {
                const std::string name = std::string(base) + digit;
                const char* seq = tigetstr(name.c_str());
                if (!validCap(seq)) continue;
                const int code = key_defined(seq);
                if (code <= 0) continue;
                if (const auto press = terminfoKey(name)) extendedKeys_[code] = *press;
            }
        }

        mouseinterval(0);  // double clicks are ours: curses would swallow press and release
        readSize();
        curs_set(0);
        cursorShape_ = 0;
        wrefresh(stdscr);
        enableMouse();
    } catch (...) {
        leaveTerminal();
        throw;
    }
}

TNcursesBackend::~TNcursesBackend() {
    leaveTerminal();
    gTtyFd = -1;
    term_.reset();
}

void TNcursesBackend::enableMouse() {
    // Asking afresh makes curses send its own mouse mode now; ours must come after it.
    mousemask(0, nullptr);
    mousemask(kMouseMask, nullptr);
    wrefresh(stdscr);
    writeTty(kModesOn);
}

void TNcursesBackend::readSize() {
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    size_ = {std::max(cols, 0), std::max(rows, 0)};
}

short TNcursesBackend::pairFor(int fg, int bg) {
    short& slot = pairs_[static_cast<size_t>(fg << 4 | bg)];
    if (slot != 0) return slot;
    if (nextPair_ < maxPairs_) {
        auto curses = [](int pc) { return static_cast<short>(kPcToAnsi[pc & 7] + (pc & 8)); };
        if (init_pair(nextPair_, curses(fg), curses(bg)) == OK) {
            slot = nextPair_++;
            return slot;
        }
    }
    // Out of pairs: the nearest one with dark colours, else the terminal's default.
    if (fg > 7 || bg > 7) return pairFor(fg & 7, bg & 7);
    return 0;
}

const TNcursesBackend::Style& TNcursesBackend::styleOf(uint8_t attr) {
    Style& style = styles_[attr];
    if (style.known) return style;
    const int fg = attr & 0x0F;
    const int bg = attr >> 4;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (colors_ >= 16) {
        pair = pairFor(fg, bg);
    } else if (colors_ == 8) {
        // Bright foreground as bold; bright background and blink are lost.
        if (fg & 8) attrs |= A_BOLD;
        pair = pairFor(fg & 7, bg & 7);
    } else {
        const TMonoStyle mono = monoStyle(attr);
        if (mono.reverse) attrs |= A_REVERSE;
        if (mono.bold) attrs |= A_BOLD;
        if (mono.underline) attrs |= A_UNDERLINE;
    }
    style = {true, static_cast<unsigned>(attrs), pair};
    return style;
}

void TNcursesBackend::flush(const TScreenBuffer& screen) {
    if (suspended_) return;
    if (shown_.width() != size_.x || shown_.height() != size_.y) {
        shown_.resize(size_.x, size_.y);
        repaintAll_ = true;
    }
    if (repaintAll_) clearok(curscr, TRUE);
    bool changed = repaintAll_;
    for (int y = 0; y < size_.y; ++y) {
        for (int x = 0; x < size_.x; ++x) {
            const bool inside = x < screen.width() && y < screen.height();
            const TCell cell = inside ? screen.at(x, y) : TCell{};
            TCell& shown = shown_.at(x, y);
            if (!repaintAll_ && shown == cell) continue;
            shown = cell;
            changed = true;
            const Style& style = styleOf(cell.attr);
            wchar_t text[2] = {utf8_ ? static_cast<wchar_t>(cp437::toUnicode(cell.ch))
                                     : static_cast<wchar_t>(cp437::asciiFallback(cell.ch)),
                               L'\0'};
            cchar_t cc;
            setcchar(&cc, text, static_cast<attr_t>(style.attrs), style.pair, nullptr);
            mvwadd_wchnstr(stdscr, y, x, &cc, 1);
        }
    }
    repaintAll_ = false;
    if (!changed) return;  // an idle pass writes nothing at all
    showCursor();
    wrefresh(stdscr);
}

void TNcursesBackend::showCursor() {
    if (cursorShape_ > 0) wmove(stdscr, cursorWhere_.y, cursorWhere_.x);
}

void TNcursesBackend::setCursor(TPoint where, bool visible, bool insertMode) {
    if (suspended_) return;
    const bool onScreen = where.x >= 0 && where.y >= 0 && where.x < size_.x && where.y < size_.y;
    // Insert mode has the normal cursor, overwrite the block one.
    const int shape = visible && onScreen ? (insertMode ? 1 : 2) : 0;
    if (shape == cursorShape_ && (shape == 0 || where == cursorWhere_)) return;
    if (shape != cursorShape_) {
        if (curs_set(shape) == ERR && shape == 2) curs_set(1);
        cursorShape_ = shape;
    }
    cursorWhere_ = where;
    showCursor();
    wrefresh(stdscr);
}

void TNcursesBackend::handleMouse() {
    MEVENT me;
    if (getmouse(&me) != OK) return;
    const TPoint where{me.x, me.y};
    const uint32_t now = nowMs();
    using R = TMouseDecoder::Report;
    TEvent e;
    auto report = [&](R kind, uint8_t button) {
        if (mouse_.decode(kind, where, button, now, e)) pending_.push_back(e);
    };
    // The wheel's notches are presses of buttons 4 and 5, never released.
    if (me.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) {
        report(me.bstate & BUTTON4_PRESSED ? R::wheelUp : R::wheelDown, 0);
        return;
    }
    if (me.bstate & REPORT_MOUSE_POSITION) {
        // A drag report: the buttons curses names with it are only those held.
        report(R::move, 0);
        return;
    }
    if (me.bstate & BUTTON1_PRESSED) report(R::press, mbLeftButton);
    if (me.bstate & BUTTON3_PRESSED) report(R::press, mbRightButton);
    if (me.bstate & BUTTON1_RELEASED) report(R::release, mbLeftButton);
    if (me.bstate & BUTTON3_RELEASED) report(R::release, mbRightButton);
}

bool TNcursesBackend::waitEvent(TEvent& event, int timeoutMs) {
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
        return true;
    }
    if (suspended_ || hungUp_) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (keys_.next(event)) return true;
        if (gQuitSignal) return false;
        // curses has waited the ESC delay itself before it handed over an ESC.
        int wait = keys_.waitMs(escDelayMs_);
        if (!keys_.pending()) {
            // Rounded up: a wait cut short by truncation would spin on the last millisecond.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            wait = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        bool woken = false;
        const int c = readKey(wait, woken);
        if (c == ERR) {
            if (woken) return false;
            // curses reports end of input as it reports a timeout.
            if (platform::terminalHungUp(::fileno(term_->in))) {
                hungUp_ = true;
                return false;
            }
            if (keys_.pending()) {
                keys_.escTimeout();
                continue;
            }
            // Timed out, or a signal broke the wait.
            if (gQuitSignal || std::chrono::steady_clock::now() >= deadline) return false;
            continue;
        }
        if (c == KEY_RESIZE) {
            readSize();
            repaintAll_ = true;
            event = TEvent::command(evCommand, cmScreenResized);
            event.mouse.where = size_;  // as the in-memory backend reports it
            return true;
        }
        if (c == KEY_MOUSE) {
            handleMouse();
            if (!pending_.empty()) {
                event = pending_.front();
                pending_.pop_front();
                return true;
            }
            continue;
        }
        feedKey(c);
    }
}

int TNcursesBackend::readKey(int waitMs, bool& woken) {
    if (wakeFd_ < 0 || waitMs == 0 || keys_.pending()) {
        wtimeout(stdscr, waitMs);
        return wgetch(stdscr);
    }
    // What curses holds already comes first; then both descriptors are waited on.
    wtimeout(stdscr, 0);
    const int c = wgetch(stdscr);
    if (c != ERR) return c;
    pollfd fds[2] = {{::fileno(term_->in), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (::poll(fds, 2, waitMs) <= 0) return ERR;  // timed out, or a signal (resize, quit)
    if (fds[0].revents == 0) {
        woken = true;
        return ERR;
    }
    return wgetch(stdscr);
}

void TNcursesBackend::feedKey(int c) {
    if (c >= 0 && c <= 0xFF) {
        keys_.feed(static_cast<uint8_t>(c));
        return;
    }
    if (const auto it = extendedKeys_.find(c); it != extendedKeys_.end()) {
        keys_.feed(it->second);
    } else if (const auto press = cursesKeyPress(c)) {
        keys_.feed(*press);
    }
}

uint32_t TNcursesBackend::nowMs() const {
    return static_cast<uint32_t>(platform::msCount());
}

bool TNcursesBackend::quitRequested() const {
    return gQuitSignal != 0 || hungUp_;
}

void TNcursesBackend::suspend() {
    if (suspended_) return;
    giveBackTerminal();
    suspended_ = true;
}

void TNcursesBackend::resume() {
    if (!suspended_) return;
    suspended_ = false;
    // The terminal may have gone while a child program had it.
    if (platform::terminalHungUp(::fileno(term_->in))) hungUp_ = true;
    reset_prog_mode();
    gTerminalTaken = true;
    clearok(curscr, TRUE);
    wrefresh(stdscr);
    enableMouse();
    readSize();
    repaintAll_ = true;
    cursorShape_ = -1;  // shown again at the next setCursor
}

}  // namespace tv
