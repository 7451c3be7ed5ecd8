#pragma once
// The names a flow file asks the mailer to send. A line ends at LF or CR LF (flow
// files written on Linux end lines with LF alone) and is never cut; a line longer
// than any path is skipped rather than held. Empty lines and lines already sent
// ("~") name nothing; one leading "#" (send and truncate) or "^" (send and delete)
// is not part of the name.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sitedir.h"

namespace outbound {

class FlowFileReader {
  public:
    using NameSink = std::function<void(std::string_view name)>;
    explicit FlowFileReader(NameSink sink) : sink_(std::move(sink)) {}

    // The next bytes of the file, in any pieces.
    void feed(std::string_view bytes);
    // The end of the file: a last line without LF counts too.
    void finish();

  private:
    void endLine();

    NameSink sink_;
    std::string line_;
    bool tooLong_ = false;  // the current line is being skipped
};

// The names in a whole flow file's content.
std::vector<std::string> flowFileNames(std::string_view content);
// The names of the flow file at path, streamed; false when it cannot be opened or read.
bool readFlowFile(const platform::SiteDir& dir, const std::string& name,
                  const FlowFileReader::NameSink& sink);

}  // namespace outbound
