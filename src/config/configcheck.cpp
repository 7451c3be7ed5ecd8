/*
 * Turns the reader's record of how each configuration line was taken, and the settings that came
 * of it, into a list of findings in line order. checkConfig hands every LineReading to a Checker,
 * which reports at once what the line itself shows and remembers the last line of the keys that
 * override each other. Only after the last line are the remembered paths looked up on disk, so a
 * path that a later line replaces gives no finding. The Checker points into the ConfigReading and
 * refers to the Settings, so both must outlive it.
 */
#include "config/configcheck.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "config/lognames.h"
#include "config/textutil.h"
#include "platform/filematch.h"
#include "platform/filesystem.h"
#include "uisupport/numbers.h"

namespace config {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The keys for which key() reports a value that does not parse as a number.
bool takesNumber(ConfigKey key) {
    return key == ConfigKey::IdleDelay || key == ConfigKey::FakeNode ||
           key == ConfigKey::MainZone || key == ConfigKey::MaxNodes;
}

// What a key that needs no value switches on; "" for the other keys.
std::string_view switchedOn(ConfigKey key) {
    switch (key) {
        case ConfigKey::AutoFake:
            return "logs the fake node on";
        case ConfigKey::FollowLogs:
            return "makes the call list follow the logs";
        default:
            return {};
    }
}

// The keys whose value is searched for a ";" before it is looked up. DOSDRIVE and BINKDLOG belong
// here too, although their lines are never remembered in inEffect_.
bool takesPath(ConfigKey key) {
    switch (key) {
        case ConfigKey::SemaDir:
        case ConfigKey::Outbound:
        case ConfigKey::McmLog:
        case ConfigKey::RaLog:
        case ConfigKey::V7nlDir:
        case ConfigKey::CostTable:
        case ConfigKey::DosDrive:
        case ConfigKey::BinkdLog:
            return true;
        default:
            return false;
    }
}

// Only column 1 starts a comment: one after a value, or indented, is part of it.
bool holdsComment(const std::string& value) {
    return value.find(';') != std::string::npos;
}

// Whatever exists and is not a directory counts as a file; a path that cannot be looked up does
// not.
bool isFile(const std::string& path) {
    const std::optional<platform::FileStat> st = platform::statFile(path);
    return st && (st->attributes & platform::faDirectory) == 0;
}

// What path() demands of a name: a file where a directory is wanted is reported as "no such
// directory".
enum class PathKind { directory, file };

// Collects the findings of one reading. line() must have seen every line before pathsInEffect()
// runs, and take() comes last because it moves the findings out.
class Checker {
  public:
    explicit Checker(const Settings& settings) : settings_(settings) {}

    void line(const LineReading& reading) {
        // The pieces of one long line share its number, so the note is added at the first
        // continued piece and not at the next. The piece is still judged below like any other
        // line, as it may hold a key.
        if (reading.continued && reading.line != longLineNoted_) {
            add(reading.line,
                "longer than " + std::to_string(kDosConfigLine) + " characters: from character " +
                    std::to_string(kDosConfigLine + 1) + " on it is read as a line of its own");
            longLineNoted_ = reading.line;
        }
        switch (reading.as) {
            case LineReading::As::noKey:
                // The rest of a long line is said above; an indented comment is ignored
                // as a comment would be.
                if (!reading.continued && !reading.written.starts_with(';'))
                    add(reading.line, quoted(reading.written) + " is no key: the line is ignored");
                break;
            case LineReading::As::lineDirectory:
                lineDirectory(reading);
                break;
            case LineReading::As::key:
                key(reading);
                break;
        }
    }

