// Every write to the mailer's and the BBS's live files, failing at each step: the
// files they read keep their old content whole (or get the new one whole), and the
// same write works once the fault is gone.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fakenode_site.h"
#include "linewatch/fakenode.h"
#include "linewatch/fakescreen.h"
#include "linewatch/mcmailint.h"
#include "linewatch/mcmailsemaphores.h"
#include "linewatch/useron.h"
#include "platform/faultinjection.h"
#include "platform/filesystem.h"

namespace linewatch {
namespace {

using platform::FileOp;
using Snapshot = std::map<std::string, std::string>;

// A site whose files already hold the content a failed write must keep: an old
// screen image, an old activity, an online message waiting, a semaphore with bytes.
struct LiveSite : FakeNodeTestSite {
    LiveSite() {
        dir.write("scr/MCMAIL3.SCR", std::string(kScreenFileSize, 'o'));
        dir.write("sem/USERDOES.3", "Old activity\r\n");
        dir.write("sem/NODE4.RA", "\r\nWaiting message\r\n");
        dir.write("sem/MCMSCAN.3", "leftover");
    }
    LineSite live() const {
        LineSite s = site(3);
        s.semaDir = dir / "sem/";
        return s;
    }
    // Relative name -> content, of every file, so that two sites compare.
    Snapshot files() const {
        Snapshot out;
        for (const auto& [path, content] : snapshot())
            out[path.substr(dir.path().size())] = content;
        return out;
    }
};

struct Case {
    const char* what;
    const char* file;  // relative to the site; the fault's path ends with it
    std::vector<FileOp> faults;
    std::function<void(const LineSite&)> write;
};

const std::vector<FileOp> kOpenAndPartWay = {FileOp::openFile, FileOp::writeFile};
const std::vector<FileOp> kEveryReplaceStep = {FileOp::createTemporary, FileOp::writeFile,
                                               FileOp::syncFile, FileOp::replaceTarget};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"interface record", "mcmail/MCMAIL.INT", kOpenAndPartWay,
         [](const LineSite& s) { WriteMcMailInt("Viewing logfiles", true, 3, s.mcmailDir, {}); }},
        {"interface record beyond the end", "mcmail/MCMAIL.INT", kOpenAndPartWay,
         [](const LineSite& s) { WriteMcMailInt("Far line", false, 7, s.mcmailDir, {}); }},
        {"caller record", "ra/USERON.BBS", kOpenAndPartWay,
         [](const LineSite& s) {
             writeUserOnRecord(s.raDir, 2, fakeNodeUserOn(2).encode(), s.drives);
         }},
        {"caller record beyond the end", "ra/USERON.BBS", kOpenAndPartWay,
         [](const LineSite& s) {
             writeUserOnRecord(s.raDir, 5, fakeNodeUserOn(5).encode(), s.drives);
         }},
        {"busy flag at logon",
         "sem/RABUSY.3",
         {FileOp::openFile},
         [](const LineSite& s) { FakeNode(s).FakeLogOn(); }},
        {"caller record at logon", "ra/USERON.BBS", kOpenAndPartWay,
         [](const LineSite& s) { FakeNode(s).FakeLogOn(); }},
        {"activity at logon", "sem/USERDOES.3", kEveryReplaceStep,
         [](const LineSite& s) { FakeNode(s).FakeLogOn(); }},
        {"online message to another line", "sem/NODE4.RA", kOpenAndPartWay,
         [](const LineSite& s) { appendOnlineMessage(s.raSemDir, 4, 3, "Hello there", {}); }},
        {"exit signal",
         "sem/RAXIT4.0",
         {FileOp::openFile},
         [](const LineSite& s) { SendRaExit(s.raSemDir, 4, {}); }},
        {"semaphore",
         "sem/MCMSCAN.3",
         {FileOp::openFile},
         [](const LineSite& s) { TouchSemaphore(s, "MCMSCAN.3"); }},
        {"hold semaphore",
         "sem/MCMHOLD.3",
         {FileOp::openFile},
         [](const LineSite& s) { ToggleHold(s, 3); }},
        {"screen file", "scr/MCMAIL3.SCR", kEveryReplaceStep,
         [](const LineSite& s) { writeFakeNodeScreen(s.mcmailScrDir, s.fakeNode, {}); }},
    };
    return all;
}

const char* opName(FileOp op) {
    switch (op) {
        case FileOp::openFile:
            return "at open";
        case FileOp::writeFile:
            return "part-way";
        case FileOp::syncFile:
            return "at sync";
        case FileOp::createTemporary:
            return "no temporary";
        case FileOp::replaceTarget:
            return "at rename";
        default:
            return "other";
    }
}

TEST(LiveFileFaults, AFailedWriteLeavesTheOldContentWholeAndTheNextOneWorks) {
    for (const Case& c : cases()) {
        // What the write does when nothing fails.
        LiveSite clean;
        const Snapshot before = clean.files();
        c.write(clean.live());
        const Snapshot written = clean.files();
        ASSERT_TRUE(written.count(c.file)) << c.what;
        ASSERT_NE(written, before) << c.what;

        for (const FileOp op : c.faults) {
            SCOPED_TRACE(std::string(c.what) + ", " + opName(op));
            LiveSite s;
            {
                // Also the temporary file beside it, named after it.
                const std::string name = platform::fileNameOf(c.file);
                platform::ScopedFault fault(
                    op, [&](std::string_view p) { return p.find(name) != p.npos; }, ENOSPC);
                c.write(s.live());
                EXPECT_GE(fault.hits(), 1);
            }
            // Everything else as written; the file itself as it was, no stray temporary.
            Snapshot expected = written;
            if (before.count(c.file))
                expected[c.file] = before.at(c.file);
            else
                expected.erase(c.file);
            EXPECT_EQ(s.files(), expected);

            c.write(s.live());
            EXPECT_EQ(s.files(), written);
        }
    }
}

}  // namespace
}  // namespace linewatch
