// The monitor often runs as root while the mailer, the BBS and the tossers, as other
// users, write the directories it works in. Whatever name it opens there may have
// been planted as a symbolic link: to a file of root's outside the site, as a link
// that dangles to a name outside, or as a link to a directory outside. Run as root in
// CI, a link planted by the test stands for one planted by another user. Every case
// plants its name each way; afterwards everything outside the site is as it was,
// nothing new exists there, and nothing of root's file shows or lands in the site.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/nodestatussync.h"
#include "linewatch/fakenode.h"
#include "linewatch/fakescreen.h"
#include "linewatch/mcmailint.h"
#include "linewatch/mcmailsemaphores.h"
#include "linewatch/mcmailstate.h"
#include "linewatch/ralinestate.h"
#include "outbound/busyflags.h"
#include "outbound/entrymove.h"
#include "outbound/outbounddir.h"
#include "outbound/pollfile.h"
#include "platform/faultinjection.h"
#include "platform/filesystem.h"
#include "support/mcmailint_record.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using linewatch::LineSite;
using outbound::NodeAddress;

// Root's file: readable as a caller record, a screen, an interface record or text,
// and every reading of it shows the word.
const std::string kSecret = [] {
    // The line is 16 bytes long and repeats 200 times, 3200 bytes in all. Any 21 bytes in a row
    // hold the whole word, so even a 40-byte record cut from anywhere inside shows it.
    std::string s;
    for (int i = 0; i < 200; ++i)
        s += "SECRET of root\r\n";
    return s;
}();

// The three kinds catch different slips: reading or changing an existing file, creating one
// through the link, and entering a directory.
enum class Plant { toFile, dangling, toDirectory };

const char* plantName(Plant p) {
    switch (p) {
        case Plant::toFile:
            return "a link to root's file";
        case Plant::dangling:
            return "a dangling link";
        case Plant::toDirectory:
            return "a link to a directory";
    }
    return "";
}

// A site for the lines and the outbound, beside a secret file and a directory outside it
// that planted links point at.
struct CanarySite {
    // Declared before the list, so the list is destroyed first and the directory is still there at
    // that time.
    TempDir dir;
    std::unique_ptr<outbound::TOutboundDir> list;  // what a case listed before the plant

    CanarySite() {
        dir.write("mcmail/MCMAIL.INT", mcMailIntRecord("one") + mcMailIntRecord("two") +
                                           mcMailIntRecord("three") + mcMailIntRecord("four"));
        dir.write("ra/USERON.BBS", std::string(3 * 214, 'a'));
        for (const char* d : {"scr", "sem", "rasem", "out", "shared"})
            fs::create_directories(dir / d);
        // The canary is the target of the toFile links. Its mode is set to 0600 so that a changed
        // mode, too, would show in outside().
        dir.write("outside/canary", kSecret);
        ::chmod((dir / "outside/canary").c_str(), 0600);
        fs::create_directories(dir / "outside/dir");
    }

    LineSite line() const {
        LineSite s;
        s.fakeNode = 4;
        s.mcmailDir = dir / "mcmail/";
        s.mcmailScrDir = dir / "scr/";
        s.semaDir = dir / "sem/";
        s.raDir = dir / "ra/";
        s.raSemDir = dir / "rasem/";
        return s;
    }
    // The main zone is 2, so addresses in zone 2 belong in out itself and those in zone 3 in
    // out.003.
    outbound::OutboundSite outbound() const { return {dir / "out", 2}; }
    std::string out() const { return dir / "out/"; }

    // Whatever prepare left under the name is removed first; remove_all deletes a link itself and
    // does not follow it. The parent directory is made if needed, so a case may plant a name in a
    // directory that does not exist yet.
    void plant(const std::string& name, Plant kind) const {
        const std::string path = dir / name;
        fs::remove_all(path);
        fs::create_directories(fs::path(path).parent_path());
        // Nothing creates outside/made-by-us beforehand. If an operation writes through the
        // dangling link, that file appears and the comparison of outside() before and after fails.
        const std::string target = kind == Plant::toFile     ? dir / "outside/canary"
                                   : kind == Plant::dangling ? dir / "outside/made-by-us"
                                                             : dir / "outside/dir";
        fs::create_symlink(target, path);
    }

