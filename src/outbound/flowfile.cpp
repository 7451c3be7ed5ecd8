/*
 * Turns the bytes of a flow file into names and hands them to a sink one by one. feed collects a
 * line in line_ across calls and lets endLine judge it once its LF arrives; finish has to follow
 * the last piece, or a line without LF is lost. Content in memory and files on disk take this same
 * path.
 */
#include "outbound/flowfile.h"

#include <climits>

#include "platform/file.h"
#include "platform/sitedir.h"

namespace outbound {

namespace {

// No name a system can open is longer.
constexpr size_t kMaxLine = PATH_MAX;

}  // namespace

void FlowFileReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t lf = bytes.find('\n');
        const std::string_view part = bytes.substr(0, lf);
        if (!tooLong_) {
            // Tested before appending, so line_ stays within the limit however long the line runs.
            if (line_.size() + part.size() > kMaxLine + 1) {  // + 1: the CR of CR LF
                tooLong_ = true;
                line_.clear();
            } else {
                line_ += part;
            }
        }
        if (lf == std::string_view::npos) return;
        endLine();
        bytes.remove_prefix(lf + 1);
    }
}

void FlowFileReader::finish() {
    endLine();
}

void FlowFileReader::endLine() {
    const bool skipped = tooLong_;
    tooLong_ = false;
    std::string_view name = line_;
    if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
    if (!skipped && !name.empty() && name.front() != '~') {
        // Only one prefix is removed: "##a" gives "#a", and a lone "#" gives no name.
        if (name.front() == '#' || name.front() == '^') name.remove_prefix(1);
        if (!name.empty()) sink_(name);
    }
    line_.clear();
}

std::vector<std::string> flowFileNames(std::string_view content) {
    std::vector<std::string> names;
    FlowFileReader reader([&names](std::string_view name) { names.emplace_back(name); });
    reader.feed(content);
    reader.finish();
    return names;
}

bool readFlowFile(const platform::SiteDir& dir, const std::string& name,
                  const FlowFileReader::NameSink& sink) {
    platform::File file;
    if (!dir.openFile(file, name, platform::OpenMode::Read)) return false;
    FlowFileReader reader(sink);
    char buffer[65536];
    for (;;) {
        const int64_t got = file.read(buffer, sizeof buffer);
        // The sink may already have received names from earlier blocks, so on false they are only
        // part of the list.
        if (got < 0) return false;
        if (got == 0) break;
        reader.feed(std::string_view(buffer, static_cast<size_t>(got)));
    }
    reader.finish();
    return true;
}

}  // namespace outbound
