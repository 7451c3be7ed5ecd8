/*
 * Checks hang-up detection on a real pseudo-terminal, whose master side plays the emulator and can
 * be closed ahead of the slave.
 */
#include "platform/terminal.h"
#include "platform/descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// A pseudo-terminal pair, as a terminal emulator holds it.
struct Pty {
    int master = -1;
    int slave = -1;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // On any failure slave stays -1, which the tests catch with ASSERT_GE before they use it.
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        if (const char* name = ::ptsname(master)) slave = ::open(name, O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    void closeMaster() {
        ::close(master);
        // Keeps the destructor from closing the same number again, which may by then belong to
        // another file.
        master = -1;
    }
};

TEST(Terminal, HangsUpWhenTheEmulatorClosesItsSide) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    EXPECT_FALSE(platform::terminalHungUp(pty.slave));
    // Input waiting is no hang-up.
    ASSERT_TRUE(platform::writeAll(pty.master, "x"));
    EXPECT_FALSE(platform::terminalHungUp(pty.slave));
    pty.closeMaster();
    EXPECT_TRUE(platform::terminalHungUp(pty.slave));
}

TEST(Terminal, AClosedDescriptorIsNoTerminal) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    ::close(pty.slave);
    EXPECT_TRUE(platform::terminalHungUp(pty.slave));
    // Already closed above, so the destructor must skip it.
    pty.slave = -1;
}

}  // namespace
