#pragma once
// Names, attributes and times of files and directories.
// Every function that takes an existing path tries the exact name first and then
// matches each component without regard to case (files written by DOS programs).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// DOS attribute bits as the directory search reports them.
enum : uint8_t {
    faReadOnly = 0x01,  // the owner has no write permission
    faHidden = 0x02,    // name begins with "."
    faSysFile = 0x04,   // neither a regular file nor a directory (FIFO, device, socket)
    faDirectory = 0x10,
    faArchive = 0x20,  // set on every regular file
    faAnyFile = 0x3F,
};

// A path holding a NUL byte names nothing: the system would see only its part
// before the NUL, another file. True for such a path, with errno set to ENOENT;
// every operation here that takes a path refuses it so.
bool holdsNul(std::string_view path);

// The path of an existing file or directory as it is spelled on disk: the exact
// name when it exists, else a case-insensitive match per component (the smallest
// name when several match). From the first component without a match on, the
// rest stays as written (a new file is then created with the name as built).
std::string resolveExisting(const std::string& path);

bool exists(const std::string& path);  // file or directory
// An entry of that name, whatever it is: a symbolic link counts, dangling or not.
bool nameExists(const std::string& path);
bool isDirectory(const std::string& path);
bool removeFile(const std::string& path);
// copyFile and replaceFile give the file its whole new content. The old content
// stays until the new one is complete: it goes to a hidden temporary file beside
// the file, which then takes its place; only where no such file can be made (a
// directory we may not write) is the file overwritten in place. A symbolic link is
// written through to its target and stays a link, but in a directory another user
// may write only a link of ours or of its target's owner (EACCES otherwise), as the
// kernel follows links in sticky directories. An existing file keeps its mode and,
// where permitted, its owner and group; one without the owner's write permission
// (DOS read-only) is refused. For a file in a site directory see SiteDir::replace. A new file gets
// 0666 less the umask, plus group read/write where the directory is group-writable. A new copy also
// keeps the source's execute bits, so a copied program still runs.
bool copyFile(const std::string& from, const std::string& to);
bool replaceFile(const std::string& path, std::string_view content);
// Creates the directory and every missing parent; true when it exists afterwards.
bool makeDirectories(const std::string& path);

struct FileStat {
    int64_t size = 0;
    uint32_t dosTime = 0;  // packed DOS date/time (local time)
    int64_t mtimeNs = 0;   // full modification time, to notice changes
    uint8_t attributes = 0;
    uint64_t device = 0;  // with inode: which file this is, whatever its name
    uint64_t inode = 0;
};
std::optional<FileStat> statFile(const std::string& path);

// "/" separated: the directory part including the final "/", or "" without one.
std::string directoryOf(std::string_view path);
// The last component.
std::string fileNameOf(std::string_view path);

}  // namespace platform