    // The paths of the keys a later line does not override.
    void pathsInEffect() {
        for (const auto& [key, reading] : inEffect_) {
            // Looking such a value up would only add a second finding about the same ";".
            if (holdsComment(reading->value)) continue;  // already said
            const int line = reading->line;
            const std::string& written = reading->value;
            switch (key) {
                case ConfigKey::SemaDir:
                    path(line, "SEMADIR", written, settings_.semaDir, PathKind::directory);
                    break;
                case ConfigKey::Outbound:
                    // Taken as written, never through a DOS drive.
                    path(line, "OUTBOUND", written, settings_.outbound, PathKind::directory, false);
                    break;
                case ConfigKey::V7nlDir:
                    path(line, "V7NLDIR", written, settings_.v7nlDir, PathKind::directory);
                    break;
                case ConfigKey::CostTable:
                    path(line, "COSTTABLE", written, settings_.costTable, PathKind::file);
                    break;
                // Both log keys go the same way; logs() tells them apart by the key of the
                // reading.
                case ConfigKey::McmLog:
                case ConfigKey::RaLog:
                    logs(*reading);
                    break;
                default:
                    break;
            }
        }
    }

    std::vector<ConfigFinding> take() {
        std::stable_sort(
            findings_.begin(), findings_.end(),
            [](const ConfigFinding& a, const ConfigFinding& b) { return a.line < b.line; });
        return std::move(findings_);
    }

  private:
    void add(int line, std::string text) { findings_.push_back({line, std::move(text)}); }

    void key(const LineReading& reading) {
        const std::string_view name = configKeyName(reading.key);
        // The key is matched as the start of the line and one character after it is
        // dropped, whatever it is: "MCMLOGG x" sets MCMLOG.
        if (reading.written.size() != name.size())
            add(reading.line,
                quoted(reading.written) + " is read as the key " + std::string(name) +
                    (reading.value.empty() ? "" : " with the value " + quoted(reading.value)));
        if (takesNumber(reading.key) && !uisupport::parseInt(reading.value))
            add(reading.line,
                std::string(name) + " " + quoted(reading.value) + " is no number: it counts as 0");
        // A value such as "no" does not switch the key off, so any value at all is worth a
        // finding.
        if (const std::string_view effect = switchedOn(reading.key);
            !effect.empty() && !reading.value.empty())
            add(reading.line, std::string(name) + " " + quoted(reading.value) + " " +
                                  std::string(effect) + ": the key alone does, whatever follows");
        // A later line of the same key overwrites the earlier one. This comes before the test for
        // a comment, so that a last line with a ";" still displaces the earlier line, whose number
        // would otherwise be given for a setting it did not make.
        if (reading.key != ConfigKey::DosDrive && reading.key != ConfigKey::BinkdLog)
            inEffect_[reading.key] = &reading;
        // One finding is enough here: with the ";" in it the value is not tried as a mapping or a
        // log pattern.
        if (takesPath(reading.key) && holdsComment(reading.value)) {
            comment(reading.line, std::string(name), reading.value);
            return;
        }
        if (reading.key == ConfigKey::DosDrive) driveMapping(reading);
        if (reading.key == ConfigKey::BinkdLog) binkdLog(reading);
    }

    // Every BINKDLOG line counts: its line number, and the files its pattern names now.
    void binkdLog(const LineReading& reading) {
        const std::optional<BinkdLogValue> log = binkdLogOf(reading.value);
        if (!log) {
            add(reading.line,
                "BINKDLOG names no log: the line is ignored (BINKDLOG "
                "/var/log/binkd/binkd* 0)");
            return;
        }
        const std::string what = "BINKDLOG " + log->log.path;
        if (log->lineOutOfRange)
            add(reading.line, what + ": the line number is not 0 to " + std::to_string(kNodeCount) +
                                  ", its sessions show line 0");
        if (log->log.line > settings_.maxNodes)
            add(reading.line, what + ": line " + std::to_string(log->log.line) +
                                  " lies above MAXNODES " + std::to_string(settings_.maxNodes) +
                                  ", its sessions are not read");
        // The pattern goes through the drive mapping first; the finding shows the mapped form only
        // when it differs from the written one.
        const std::string local = settings_.localPath(log->log.path);
        if (platform::filesMatching(local).empty())
            add(reading.line,
                what + (local != log->log.path ? " (here " + local + ")" : "") + ": no such file");
    }

    void comment(int line, const std::string& what, const std::string& value) {
        add(line,
            what + " holds a comment: " + quoted(value) + " (only a \";\" in column 1 starts one)");
    }

