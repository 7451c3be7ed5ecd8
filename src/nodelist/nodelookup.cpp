#include "nodelist/nodelookup.h"

#include "tv/core/constants.h"
#include "uisupport/messagebox.h"

namespace nodelist {

V7FindResult lookUpNode(tv::TDeskTop& deskTop, const NodelistDefs& defs,
                        const std::string& nodelistDir, const std::string& addressText,
                        TNodeInfoRec& info) {
    V7FindResult result = V7FindNode(defs, nodelistDir, addressText, info);
    // A parameter, not the format: a file name may hold a "%".
    if (!result.problem.empty())
        uisupport::MessageBoxHelp(deskTop, "%s", {result.problem},
                                  uisupport::mfError | uisupport::mfOKButton, tv::hcNoContext);
    return result;
}

}  // namespace nodelist
