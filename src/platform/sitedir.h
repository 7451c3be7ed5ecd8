#pragma once
// A directory that the mailer, the BBS and the tossers write, perhaps as other users.
// The monitor often runs as root beside them, so a name in such a directory may have
// been planted to lead it elsewhere: here a name is never followed as a symbolic link,
// only a regular file is opened, a write in place needs a file with a single link, a
// new file is made only exclusively, and a file is replaced by a new one renamed over
// its name. The directory itself is taken as the sysop named it, links included; the
// directories below it (the outbound's zone and point directories) are entered only as
// real directories, and everything is done through the descriptors opened so.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dirsearch.h"
#include "platform/file.h"
#include "platform/filesystem.h"

namespace platform {

class SiteDir {
  public:
    // The directory path (found in any case, links followed; "" is the working
    // directory), then each "/"-separated name of below in it, found in any case and
    // entered only as a real directory. With made, a missing name of below is made and
    // its path (without a final "/") added to made. None, with errno set, when a
    // directory cannot be opened or made.
    static std::optional<SiteDir> open(const std::string& path, std::string_view below = {},
                                       std::vector<std::string>* made = nullptr);
    // The directory of path, as open takes it, and in name the last component.
    static std::optional<SiteDir> ofFile(const std::string& path, std::string& name);

    ~SiteDir();
    SiteDir(SiteDir&& other) noexcept;
    SiteDir& operator=(SiteDir&& other) noexcept;
    SiteDir(const SiteDir&) = delete;
    SiteDir& operator=(const SiteDir&) = delete;

    // Where it was opened, as spelled on disk: "" or ending in "/". For messages and
    // for the names handed to other programs.
    const std::string& path() const { return path_; }

    // The subdirectory name, as below is entered by open.
    std::optional<SiteDir> subdirectory(std::string_view name,
                                        std::vector<std::string>* made = nullptr) const;
    // Deletes exactly the empty directory name.
    bool removeDirectory(std::string_view name) const;

    // The name as on disk: itself when an entry of that name exists, else the
    // smallest entry equal to it in any case, else the name as given.
    std::string spelled(std::string_view name) const;
    // The entry itself, found in any case; a symbolic link counts as a system entry.
    std::optional<FileStat> stat(std::string_view name) const;
    // The entries matching the DOS pattern, as DirSearch lists them, but a symbolic
    // link is a system entry: never listed unless system entries are asked for.
    DirSearch search(std::string_view pattern, uint8_t attributes) const {
        return DirSearch(fd_, pattern, attributes);
    }

    // Opens the regular file name (found in any case) as File::open would, but never
    // through a symbolic link (ELOOP); a write in place (Write, Append, ReadWrite)
    // needs a file with a single link (EMLINK). Write truncates only after the checks.
    bool openFile(File& file, std::string_view name, OpenMode mode) const;
    // Gives name its whole new content as replaceFile does, with a temporary file made
    // exclusively here and renamed over the name; it keeps the owner, group and mode
    // of the file it replaces. A symbolic link under the name is refused.
    bool replace(std::string_view name, std::string_view content) const;
    // Takes a block of a file's new content; false stops the writing.
    using BlockSink = std::function<bool(std::string_view block)>;
    // Writes a file's new content, block by block, through the sink it is given.
    using ContentWriter = std::function<bool(const BlockSink& sink)>;
    // replace with the content that write gives: a content of any size in bounded
    // memory. A write that stops (false) leaves the file as it was. A new file gets
    // the owner, group and read and write bits of the open file like, when given (the
    // mail it takes over is still the tosser's).
    bool replaceWith(std::string_view name, const ContentWriter& write,
                     const File* like = nullptr) const;
    // Gives name the content of the regular file from, both here, as replace does; a
    // new file gets no execute bits.
    bool copy(std::string_view from, std::string_view name) const;
    // Deletes exactly the entry name (a case variant would be another file).
    bool remove(std::string_view name) const;
    // Deletes exactly name while its entry is one that still answers true (another
    // file, or the same one written since, fails with ESTALE).
    bool removeIf(std::string_view name, const std::function<bool(const FileStat&)>& still) const;

    // Renames name, which file was opened on here (openFile), to a new hidden name
    // that no other program will take for one of its files; the file read stays the
    // one opened, whatever is done to the names meanwhile. aside receives the new
    // name. Fails (ENOENT) when name no longer was that file.
    bool takeAside(const File& file, std::string_view name, std::string& aside) const;
    // The name a file taken aside had, when name is the name takeAside gave it.
    static std::optional<std::string> nameTakenAside(std::string_view name);
    // The file a temporary file of replace was to replace, when name is one's.
    static std::optional<std::string> nameOfTemporary(std::string_view name);
    // Renames from to name, but never over an entry that exists in any case (EEXIST).
    bool renameNew(std::string_view from, std::string_view name) const;

  private:
    SiteDir(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    std::string pathOf(std::string_view name) const { return path_ + std::string(name); }

    int fd_ = -1;
    std::string path_;
};

// The file at path, in a directory of the site: File::open, replaceFile and removeFile
// for a name that other programs may have planted (its directory as SiteDir::ofFile
// takes it). Each fails with errno set.
bool openSiteFile(File& file, const std::string& path, OpenMode mode);
bool replaceSiteFile(const std::string& path, std::string_view content);

}  // namespace platform
