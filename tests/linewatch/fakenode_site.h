#pragma once
// A small site for the fake node's tests: mailer, screen, BBS and semaphore
// directories, USERON.BBS with three callers' records and MCMAIL.INT with four lines.

#include <filesystem>
#include <map>
#include <string>

#include "linewatch/fakenode.h"
#include "support/mcmailint_record.h"
#include "support/temp_dir.h"

namespace linewatch {

struct FakeNodeTestSite {
    TempDir dir;

    static std::string callerRecord(char fill) { return std::string(214, fill); }

    FakeNodeTestSite() {
        dir.write("ra/USERON.BBS", callerRecord('a') + callerRecord('b') + callerRecord('c'));
        dir.write("mcmail/MCMAIL.INT", mcMailIntRecord("one") + mcMailIntRecord("two") +
                                           mcMailIntRecord("three") + mcMailIntRecord("four"));
        std::filesystem::create_directories(dir / "scr");
        std::filesystem::create_directories(dir / "sem");
    }

    LineSite site(uint16_t fakeNode) const {
        LineSite s;
        s.fakeNode = fakeNode;
        s.mcmailDir = dir / "mcmail/";
        s.mcmailScrDir = dir / "scr/";
        s.raDir = dir / "ra/";
        s.raSemDir = dir / "sem/";
        return s;
    }

    std::string userOn() const { return TempDir::read(dir / "ra/USERON.BBS"); }
    std::string userOnRecord(int line) const { return userOn().substr((line - 1) * 214, 214); }
    std::string mcmailInt() const { return TempDir::read(dir / "mcmail/MCMAIL.INT"); }
    std::string intRecordOf(int line) const { return mcmailInt().substr((line - 1) * 40, 40); }
    std::string sem(const std::string& name) const { return dir / ("sem/" + name); }
    bool semExists(const std::string& name) const { return std::filesystem::exists(sem(name)); }

    // Every file below the site with its content, to see that nothing changed.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file()) files[e.path().string()] = TempDir::read(e.path().string());
        return files;
    }
};

}  // namespace linewatch