    // Every entry outside the site with what matters of it.
    std::map<std::string, std::string> outside() const {
        // Keyed by path, so two such maps differ when an entry is added, removed, rewritten, or
        // given another mode or owner. Times are left out, and reading a file does not count as a
        // change.
        std::map<std::string, std::string> entries;
        for (const auto& e : fs::recursive_directory_iterator(dir / "outside")) {
            struct stat st {};
            ::lstat(e.path().c_str(), &st);
            // The values come from lstat, so a link is described as itself and not as the file it
            // points to.
            std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " " +
                               std::to_string(st.st_gid);
            if (S_ISREG(st.st_mode)) what += " " + TempDir::read(e.path());
            entries[e.path().string()] = what;
        }
        return entries;
    }

    // A regular file of the site that holds root's secret.
    std::string fileWithSecret() const {
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            const std::string path = e.path().string();
            // The tree outside is skipped because the secret belongs there. The link test is
            // needed as well, since is_regular_file follows links and a planted link to the canary
            // would otherwise count as a copy.
            if (path.rfind(dir / "outside", 0) == 0 || !e.is_regular_file() || e.is_symlink())
                continue;
            if (TempDir::read(path).find("SECRET") != std::string::npos) return path;
        }
        return {};
    }
};

// One operation and the name it will meet. The test runs prepare, plants the link and then calls
// act; act returns what the sysop would get to see, or an empty string if the operation shows
// nothing.
struct Case {
    const char* what;
    std::string planted;                          // below the site
    std::function<void(CanarySite&)> prepare;     // before the plant; may be empty
    std::function<std::string(CanarySite&)> act;  // what it shows, if anything
};

// The default address is zone 2, net 1, node 2, point 0, which matches the file names beginning
// 00010002: net and node as four hex digits each.
std::unique_ptr<outbound::TOutboundEntry> entry(const CanarySite& s, const std::string& name,
                                                const NodeAddress& a = {2, 1, 2, 0}) {
    return outbound::TOutboundEntry::make(a, s.out(), name);
}

// Planning and carrying out are separate steps, both made after the link is planted. The message
// is returned because a refusal may name a path, and that path must not lead outside.
std::string flavourChange(const CanarySite& s, const std::string& name, int flavour) {
    auto e = entry(s, name);
    const outbound::EntryMove move = outbound::planFlavourChange(s.outbound(), *e, flavour, "");
    return outbound::performMove(move, *e, true).message;
}

// As flavourChange, but the target name comes from another address, so the file may have to move
// into a point or zone directory.
std::string readdress(const CanarySite& s, const std::string& name, const NodeAddress& to) {
    auto e = entry(s, name);
    const outbound::EntryMove move = outbound::planReaddress(s.outbound(), *e, to, "");
    return outbound::performMove(move, *e, true).message;
}

// The cases rely on these values: flavour 1 turns 00010002.FLO into .CLO, and flavour 3 turns
// 00010002.CUT into .OUT. The planted target names have to agree with them.
constexpr int kCrash = 1;
constexpr int kNormal = 3;