    void driveMapping(const LineReading& reading) {
        const std::optional<DriveMapping> mapping = driveMappingOf(reading.value);
        if (!mapping) {
            add(reading.line, "DOSDRIVE " + quoted(reading.value) +
                                  " names no drive: the line is ignored (DOSDRIVE C: /srv/fido/c)");
            return;
        }
        // The directory is itself the target of a mapping, so it is looked up as it stands. A
        // missing one reads "DOSDRIVE C: /srv/fido/c: no such directory".
        path(reading.line, "DOSDRIVE " + std::string(1, mapping->letter) + ":", mapping->directory,
             mapping->directory, PathKind::directory, false);
    }

    void lineDirectory(const LineReading& reading) {
        const std::string what = "RA line directory of node " + std::to_string(reading.node);
        if (holdsComment(reading.value)) {
            comment(reading.line, what, reading.value);
            return;
        }
        // The lookup uses the directory the settings hold for the node, the finding quotes the
        // text of the line. Without a directory in the settings there is nothing to look up.
        if (const std::optional<std::string> dir = settings_.raLineDir(reading.node))
            path(reading.line, what, reading.value, *dir, PathKind::directory);
    }

    // The log of each node read, as the monitor names it for the start-up date; a
    // template without "$N" names one log for every node.
    void logs(const LineReading& reading) {
        const LogNames names = buildLogNames(settings_.mcmLog, settings_.raLog);
        const bool mcMail = reading.key == ConfigKey::McmLog;
        const std::string key(configKeyName(reading.key));
        const bool perNode = containsIgnoreCase(mcMail ? settings_.mcmLog : settings_.raLog, "$N");
        // With "$N" and a limit of 4 the logs of nodes 1 to 4 are looked up. Without it one lookup
        // does for all, and min() keeps that at none when the limit is 0.
        const int nodes = perNode ? settings_.maxNodes : std::min<int>(settings_.maxNodes, 1);
        for (int node = 1; node <= nodes; ++node) {
            // Node 1 has slot 0.
            const auto& name = (mcMail ? names.mcMail : names.ra)[static_cast<size_t>(node - 1)];
            // A node without a name ends the whole loop, not just its own turn.
            if (!name) return;
            path(reading.line, perNode ? key + " of node " + std::to_string(node) : key, *name,
                 *name, PathKind::file);
        }
    }

    // written: the path as the file gives it; setting: as the monitor holds it. An
    // empty one is no path (the current directory, or none).
    void path(int line, const std::string& what, const std::string& written,
              const std::string& setting, PathKind kind, bool throughDrives = true) {
        if (setting.empty()) return;
        // The mapped path is what is tested, and it is added as "here" when the mapping changed
        // it, so that the sysop sees where the search really went.
        const std::string local = throughDrives ? settings_.localPath(setting) : setting;
        if (kind == PathKind::directory ? platform::isDirectory(local) : isFile(local)) return;
        std::string text = what + " " + written;
        if (local != setting) text += " (here " + local + ")";
        add(line, text + (kind == PathKind::directory ? ": no such directory" : ": no such file"));
    }

    // Held by reference: the settings of the whole file, already complete while the single lines
    // are checked.
    const Settings& settings_;
    std::vector<ConfigFinding> findings_;
    // The last line of each key but DOSDRIVE and BINKDLOG, whose every line counts.
    std::map<ConfigKey, const LineReading*> inEffect_;
    // Lines count from 1, so 0 matches none and the first long line is noted.
    int longLineNoted_ = 0;
};

}  // namespace

std::vector<ConfigFinding> checkConfig(const ConfigReading& reading, const Settings& settings) {
    if (reading.error != 0)
        return {{0, "LOGLENS.CFG cannot be read to its end (" +
                        std::string(std::strerror(reading.error)) +
                        "): every setting has its default"}};
    Checker checker(settings);
    // The loop variable must stay a reference: the Checker keeps its address until
    // pathsInEffect(), and a copy would be gone by then.
    for (const LineReading& line : reading.lines)
        checker.line(line);
    checker.pathsInEffect();
    return checker.take();
}

std::string findingLine(const ConfigFinding& finding) {
    if (finding.line == 0) return finding.text;
    return "line " + std::to_string(finding.line) + ": " + finding.text;
}

}  // namespace config
