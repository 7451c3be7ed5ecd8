#pragma once
// Untyped files and line-oriented text I/O for every reader and writer of the program.
// Each routine leaves the outcome in the file's ioResult(): 0 after success, else errno.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace uisupport {

class UntypedFile {
  public:
    bool isOpen() const { return file_.isOpen(); }
    void close();
    int ioResult() const { return ioResult_; }
    const std::string& name() const { return file_.path(); }

    // End of file at the current (logical) position.
    bool eof();
    int64_t position() const;
    int64_t size() const;
    bool seek(int64_t position);
    // Raw block access; both work with the line buffer, never around it.
    int64_t read(void* buffer, int64_t count);
    bool write(std::string_view bytes);

  private:
    friend bool fileOpen(UntypedFile&, const std::string&, platform::OpenMode);
    friend bool fileOpenSite(UntypedFile&, const std::string&, platform::OpenMode);
    friend void fileAdopt(UntypedFile&, platform::File);
    // Takes the outcome of an open of file_.
    bool opened(bool ok);
    friend bool fileReadLineView(std::string_view&, UntypedFile&);
    friend bool fileReadLfLineView(std::string_view&, UntypedFile&);
    bool fill();
    void dropBuffer();

    platform::File file_;
    int ioResult_ = 0;
    int64_t pos_ = 0;  // logical position: the file's own is bufferEnd_ - bufferPos_ further
    std::vector<char> buffer_;  // read-ahead for FileReadLine
    size_t bufferPos_ = 0;      // next unread byte in buffer_
    size_t bufferEnd_ = 0;      // bytes valid in buffer_
};

// Creates or truncates the file for writing.
bool FileOpenWrite(UntypedFile& file, const std::string& name);
// Opens an existing file read-only.
bool FileOpenRead(UntypedFile& file, const std::string& name);
// Opens an existing file at its end for writing, else creates it.
bool FileOpenAppend(UntypedFile& file, const std::string& name);
bool fileOpen(UntypedFile& file, const std::string& name, platform::OpenMode mode);
// The same for a file in a directory that the mailer, the BBS or a tosser write: its
// name is never followed as a symbolic link (platform::openSiteFile).
bool fileOpenSite(UntypedFile& file, const std::string& name, platform::OpenMode mode);
// Reads and writes the file opened already (at its position).
void fileAdopt(UntypedFile& file, platform::File opened);

// The most bytes FileReadLine gives as one line.
inline constexpr size_t kMaxReadLine = 255;

// The next line: at most kMaxReadLine bytes; a CR LF among them ends the line before the CR
// and is consumed; a lone LF does not end a line; at the end of the file, the rest.
void FileReadLine(std::string& line, UntypedFile& file);
// The same line as a view into the read-ahead, valid until the file is next read,
// positioned or closed; false at the end of the file. Nothing is copied: analysing
// gigabytes of logs is bound by the cost per line.
bool fileReadLineView(std::string_view& line, UntypedFile& file);
// The same for a file of a Unix program: a LF among the kMaxReadLine bytes ends the line
// and is consumed, a CR just before it is dropped from the line.
bool fileReadLfLineView(std::string_view& line, UntypedFile& file);
// That line of the bytes at start, available of them (at most kMaxReadLine looked at):
// returns the bytes it takes, a LF ending it included.
size_t cutLfLine(const char* start, size_t available, std::string_view& line);
bool FileWriteStr(UntypedFile& file, std::string_view text);
bool FileWriteLine(UntypedFile& file, std::string_view text);  // text + CR LF

}  // namespace uisupport