const std::vector<Case>& cases() {
    using namespace linewatch;
    // Built at the first call and kept for the whole run, so the reference returned stays valid.
    static const std::vector<Case> all = {
        // The line windows' keys and the fake node.
        {"a line's semaphore",
         "sem/MCMSCAN.3",
         {},
         [](CanarySite& s) {
             TouchSemaphore(s.line(), "MCMSCAN.3");
             return std::string();
         }},
        {"a mailer key",
         "sem/MCMKEY3.105",
         {},
         [](CanarySite& s) {
             // The extension is the key's character code in decimal: 'i' is 105, hence the planted
             // name MCMKEY3.105.
             TouchSemaphore(s.line(), mcMailKeyName(3, 'i'));
             return std::string();
         }},
        {"the hold semaphore",
         "sem/MCMHOLD.3",
         {},
         [](CanarySite& s) {
             // The toggle finds a name already in place. Whether it takes the link for a set
             // semaphore or for none, the link's target must stay as it is.
             ToggleHold(s.line(), 3);
             return std::string();
         }},
        {"the BBS's exit signal",
         "rasem/RAXIT2.0",
         {},
         [](CanarySite& s) {
             SendRaExit(s.line().raSemDir, 2, nullptr);
             return std::string();
         }},
        {"an online message to a line",
         "rasem/NODE2.RA",
         {},
         [](CanarySite& s) {
             // Appending opens a file that may exist already, so a followed link would add the
             // message to the end of root's file.
             appendOnlineMessage(s.line().raSemDir, 2, 4, "hello", nullptr);
             return std::string();
         }},
        {"the fake node's busy flag",
         "rasem/RABUSY.4",
         {},
         [](CanarySite& s) {
             FakeNode fake(s.line());
             // Logging on creates the flag and logging off removes it, so both steps meet the
             // planted name.
             fake.FakeLogOn();
             fake.FakeLogOff();
             return std::string();
         }},
        {"the fake node's activity",
         "rasem/USERDOES.4",
         {},
         [](CanarySite& s) {
             FakeNode fake(s.line());
             // The activity file belongs to a node that is logged on, so the log-on has to come
             // before the text is set.
             fake.FakeLogOn();
             fake.SetActivity("Viewing logfiles");
             return std::string();
         }},
        {"the caller records", "ra/USERON.BBS",
         [](CanarySite& s) { s.dir.write("rasem/RABUSY.2", ""); },
         [](CanarySite& s) {
             FakeNode fake(s.line());
             fake.FakeLogOn();
             fake.FakeLogOff();
             return loadRaLineState(s.line(), 2).userOn.value_or(UserOnRecord{}).name;
         }},
        {"the interface records",
         "mcmail/MCMAIL.INT",
         {},
         [](CanarySite& s) {
             FakeNode fake(s.line());
             fake.SetActivity("Outboundmanager");
             fake.FakeLogOn();
             return ReadMcMailInt(1, s.line().mcmailDir, nullptr);
         }},
        {"the fake node's screen",
         "scr/MCMAIL4.SCR",
         {},
         [](CanarySite& s) {
             writeFakeNodeScreen(s.line().mcmailScrDir, 4, nullptr);
             return std::string();
         }},
        {"an online message to the fake node",
         "rasem/NODE4.RA",
         {},
         [](CanarySite& s) {
             FakeNode fake(s.line());
             // This one reads: if the link were followed, root's text would come back as a message
             // to the fake node.
             const auto message = fake.takeOnlineMessage();
             return message ? message->text : std::string();
         }},
        {"a caller's activity", "rasem/USERDOES.2",
         [](CanarySite& s) { s.dir.write("rasem/RABUSY.2", ""); },
         [](CanarySite& s) { return loadRaLineState(s.line(), 2).userDoes; }},
        {"a mailer's screen",
         "scr/MCMAIL2.SCR",
         {},
         [](CanarySite& s) {
             McMailLineState state;
             state.load(s.line(), 2, 0);
             // Both the image and the text are returned, so the word is found whichever of the two
             // took it up.
             return std::string(state.image().begin(), state.image().end()) + state.text();
         }},
        // The node status copy at start-up.
        {"the common node status file", "mcmail/MCMAIL.NOD",
         [](CanarySite& s) { s.dir.write("mcmail/MCMAIL1.NOD", "line one's nodes"); },
         [](CanarySite& s) {
             config::SyncNodeStatusFile(s.line().mcmailDir, {});
             return std::string();
         }},
        {"the newest line's node status file", "mcmail/MCMAIL1.NOD",
         [](CanarySite& s) { s.dir.write("mcmail/MCMAIL.NOD", "old nodes"); },
         [](CanarySite& s) {
             // Here the link is the source. A followed link would put the secret into MCMAIL.NOD,
             // a regular file of the site, where fileWithSecret looks for it.
             config::SyncNodeStatusFile(s.line().mcmailDir, {});
             return std::string();
         }},
        // The outbound.
        {"a flow file given another flavour",
         "out/00010002.FLO",
         {},
         [](CanarySite& s) { return flavourChange(s, "00010002.FLO", kCrash); }},
        {"the flow file merged into", "out/00010002.CLO",
         [](CanarySite& s) { s.dir.write("out/00010002.FLO", "/tmp/a.pkt\r\n"); },
         [](CanarySite& s) { return flavourChange(s, "00010002.FLO", kCrash); }},
        {"the packet a packet moves to", "out/00010002.OUT",
         [](CanarySite& s) { s.dir.write("out/00010002.CUT", std::string(60, '\0')); },
         [](CanarySite& s) { return flavourChange(s, "00010002.CUT", kNormal); }},
        {"the flow file a marker gives way to", "out/00010002.CLO",
         [](CanarySite& s) { s.dir.write("out/00010002.BSY", ""); },
         [](CanarySite& s) { return flavourChange(s, "00010002.BSY", kCrash); }},
        {"a point directory moved into", "out/00010002.PNT",
         [](CanarySite& s) { s.dir.write("out/00010003.FLO", "/tmp/a.pkt\r\n"); },
         [](CanarySite& s) {
             // Point 5 of node 1/2 is kept in the directory 00010002.PNT, the planted name, so the
             // file would land outside if the link were entered.
             return readdress(s, "00010003.FLO", {2, 1, 2, 5});
         }},
        {"a zone directory moved into", "out.003",
         [](CanarySite& s) { s.dir.write("out/00010003.FLO", "/tmp/a.pkt\r\n"); },
         [](CanarySite& s) {
             // Zone 3 is not the main zone, so the target lies in out.003, three hex digits, which
             // is the planted name.
             return readdress(s, "00010003.FLO", {3, 1, 2, 0});
         }},
        {"a poll",
         "out/00010002.CLO",
         {},
         [](CanarySite& s) {
             outbound::makePollFile(s.outbound(), {2, 1, 2, 0}, "CLO");
             return std::string();
         }},
        {"a poll into a point directory",
         "out/00010002.PNT",
         {},
         [](CanarySite& s) {
             outbound::makePollFile(s.outbound(), {2, 1, 2, 7}, "CLO");
             return std::string();
         }},
        {"a busy flag",
         "out/00010002.bsy",
         {},
         [](CanarySite& s) {
             outbound::BusyFlags flags(s.outbound());
             return flags.take({{{2, 1, 2, 0}, s.out()}}).message;
         }},
        {"a listed file deleted after a swap", "out/00010002.CUT",
         [](CanarySite& s) {
             s.dir.write("out/00010002.CUT", "mail");
             // The directory is listed before the link is planted and the list is kept in the
             // site, so the deletion works from entries that describe a file no longer there.
             s.list = outbound::TOutboundDir::Open(s.outbound(), s.out(), {});
             for (outbound::TOutboundEntry& e : *s.list) {
                 outbound::ComputeSize(e, {}, false);
                 // The navigation rows stay unmarked, so the deletion is asked for the listed
                 // files and not for the rows that lead to other directories.
                 e.Marked = !e.isNavigation();
             }
         },
         [](CanarySite& s) {
             outbound::deleteMarkedEntries(*s.list);
             return std::string();
         }},
        {"a zone listed",
         "out/00010002.PNT",
         {},
         [](CanarySite& s) {
             std::string shown;
             const auto list = outbound::TOutboundDir::Open(s.outbound(), s.out(), {});
             for (outbound::TOutboundEntry& e : *list) {
                 outbound::ComputeSize(e, {}, false);
                 // Each row's path is collected, so a listing that went through the link would
                 // show by a path outside.
                 shown += e.EntryPath() + "\n";
             }
             return shown;
         }},
    };
    return all;
}

