#include "outbound/nodeinput.h"

#include <optional>

#include "nodelist/nodeinfodialog.h"
#include "nodelist/nodelookup.h"
#include "outbound/address.h"
#include "outbound/nodrecord.h"
#include "tv/core/constants.h"
#include "uisupport/extdialog.h"
#include "uisupport/messagebox.h"

namespace outbound {

namespace {

constexpr int kNodeTextLength = 20;

// The nodelist's entry of a into info; a nodelist that could not answer was reported.
nodelist::V7FindResult lookUpListed(tv::TProgram& program, const NodeSources& sources,
                                    const NodeAddress& a, nodelist::TNodeInfoRec& info) {
    nodelist::V7FindResult listed =
        nodelist::lookUpNode(*program.deskTop(), sources.nodelists,
                             sources.driveMap.apply(sources.nodelistDir), AddressText(a), info);
    // The data record's point field is a node's hub: show the node that was asked for.
    if (listed.found) info.point = static_cast<int16_t>(a.Point);
    return listed;
}

// Runs the Node Info dialog; false when it ended with cmCancel.
bool runNodeInfo(tv::TProgram& program, const NodeSources& sources,
                 const nodelist::TNodeInfoRec& info, const std::string& flagsText, bool withEsc) {
    const std::string cost =
        nodelist::nodeCostNow(info.phone, sources.driveMap.apply(sources.costTable));
    return uisupport::ExecDialog(*program.deskTop(),
                                 nodelist::NodeInfoDialog(info, flagsText, withEsc, cost), nullptr,
                                 tv::hcNoContext) != tv::cmCancel;
}

}  // namespace

bool TNodeInput::NodeInputDialog(tv::TProgram& program, NodeAddress& a) {
    a = NodeAddress{};
    std::string text = lastText_;
    if (uisupport::InputBoxHelp(*program.deskTop(), "Node input", "Node", text, kNodeTextLength,
                                tv::hcNoContext) == tv::cmCancel ||
        text.empty())
        return false;
    lastText_ = text;
    a = ParseAddress(text, sources_.mainZone);

    const std::optional<TNodRecord> record =
        FindNodRecord(sources_.mcMailTmpDir, sources_.driveMap, a);
    nodelist::TNodeInfoRec info;
    if (sources_.nodelists.configured()) {
        const nodelist::V7FindResult listed = lookUpListed(program, sources_, a, info);
        if (!listed.found && !record) {
            // A nodelist that could not answer has said so in its own box. 0x03 centres
            // the text in the box.
            if (listed.problem.empty())
                uisupport::MessageBoxHelp(*program.deskTop(), "\x03Node not found in V7", {},
                                          uisupport::mfError | uisupport::mfOKButton,
                                          tv::hcNoContext);
            return false;
        }
    } else if (!record) {
        return true;  // nothing to confirm against
    }
    if (record) ApplyNodRecord(a, info, *record);
    return runNodeInfo(program, sources_, info, record ? record->flagsText() : std::string(), true);
}

void ShowNodeInfo(tv::TProgram& program, const NodeSources& sources, const TOutboundEntry& e) {
    if (e.isNavigation()) return;
    const NodeAddress& a = e.Address;
    const std::optional<TNodRecord> record =
        FindNodRecord(sources.mcMailTmpDir, sources.driveMap, a);
    nodelist::TNodeInfoRec info;
    if (sources.nodelists.configured()) {
        // With a nodelist only its nodes are shown, whatever MCMAIL.NOD holds.
        if (!lookUpListed(program, sources, a, info).found) return;
    } else if (!record) {
        return;
    }
    if (record) ApplyNodRecord(a, info, *record);
    runNodeInfo(program, sources, info, std::string(), false);
}

}  // namespace outbound
