#include "outbound/nodeinput.h"

#include <optional>

#include "nodelist/nodeinfodialog.h"
#include "nodelist/nodelookup.h"
#include "nodelist/v7findnode.h"
#include "outbound/address.h"
#include "outbound/nodrecord.h"
#include "tv/constants.h"
#include "uisupport/extdialog.h"
#include "uisupport/messagebox.h"

namespace outbound {

namespace {

constexpr int kNodeTextLength = 20;

// The nodelist's entry of a into info. An unreadable index ends the program: false
// then, with program.quitRequested() true.
bool lookUpListed(tv::TProgram& program, const NodeSources& sources, const NodeAddress& a,
                  nodelist::TNodeInfoRec& info) {
    const std::string dir = sources.driveMap.apply(sources.nodelistDir);
    auto lookup = [&sources, &dir](const std::string& addressText, nodelist::TNodeInfoRec& i) {
        return nodelist::V7FindNode(sources.nodelists, dir, addressText, i);
    };
    if (!nodelist::lookUpNode(program, lookup, AddressText(a), info)) return false;
    // The data record's point field is a node's hub: show the node that was asked for.
    info.point = static_cast<int16_t>(a.Point);
    return true;
}

// Runs the Node Info dialog; false when it ended with cmCancel.
bool runNodeInfo(tv::TProgram& program, const NodeSources& sources,
                 const nodelist::TNodeInfoRec& info, const std::string& flagsText, bool withEsc) {
    const std::string cost =
        nodelist::NodeCostNow(info.phone, sources.driveMap.apply(sources.costTable));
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
        const bool listed = lookUpListed(program, sources_, a, info);
        if (program.quitRequested()) return false;
        if (!listed && !record) {
            // 0x03 centres the text in the box.
            uisupport::MessageBoxHelp(*program.deskTop(), "\x03Node not found in V7", {},
                                      uisupport::mfError | uisupport::mfOKButton, tv::hcNoContext);
            return false;
        }
    } else if (!record) {
        return true;  // nothing to confirm against
    }
    if (record) ApplyNodRecord(a, info, *record);
    return runNodeInfo(program, sources_, info, record ? record->FlagsText() : std::string(), true);
}

void ShowNodeInfo(tv::TProgram& program, const NodeSources& sources, const TOutboundEntry& e) {
    if (e.isNavigation()) return;
    const NodeAddress& a = e.Address;
    const std::optional<TNodRecord> record =
        FindNodRecord(sources.mcMailTmpDir, sources.driveMap, a);
    nodelist::TNodeInfoRec info;
    if (sources.nodelists.configured()) {
        // With a nodelist only its nodes are shown, whatever MCMAIL.NOD holds.
        if (!lookUpListed(program, sources, a, info)) return;
    } else if (!record) {
        return;
    }
    if (record) ApplyNodRecord(a, info, *record);
    runNodeInfo(program, sources, info, std::string(), false);
}

}  // namespace outbound
