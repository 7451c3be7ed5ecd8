#pragma once
// An open file: the one place above the system where bytes are read and written.
// Opens never lock (the mailer and the BBS have the same files open while we work).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class OpenMode {
    Read,             // existing file, read-only
    Write,            // create or truncate, write-only
    Append,           // existing file, else created; write-only; every write goes to its end
    ReadWrite,        // existing file, read and write
    CreateExclusive,  // new file, read and write; fails when the name exists
};

class File {
  public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens the path (an existing file is found in any case, see resolveExisting).
    // A file this open creates gets 0666 less the umask, plus group read/write
    // where the directory is group-writable; an existing file keeps its mode.
    // Returns false and keeps the error when it fails. The path is the sysop's (a
    // log, the nodelist): a symbolic link is followed. For a file in a directory that
    // other programs write, see SiteDir::openFile and openSiteFile.
    bool open(const std::string& path, OpenMode mode);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Bytes read (0 at the end of the file), -1 on an error.
    int64_t read(void* buffer, int64_t count);
    // Writes everything or fails. A write that fails part-way puts back what it
    // overwrote and cuts off what it added, so a reader never finds a torn record;
    // not where another program wrote beyond it meanwhile (never cut theirs).
    bool write(const void* buffer, int64_t count);
    bool write(const std::string& text) {
        return write(text.data(), static_cast<int64_t>(text.size()));
    }
    bool seek(int64_t position);
    int64_t position() const;  // -1 on an error
    int64_t size() const;      // -1 on an error
    bool truncate(int64_t size);

    // errno of the last failed call, 0 after a successful one.
    int error() const { return error_; }
    const std::string& path() const { return path_; }

  private:
    friend class SiteDir;
    friend bool openSiteFile(File& file, const std::string& path, OpenMode mode);
    // Opens name in the directory dirFd (path is dir and name, for messages) without
    // following a link, only a regular file, one with a single link for a write.
    bool openAt(int dirFd, std::string path, std::string_view name, OpenMode mode);
    // What every open does first: the path for messages, the refusal of a NUL byte
    // in it or in name, and the fault a test may inject.
    bool begin(std::string path, std::string_view name);
    // Takes the outcome fd of an open (-1: failed, errno set) through the checks every
    // open makes; closed when it fails them.
    bool adopt(int fd, OpenMode mode);

    // What a write is about to cover, to take a failed write back.
    struct Overwritten {
        bool known = false;
        int64_t at = 0;    // where the write lands
        int64_t size = 0;  // of the file before it
        std::string bytes;
    };
    Overwritten overwritten(size_t count) const;
    void takeBack(const Overwritten& before, size_t written) const;

    int fd_ = -1;
    mutable int error_ = 0;  // also set by the const queries
    std::string path_;
};

}  // namespace platform
