#pragma once
// ShortString<N>: text of at most N bytes stored inline, cut on assignment (a Pascal
// string[N]). Log entries hold a million names and dates; inline storage keeps an entry
// small and saves an allocation per text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace logs {

template <size_t N>
class ShortString {
    static_assert(N > 0 && N < 256);

  public:
    static constexpr size_t kMax = N;

    ShortString() = default;
    ShortString(std::string_view text) { assign(text); }  // NOLINT: converts like a string
    ShortString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    // Keeps the first N bytes of text.
    void assign(std::string_view text) {
        size_ = static_cast<uint8_t>(std::min(text.size(), N));
        if (size_ != 0) std::memmove(data_, text.data(), size_);
    }
    void clear() { size_ = 0; }

    std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char operator[](size_t i) const { return data_[i]; }

    friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const ShortString& a, const ShortString& b) {
        return a.view() == b.view();
    }
    friend std::ostream& operator<<(std::ostream& out, const ShortString& s) {
        return out << s.view();
    }

  private:
    char data_[N];
    uint8_t size_ = 0;
};

}  // namespace logs
