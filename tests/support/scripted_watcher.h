#pragma once
// A DirectoryWatcher whose kernel the test plays: it says which directories may be
// watched (none beyond a limit, none on a "network" file system) and which events
// come. The script stays with the test while the watcher goes to a ChangeWatch.

#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/directorywatcher.h"

struct WatcherScript {
    std::map<std::string, int> watches;  // path -> watch
    std::set<std::string> silent;        // paths whose file system sends no events
    bool full = false;                   // the limit of watches is reached
    int adds = 0;
    std::vector<platform::DirectoryEvent> queued;

    void changed(const std::string& path, const std::string& name,
                 platform::DirectoryEvent::Kind kind = platform::DirectoryEvent::Kind::changed) {
        queued.push_back({kind, watches.at(path), name});
    }
    void gone(const std::string& path) {
        queued.push_back({platform::DirectoryEvent::Kind::gone, watches.at(path), {}});
        watches.erase(path);
    }
    void overflow() { queued.push_back({platform::DirectoryEvent::Kind::overflow, -1, {}}); }
};

class ScriptedWatcher : public platform::DirectoryWatcher {
  public:
    explicit ScriptedWatcher(std::shared_ptr<WatcherScript> script) : script_(std::move(script)) {}

    std::optional<int> add(const std::string& path) override {
        ++script_->adds;
        if (script_->silent.contains(path)) {
            errno = EOPNOTSUPP;
            return std::nullopt;
        }
        if (script_->full) {
            errno = ENOSPC;
            return std::nullopt;
        }
        script_->watches[path] = next_;
        return next_++;
    }
    void remove(int watch) override {
        std::erase_if(script_->watches, [&](const auto& w) { return w.second == watch; });
    }
    void take(std::vector<platform::DirectoryEvent>& events) override {
        events.insert(events.end(), script_->queued.begin(), script_->queued.end());
        script_->queued.clear();
    }

  private:
    std::shared_ptr<WatcherScript> script_;
    int next_ = 1;
};
