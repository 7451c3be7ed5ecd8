/*
 * Builds an outbound by running the real crashmail tools in a directory of its own and later uses
 * the same tosser to count the messages in a packet. The constructor writes the settings, makes
 * one packet with crashwrite for each mail, then tosses them together; the result is kept in ok_,
 * and output() returns the logs that explain a failure. The programs go through run(), which
 * starts them inside dir_, so the names in the settings and arguments are relative to it.
 * tossedMessages() sets up a second site in toss/ and leaves the outbound itself alone. Directory
 * names are joined by plain appending, so dir_ must end in a slash.
 */
#include "crashmail_outbound.h"

#include "outbound/address.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

extern char** environ;

namespace outbound {

namespace {

namespace fs = std::filesystem;

// These words go into the CHANGE lines of the settings. Normal leaves the switch and shares the
// last return, which also covers a value outside the enumeration.
const char* flavourName(CrashmailFlavour f) {
    switch (f) {
        case CrashmailFlavour::Crash:
            return "Crash";
        case CrashmailFlavour::Hold:
            return "Hold";
        case CrashmailFlavour::Direct:
            return "Direct";
        case CrashmailFlavour::Normal:
            break;
    }
    return "Normal";
}

// Looks through PATH as posix_spawnp does later, but skips empty elements. If PATH is not set
// there is nothing to search and the answer is false.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

// Returns the first tool that cannot be found, or an empty string when both are there, so a test
// can put the name into its skip message.
std::string missingCrashmailTool() {
    for (const char* tool : {"crashwrite", "crashmail"})
        if (!onPath(tool)) return tool;
    return "";
}

namespace {

// crashmail's settings for a site, its names relative to the site's directory (see run);
// the mails' flavours come after.
void writePrefs(std::ofstream& prefs) {
    prefs << "SYSOP \"Test Sysop\"\n"
          << "LOGFILE \"crashmail.log\"\nLOGLEVEL 3\n"
          << "DUPEFILE \"dupes\" 200\n"
          << "STATSFILE \"stats\"\n"
          << "INBOUND \"in\"\n"
          << "OUTBOUND \"out\"\n"
          << "TEMPDIR \"tmp\"\n"
          << "CREATEPKTDIR \"create\"\n"
          << "PACKETDIR \"bundles\"\n"
          << "FILEATTACH \"*:*/*.*\"\n"
          // Attaches keep their flavour instead of going direct.
          << "NODIRECTATTACH\n";
}

void writeRoutes(std::ofstream& prefs, const std::string& own) {
    prefs << "AKA " << own
          << "\nDOMAIN \"FidoNet\"\n"
          // Every netmail goes straight to its destination.
          << "ROUTE \"*:*/*.*\" \"*:*/*.*\" " << own << "\n"
          << "NETMAIL \"NETMAIL\" " << own << " MSG \"netmail\"\n";
}

// Directories that exist already are no error, so this can be called again for the same site.
void makeSiteDirs(const std::string& dir) {
    for (const char* sub : {"in", "packets", "tmp", "create", "bundles", "netmail"})
        fs::create_directories(dir + sub);
}

}  // namespace

CrashmailOutbound::CrashmailOutbound(std::string dir, uint16_t mainZone,
                                     const std::vector<CrashmailMail>& mails)
    : dir_(std::move(dir)) {
    makeSiteDirs(dir_);
    // The site's own address is in the main zone, for example 2:999/1.0 for zone 2.
    const std::string own = std::to_string(mainZone) + ":999/1.0";
    std::ofstream prefs(dir_ + "crashmail.prefs");
    writePrefs(prefs);
    for (const CrashmailMail& m : mails)
        if (m.flavour != CrashmailFlavour::Normal)
            prefs << "CHANGE * " << AddressText(m.to) << " " << flavourName(m.flavour) << "\n";
    writeRoutes(prefs, own);
    // The stream has to be closed before crashmail starts, or part of the settings might still be
    // in its buffer.
    prefs.close();

    std::ofstream(dir_ + "body.txt") << "A netmail for the outbound.\n";
    ok_ = true;
    for (size_t i = 0; i < mails.size(); ++i) {
        std::vector<std::string> args = {"crashwrite",
                                         "DIR",
                                         "packets",
                                         "FROMNAME",
                                         "Test Sysop",
                                         "FROMADDR",
                                         own,
                                         "TONAME",
                                         "Other Sysop",
                                         "TOADDR",
                                         AddressText(mails[i].to),
                                         "TEXT",
                                         "body.txt",
                                         "SUBJECT"};
        if (mails[i].attach) {
            // Crashmail finds an attached file in its inbound, as if it came with the mail.
            const std::string name = "attach" + std::to_string(i) + ".txt";
            std::ofstream(dir_ + "in/" + name) << "attached\n";
            args.insert(args.end(), {name, "FILEATTACH"});
        } else {
            args.push_back("Hello");
        }
        // After the first failure the && keeps further programs from starting, so the log ends
        // with the one that failed.
        ok_ = ok_ && run(args);
    }
    ok_ = ok_ &&
          run({"crashmail", "SETTINGS", "crashmail.prefs", "TOSSDIR", "packets", "NOSECURITY"});
}

bool CrashmailOutbound::run(const std::vector<std::string>& args) const {
    // The pointers refer to the strings in args, which outlive the child's start. The list must
    // end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Crashmail cuts its paths at about a hundred bytes: it runs in the site's directory and
    // is given names relative to it, however long the path of the temporary directory.
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    const std::string log = dir_ + "run.log";
    // The actions are carried out in the order they were added, so stderr is copied from stdout
    // only after stdout leads to the log. Appending keeps the output of earlier runs in the same
    // file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, 0 meaning that the child was started.
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    // A signal can interrupt the wait, which is then repeated. Only a normal exit with status 0
    // counts as success; a program ended by a signal does not.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives the number of messages the tosser read, or -1 if it failed or its log has no such line.
// The scratch site is wiped first, so neither the log nor the list of duplicates from an earlier
// call can affect the count.
int CrashmailOutbound::tossedMessages(const std::string& packet) const {
    const std::string site = dir_ + "toss/";
    fs::remove_all(site);
    makeSiteDirs(site);
    {
        std::ofstream prefs(site + "crashmail.prefs");
        writePrefs(prefs);
        writeRoutes(prefs, "2:999/2.0");
    }
    // The copy gets a packet's usual extension, whatever flavour the original name shows.
    fs::copy_file(packet, site + "packets/00000001.pkt");
    const CrashmailOutbound tosser(site);
    if (!tosser.run(
            {"crashmail", "SETTINGS", "crashmail.prefs", "TOSSDIR", "packets", "NOSECURITY"}))
        return -1;
    // "Total ->     Read messages:      2     Written messages: ..."
    const std::string log = TempDir::read(site + "crashmail.log");
    const std::string key = "Read messages:";
    const size_t at = log.find(key);
    if (at == std::string::npos) return -1;
    // atoi skips the blanks after the key and stops behind the digits: the sample line above gives
    // 2.
    return std::atoi(log.c_str() + at + key.size());
}

std::string CrashmailOutbound::output() const {
    return TempDir::read(dir_ + "run.log") + TempDir::read(dir_ + "crashmail.log");
}

std::vector<std::string> CrashmailOutbound::files() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& top : fs::directory_iterator(dir_)) {
        const std::string name = top.path().filename().string();
        // Takes out itself and names that begin with "out.", so a directory such as output would
        // be passed over.
        if (!top.is_directory() || (name != "out" && name.rfind("out.", 0) != 0)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(top.path()))
            if (e.is_regular_file()) found.push_back(fs::relative(e.path(), dir_).string());
    }
    // Directory iteration has no fixed order, so the names are sorted to make the result
    // comparable.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace outbound
