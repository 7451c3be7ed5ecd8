#pragma once
// Sets or unsets an environment variable for the life of the object; the value it
// had before (or its absence) comes back afterwards, however the test ends.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

class EnvGuard {
  public:
    // A value of nullopt unsets the variable.
    EnvGuard(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) saved_ = old;
        set(value);
    }
    ~EnvGuard() { set(saved_); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

  private:
    void set(const std::optional<std::string>& value) const {
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

    std::string name_;
    std::optional<std::string> saved_;
};
