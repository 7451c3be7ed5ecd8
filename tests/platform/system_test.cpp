/*
 * Runs commands through the processor named by COMSPEC and checks the fallbacks, the quoting and a
 * few queries about the process and the machine. The fixture puts a script in the processor's
 * place that leaves its arguments in a file, so a test can read back what was passed. The other
 * tests run a real shell and look at statuses or at the file it wrote. EnvGuard objects change the
 * environment the calls read, so their scopes decide which value a call sees.
 */
#include "platform/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <optional>

#include "platform/filesystem.h"
#include "support/env_guard.h"
#include "support/temp_dir.h"

namespace {

// Points COMSPEC at a script that records its arguments, one per line, and
// exits with 7.
class CommandProcessorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        script =
            dir.write("record.sh",
                      "#!/bin/sh\n"
                      "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                          (dir / "argv.txt") + "\"\nexit 7\n");
        ::chmod(script.c_str(), 0755);
        // The guard is built late because its value, the script's path, is known only after the
        // file is written.
        comspec.emplace("COMSPEC", script);
    }

    TempDir dir;
    std::string script;
    // Declared after dir, so it is destroyed first: COMSPEC has its old value back before the
    // script is removed.
    std::optional<EnvGuard> comspec;
};

TEST_F(CommandProcessorTest, PassesTheCommandAsOneArgumentAfterDashC) {
    const std::string command = "echo a; echo \"b\" > x | y && $HOME 'q' `z` *";
    EXPECT_EQ(platform::commandProcessor(), script);
    EXPECT_EQ(platform::runCommandProcessor(command), 7);
    // The script prints the argument count first, so "2", "-c" and the command on one line prove
    // that no quote or variable was touched on the way.
    EXPECT_EQ(TempDir::read(dir / "argv.txt"), "2\n-c\n" + command + "\n");
}

TEST_F(CommandProcessorTest, RunsTheProcessorAloneForAnEmptyCommand) {
    EXPECT_EQ(platform::runCommandProcessor(""), 7);
    // No "-c" either: the count is 0 and the script's loop prints nothing.
    EXPECT_EQ(TempDir::read(dir / "argv.txt"), "0\n");
}

TEST(CommandProcessor, ReturnsTheExitStatus) {
    std::optional<EnvGuard> comspec(std::in_place, "COMSPEC", "/bin/sh");
    struct Case {
        const char* command;
        int status;
    };
    // A command ended by a signal reports 128 plus the signal number, so SIGTERM gives 143.
    const Case cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"false", 1}, {"kill -TERM $$", 128 + 15}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::runCommandProcessor(c.command), c.status) << c.command;
    // emplace destroys the old guard before it makes the new one, so the new one saves the
    // original value and not "/bin/sh".
    comspec.emplace("COMSPEC", "/nonexistent/processor");
    EXPECT_EQ(platform::runCommandProcessor("exit 0"), -1);
}

TEST(CommandProcessor, RestoresSignalHandlingAfterwards) {
    const EnvGuard comspec("COMSPEC", "/bin/sh");
    // The child runs with the default disposition even though the parent ignores
    // SIGINT while it waits.
    EXPECT_EQ(platform::runCommandProcessor("kill -INT $$"), 128 + SIGINT);
    // A null new action makes sigaction only report the current one.
    struct sigaction current {};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    ASSERT_EQ(::sigaction(SIGQUIT, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(CommandProcessor, FallsBackToShellThenBinSh) {
    const EnvGuard comspec("COMSPEC", std::nullopt);
    std::optional<EnvGuard> shell(std::in_place, "SHELL", "/bin/bash");
    EXPECT_EQ(platform::commandProcessor(), "/bin/bash");
    shell.emplace("SHELL", std::nullopt);
    EXPECT_EQ(platform::commandProcessor(), "/bin/sh");
}

TEST(ShellQuote, QuotesForThePosixShell) {
    EXPECT_EQ(platform::shellQuote("plain"), "'plain'");
    EXPECT_EQ(platform::shellQuote(""), "''");
    // A single quote cannot stand inside single quotes: the quoted part is closed, an escaped
    // quote added and a new part opened.
    EXPECT_EQ(platform::shellQuote("it's $HOME"), "'it'\\''s $HOME'");
    const EnvGuard comspec("COMSPEC", "/bin/sh");
    TempDir dir;
    const std::string name = dir / "we'ird $name;.txt";
    EXPECT_EQ(platform::runCommandProcessor("echo ok > " + platform::shellQuote(name)), 0);
    EXPECT_EQ(TempDir::read(name), "ok\n");
}

TEST(System, EnvironmentProgramAndMemory) {
    {
        const EnvGuard value("LOGLENS_TEST_VALUE", "x y");
        EXPECT_EQ(platform::getEnv("LOGLENS_TEST_VALUE"), "x y");
    }
    // The guard's scope has ended, so the variable is unset again, provided it was not set before
    // the test.
    EXPECT_FALSE(platform::getEnv("LOGLENS_TEST_VALUE"));

    const std::string dir = platform::programDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(platform::exists(dir + "platform_test"));

    const uint64_t memory = platform::availableMemory();
    EXPECT_GT(memory, 0u);
    EXPECT_EQ(memory % 1024, 0u);  // kB figure in bytes
    EXPECT_EQ(platform::systemName(), "Linux");
}

}  // namespace