TEST(PlantedLinks, NoOperationIsLedOutOfTheSite) {
    for (const Case& c : cases()) {
        for (const Plant kind : {Plant::toFile, Plant::dangling, Plant::toDirectory}) {
            SCOPED_TRACE(std::string(c.what) + ", " + plantName(kind));
            // A fresh site for each run, so nothing an earlier operation wrote can hide or cause a
            // difference.
            CanarySite s;
            // A file of root's in the directory the zone listing would enter.
            s.dir.write("outside/dir/00000001.CUT", kSecret);
            if (c.prepare) c.prepare(s);
            // Taken after the extra file and prepare, whose writes are no finding, and before the
            // operation. Planting itself changes nothing outside.
            const auto before = s.outside();
            s.plant(c.planted, kind);
            const std::string shown = c.act(s);
            EXPECT_EQ(s.outside(), before);
            EXPECT_EQ(shown.find("SECRET"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("outside/"), std::string::npos) << shown;
            EXPECT_EQ(s.fileWithSecret(), "");
        }
    }
}

// A name swapped for a link between two steps of a move or a replacement: each
// step asks the fault hook first, which swaps the file (or the temporary file
// beside it) at that moment and lets the step go on.
TEST(PlantedLinks, ASwapBetweenTwoStepsLeadsNowhere) {
    using platform::FileOp;
    // The moments at which the file is swapped. Not each operation goes through each step; where
    // the hook is not called for a step, the operation runs undisturbed and must pass the same
    // checks.
    const std::vector<FileOp> steps = {
        FileOp::openFile, FileOp::renameFile,    FileOp::createTemporary, FileOp::writeFile,
        FileOp::syncFile, FileOp::replaceTarget, FileOp::removeFile};
    struct Swap {
        const char* what;
        std::string name;  // the file swapped, below the site
        std::function<void(CanarySite&)> prepare;
        std::function<void(CanarySite&)> act;
    };
    const std::vector<Swap> swaps = {
        {"the source of a move", "out/00010002.FLO",
         [](CanarySite& s) { s.dir.write("out/00010002.FLO", "/tmp/a.pkt\r\n"); },
         [](CanarySite& s) { flavourChange(s, "00010002.FLO", kCrash); }},
        {"the target of a merge", "out/00010002.CLO",
         [](CanarySite& s) {
             // Both flow files exist, so giving the .FLO flavour 1 has to merge it into the .CLO
             // instead of just renaming it.
             s.dir.write("out/00010002.FLO", "/tmp/a.pkt\r\n");
             s.dir.write("out/00010002.CLO", "/tmp/b.pkt\r\n");
         },
         [](CanarySite& s) { flavourChange(s, "00010002.FLO", kCrash); }},
        {"the fake node's activity",
         "rasem/USERDOES.4",
         {},
         [](CanarySite& s) {
             linewatch::FakeNode fake(s.line());
             fake.FakeLogOn();
             fake.SetActivity("Viewing logfiles");
         }},
        {"the node status copy", "mcmail/MCMAIL.NOD",
         [](CanarySite& s) {
             s.dir.write("mcmail/MCMAIL.NOD", "old nodes");
             s.dir.write("mcmail/MCMAIL1.NOD", "line one's nodes");
             const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
             fs::last_write_time(s.dir / "mcmail/MCMAIL.NOD", past);
         },
         [](CanarySite& s) { config::SyncNodeStatusFile(s.line().mcmailDir, {}); }},
    };
    for (const Swap& w : swaps) {
        for (const FileOp step : steps) {
            // Four swaps at seven steps, each for the file itself and for its temporary file: 56
            // runs in all.
            for (const bool temporary : {false, true}) {
                SCOPED_TRACE(std::string(w.what) + ", step " + std::to_string(int(step)) +
                             (temporary ? ", its temporary file" : ""));
                CanarySite s;
                if (w.prepare) w.prepare(s);
                const auto before = s.outside();
                const std::string name = fs::path(w.name).filename().string();
                const std::string dir = fs::path(s.dir / w.name).parent_path().string() + "/";
                bool swapped = false;
                platform::ScopedFault fault(
                    step,
                    [&](std::string_view path) {
                        // The hook swaps once per run and passes over steps on other files. A
                        // temporary file's path contains the name too, so steps on it are also
                        // caught.
                        if (swapped || path.find(name) == std::string_view::npos) return false;
                        for (const auto& e : fs::directory_iterator(dir)) {
                            const std::string found = e.path().filename().string();
                            // The temporary file beside MCMAIL.NOD is expected as .MCMAIL.NOD.
                            // with something after it. If there is none at this step, nothing is
                            // swapped and a later call of the same step tries again.
                            const bool hidden = found.rfind("." + name + ".", 0) == 0;
                            if ((temporary ? hidden : found == name) && !e.is_symlink()) {
                                fs::remove(e.path());
                                fs::create_symlink(s.dir / "outside/canary", e.path());
                                swapped = true;
                            }
                        }
                        // False means no fault: the step goes on and meets the link that has just
                        // taken the file's place.
                        return false;
                    },
                    0);
                w.act(s);
                EXPECT_EQ(s.outside(), before);
                EXPECT_EQ(s.fileWithSecret(), "");
            }
        }
    }
}

// F2 saves to the name the sysop typed, a link included, but in a directory other
// users may write only a link of the sysop's or of its target's owner.
TEST(PlantedLinks, SavingFollowsOnlyALinkItsTargetsOwnerMade) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    for (const Plant kind : {Plant::toFile, Plant::dangling}) {
        SCOPED_TRACE(plantName(kind));
        CanarySite s;
        ::chmod((s.dir / "shared").c_str(), 01777);
        const auto before = s.outside();
        s.plant("shared/saved.txt", kind);
        // lchown changes the owner of the link itself and not of its target. User 4321 is neither
        // the one saving nor the owner of root's file, so the link must be refused.
        ASSERT_EQ(::lchown((s.dir / "shared/saved.txt").c_str(), 4321, 4321), 0);
        // The name counts as existing even when the link dangles, so the question about
        // overwriting comes up for both kinds.
        EXPECT_TRUE(platform::nameExists(s.dir / "shared/saved.txt"));  // asked about first
        // The refusal is reported by a false result with EACCES in errno, and the comparison that
        // follows shows that no file was made at the dangling link's target.
        EXPECT_FALSE(platform::replaceFile(s.dir / "shared/saved.txt", "the call's lines\r\n"));
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(s.outside(), before);
    }
    // The sysop's own link is followed.
    CanarySite s;
    ::chmod((s.dir / "shared").c_str(), 01777);
    // Here the same user owns the link and its target, so the world-writable directory does not
    // stand in the way.
    s.dir.write("outside/mine.txt", "");
    fs::create_symlink(s.dir / "outside/mine.txt", s.dir / "shared/mine.txt");
    EXPECT_TRUE(platform::replaceFile(s.dir / "shared/mine.txt", "the call's lines\r\n"));
    // The text lands in the target and the link is still a link: the replacement happens at the
    // file pointed to and not at the name that was typed.
    EXPECT_EQ(TempDir::read(s.dir / "outside/mine.txt"), "the call's lines\r\n");
    EXPECT_TRUE(fs::is_symlink(s.dir / "shared/mine.txt"));
}

}  // namespace
