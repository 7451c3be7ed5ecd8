// Asking for a node and showing what is known about it, headless: every way through
// the nodelist (configured or not, node listed or not) and MCMAIL.NOD (record or not).

#include "outbound/nodeinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist/v7index.h"
#include "outbound/address.h"
#include "support/nod_record.h"
#include "support/recording_program.h"
#include "support/screen.h"
#include "support/temp_dir.h"
#include "tv/core/keys.h"
#include "v7writer.h"

namespace outbound {
namespace {

using namespace tv;

// The address goes in twice. n.address holds the real point, the record's point field whatever
// pointField says: listed(5, 0, 100, ...) is 2:240/5.0 with 100 in the record. Zone 2 and net 240
// are fixed for all entries.
v7writer::Node listed(uint16_t node, uint16_t point, int16_t pointField, const char* system,
                      const char* phone) {
    v7writer::Node n;
    n.address = {2, 240, node, point};
    n.record.zone = 2;
    n.record.net = 240;
    // The record's number is signed 16 bits, so a node above 32767 would turn negative; the tests
    // stay at 40 and below.
    n.record.node = static_cast<int16_t>(node);
    n.record.point = pointField;  // a node's hub, a point's number
    n.record.systemName = system;
    n.record.sysopName = "LIST SYSOP";
    n.record.city = "BERLIN";
    n.record.phone = phone;
    return n;
}

// Zone 2 is the main zone. The nodelist holds 2:240/5, 2:240/6 (both under hub 100)
// and the point 2:240/5.1; MCMAIL.NOD holds 2:240/5 (without a phone) and 2:240/7.
struct NodelistSite {
    // Holds the files that the paths from sources() point to, so the site has to outlive every
    // lookup made with them.
    TempDir dir;

    NodelistSite() {
        // The names are in capitals on purpose: the boxes are expected to show "Nodelist Six" for
        // "NODELIST SIX", while names from MCMAIL.NOD appear as written.
        v7writer::Nodelist list =
            v7writer::buildNodelist({listed(5, 0, 100, "NODELIST FIVE", "49-30-5"),
                                     listed(6, 0, 100, "NODELIST SIX", "49-30-6"),
                                     listed(5, 1, 1, "NODELIST POINT", "49-30-51")});
        // Index and data share the base name WORLD, which the definition in sources() refers to;
        // renaming one means renaming all three.
        dir.write("nl/WORLD.NDX", list.index);
        dir.write("nl/WORLD.DAT", list.data);
        // The record of node 5 leaves the phone out, so a box with "Mcmail Five" and 49-30-5
        // proves that both sources were merged. Node 7 has a phone of its own, as no nodelist
        // entry could supply one.
        dir.write("tmp/MCMAIL.NOD", nodRecord({.addressKey = "-2:240/5.0-",
                                               .password = "SECRET",
                                               .flagsText = "CM,XA",
                                               .systemName = "Mcmail Five",
                                               .sysopName = "Nod Sysop"}) +
                                        nodRecord({.addressKey = "-2:240/7.0-",
                                                   .phone = "49-40-7",
                                                   .flagsText = "V34",
                                                   .systemName = "Mcmail Seven"}));
        // All 48 letters are the same, so the cost does not depend on which of them applies when
        // the test runs.
        dir.write("cost.txt", "49-30 Local\nLocal ALL " + std::string(48, 'A') + " A,12,215\n");
    }

    // Only the nodelist definition depends on the flag; the other sources are set either way. With
    // main zone 2 a typed "240/5" becomes 2:240/5.0.
    NodeSources sources(bool withNodelist) const {
        NodeSources s;
        if (withNodelist) s.nodelists = nodelist::NodelistDefs({"DummyNet WORLD 2"});
        s.nodelistDir = dir / "nl/";
        s.costTable = dir / "cost.txt";
        s.mcMailTmpDir = dir / "tmp/";
        s.mainZone = 2;
        return s;
    }
};

// One scripted session: all keys are queued before the call under test, and the boxes it opened
// are read from program.shots afterwards. The backend is declared first because the program is
// built on it.
struct DialogRun {
    TMemoryBackend backend{TPoint{80, 25}};
    RecordingProgram program{backend};

    // Keys for the open box; the last one closes it after an idle pass, so each box
    // is seen once.
    void box(const std::string& typed, uint16_t closing) {
        // Through uint8_t, because a plain char may be signed and a byte from 0x80 up would then
        // widen to a different key code.
        for (const char c : typed)
            backend.pushKey(static_cast<uint8_t>(c));
        backend.pushIdle(1);
        backend.pushKey(closing);
    }
    // Titles come in the order of the shots, so one comparison checks which boxes opened, how many
    // and in what order.
    std::vector<std::string> titles() const {
        std::vector<std::string> t;
        for (const ModalShot& shot : program.shots)
            t.push_back(shot.title);
        return t;
    }
    // The rows of the first box with that title; none when there was no such box.
    std::vector<std::string> rowsOf(const std::string& title) const {
        for (const ModalShot& shot : program.shots)
            if (shot.title == title) return shot.rows;
        // With no rows, a check that some text is absent passes by itself, so such checks need the
        // titles compared too.
        return {};
    }
};

// What a Node Info box shows, row by row; "" for a row not checked.
struct Shown {
    const char* node;
    const char* system;
    const char* phone;
    const char* flags;
};

// Label and value are searched for as one text, so a value in the wrong row does not count. With
// an empty value only the label has to be there.
void expectShown(const std::vector<std::string>& rows, const Shown& s, const std::string& what) {
    const std::pair<const char*, std::string> checked[] = {
        {"Node     : ", s.node},
        {"System   : ", s.system},
        {"Phone    : ", s.phone},
        {"Flags    : <flags> ", s.flags},
    };
    for (const auto& [label, value] : checked)
        EXPECT_TRUE(screenHas(rows, label + value)) << what << ": " << label << value;
}

// Each case types an address, closes up to two boxes and compares the result, the boxes and the
// rows. A listed node has to be confirmed, an unlisted one without a record is refused, and
// without a nodelist there is nothing to refuse it by.
TEST(NodeInputDialog, FollowsTheNodelistAndMcMailNod) {
    struct Case {
        bool withNodelist;
        const char* typed;
        uint16_t confirm;  // closes the second box, when there is one
        bool result;
        std::vector<std::string> boxes;
        Shown shown;  // of the Node Info box; its node is also the address returned
    };
    const std::vector<Case> cases = {
        // No nodelist: only a record asks for confirmation.
        {false, "2:240/9", kbEsc, true, {"Node input"}, {"2:240/9.0", "", "", ""}},
        {false, "240/6", kbEsc, true, {"Node input"}, {"2:240/6.0", "", "", ""}},
        {false,
         "240/5",
         kbEnter,
         true,
         {"Node input", "Node Info"},
         {"2:240/5.0", "Mcmail Five", "", "CM,XA"}},
        {false,
         "240/7",
         kbEsc,
         false,
         {"Node input", "Node Info"},
         {"2:240/7.0", "Mcmail Seven", "49-40-7", "V34"}},
        // A nodelist: its node, with the record over it; the record alone; neither.
        {true,
         "240/5",
         kbEnter,
         true,
         {"Node input", "Node Info"},
         {"2:240/5.0", "Mcmail Five", "49-30-5", "CM,XA"}},
        {true,
         "2:240/6",
         kbEnter,
         true,
         {"Node input", "Node Info"},
         {"2:240/6.0", "Nodelist Six", "49-30-6", ""}},
        {true,
         "2:240/6",
         kbEsc,
         false,
         {"Node input", "Node Info"},
         {"2:240/6.0", "Nodelist Six", "49-30-6", ""}},
        {true,
         "240/5.1",
         kbEnter,
         true,
         {"Node input", "Node Info"},
         {"2:240/5.1", "Nodelist Point", "49-30-51", ""}},
        {true,
         "240/7",
         kbEnter,
         true,
         {"Node input", "Node Info"},
         {"2:240/7.0", "Mcmail Seven", "49-40-7", "V34"}},
        {true, "2:240/9", kbEnter, false, {"Node input", "Error"}, {"", "", "", ""}},
        {true, "240/5.3", kbEnter, false, {"Node input", "Error"}, {"", "", "", ""}},
    };
    const NodelistSite site;
    for (const Case& c : cases) {
        // The same address is typed with and without a nodelist, so the suffix tells the two apart
        // in a failure message.
        const std::string what = std::string(c.typed) + (c.withNodelist ? " listed" : "");
        DialogRun r;
        // A new object for each case, because it remembers the last text and would offer it to the
        // next case.
        TNodeInput input(site.sources(c.withNodelist));
        r.box(c.typed, kbEnter);
        // Queued even where no second box is due. For "240/6" without a nodelist this Esc must
        // stay unread: had a confirmation opened, it would have cancelled it and the result would
        // be false.
        r.box("", c.confirm);
        NodeAddress a;
        EXPECT_EQ(input.NodeInputDialog(r.program, a), c.result) << what;
        EXPECT_EQ(r.titles(), c.boxes) << what;
        // The address is compared only after success. It is the completed form: "240/5" has to
        // come back as 2:240/5.0.
        if (c.result) {
            EXPECT_EQ(AddressText(a), c.shown.node) << what;
        }
        if (c.boxes.back() == "Node Info") {
            const std::vector<std::string> rows = r.rowsOf("Node Info");
            expectShown(rows, c.shown, what);
            // Here the box is a question that Esc can refuse, so it mentions the key; the one from
            // ShowNodeInfo must not.
            EXPECT_TRUE(screenHas(rows, "ESC")) << what;
        }
        // Enter closes this box too, yet the dialog still returns false: an error cannot be
        // confirmed.
        if (c.boxes.back() == "Error") {
            EXPECT_TRUE(screenHas(r.rowsOf("Error"), "Node not found in V7")) << what;
        }
    }
}

// Node 6 has no record, so its phone 49-30-6 comes from the nodelist. It begins with the 49-30
// that cost.txt assigns to Local, whose 12 and 215 are shown as 0,12 and 21,5 sec.
TEST(NodeInputDialog, ShowsTheCostOfACallNow) {
    const NodelistSite site;
    DialogRun r;
    TNodeInput input(site.sources(true));
    r.box("240/6", kbEnter);
    r.box("", kbEnter);
    NodeAddress a;
    ASSERT_TRUE(input.NodeInputDialog(r.program, a));
    EXPECT_TRUE(screenHas(r.rowsOf("Node Info"), "Cost     : 0,12/21,5 sec"));
}

TEST(NodeInputDialog, OffersTheLastTextAgainAlsoAfterACancelledConfirmation) {
    const NodelistSite site;
    // Shared by both runs, since the remembered text lives in this object and not in the program.
    TNodeInput input(site.sources(true));
    {
        // The first run has its own backend and program, so its keys and shots cannot mix with
        // those of the second.
        DialogRun r;
        r.box("240/5", kbEnter);
        r.box("", kbEsc);
        NodeAddress a;
        EXPECT_FALSE(input.NodeInputDialog(r.program, a));
    }
    DialogRun r;
    r.box("", kbEnter);  // the text as offered
    r.box("", kbEnter);
    NodeAddress a;
    EXPECT_TRUE(input.NodeInputDialog(r.program, a));
    // Nothing was typed in this run, so the text in the box can only be the one kept from the
    // cancelled run.
    EXPECT_TRUE(screenHas(r.rowsOf("Node input"), "240/5"));
    EXPECT_EQ(AddressText(a), "2:240/5.0");
}

TEST(NodeInputDialog, CancelOrAnEmptyTextGivesNoAddressAndKeepsTheLastText) {
    const NodelistSite site;
    // Without a nodelist 2:240/9 is accepted straight from the first box, so one box is enough to
    // set the last text.
    TNodeInput input(site.sources(false));
    {
        DialogRun r;
        r.box("2:240/9", kbEnter);
        NodeAddress a;
        ASSERT_TRUE(input.NodeInputDialog(r.program, a));
    }
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;  // before Enter or Esc
        uint16_t closing;
    };
    // The remembered "2:240/9" has seven characters, hence End and seven Backspaces to empty it. A
    // longer text above would need more of them. The '1' before Esc is an edit that must be
    // dropped with the box.
    const std::vector<Case> cases = {
        {"Esc", {'1'}, kbEsc},
        {"emptied", {kbEnd, kbBack, kbBack, kbBack, kbBack, kbBack, kbBack, kbBack}, kbEnter},
    };
    for (const Case& c : cases) {
        DialogRun r;
        for (const uint16_t key : c.keys)
            r.backend.pushKey(key);
        r.box("", c.closing);
        NodeAddress a{1, 2, 3, 4};
        EXPECT_FALSE(input.NodeInputDialog(r.program, a)) << c.what;
        // Neither way out may go on to a lookup: no Node Info and no Error box follows.
        EXPECT_EQ(r.titles(), std::vector<std::string>{"Node input"}) << c.what;
    }
    // After both cases the accepted text is still offered; neither the dropped '1' nor the emptied
    // line has replaced it.
    DialogRun r;
    r.box("", kbEsc);
    NodeAddress a;
    EXPECT_FALSE(input.NodeInputDialog(r.program, a));
    EXPECT_TRUE(screenHas(r.rowsOf("Node input"), "2:240/9"));
}

// An index the file ends inside: one box says so, and the node counts as not listed.
struct CutSite : NodelistSite {
    // The base constructor has already written an intact site. This one replaces only the index
    // and its data, so MCMAIL.NOD and the cost table stay usable.
    CutSite() {
        std::vector<v7writer::Node> nodes;
        // Nodes 1 to 40 include the 5 and 6 asked for below, so they are missing only because of
        // the cut.
        for (uint16_t n = 1; n <= 40; ++n)
            nodes.push_back(listed(n, 0, 100, "NODE", "1"));
        v7writer::Nodelist list = v7writer::buildNodelist(nodes, {2, 8});
        // The file ends inside the root block, the first one every search reads.
        for (size_t i = 0; i < 4; ++i)
            root |= static_cast<uint32_t>(static_cast<uint8_t>(list.index[2 + i])) << (8 * i);
        // Keeps every block before the root and the root's first 100 bytes: with root 3 the file
        // ends 100 bytes into block 3.
        list.index.resize(root * nodelist::kV7BlockBytes + 100);
        dir.write("nl/WORLD.NDX", list.index);
        dir.write("nl/WORLD.DAT", list.data);
    }
    // The first row of the box's text.
    std::string damage() const { return "WORLD.NDX: block " + std::to_string(root) + " is cut"; }
    // The root's block number, put together from index bytes 2 to 5, lowest first: 03 00 00 00
    // gives 3. It must start at 0, because the constructor ORs the bytes in.
    uint32_t root = 0;
};

TEST(NodeInputDialog, ADamagedIndexIsReportedAndTheNodeTakenAsNotListed) {
    struct Case {
        const char* typed;
        bool result;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"240/6", false, {"Node input", "Error"}},  // the box of the damage, not a second one
        {"240/5", true, {"Node input", "Error", "Node Info"}},  // MCMAIL.NOD knows it
    };
    const CutSite site;
    for (const Case& c : cases) {
        DialogRun r;
        TNodeInput input(site.sources(true));
        // Three boxes are provided for, the most a case opens: the input, the error and, for
        // 240/5, the confirmation.
        r.box(c.typed, kbEnter);
        r.box("", kbEnter);
        r.box("", kbEnter);
        NodeAddress a;
        EXPECT_EQ(input.NodeInputDialog(r.program, a), c.result) << c.typed;
        EXPECT_EQ(r.titles(), c.boxes) << c.typed;
        const std::vector<std::string> error = r.rowsOf("Error");
        EXPECT_TRUE(screenHas(error, site.damage())) << c.typed;
        EXPECT_FALSE(screenHas(error, "Node not found in V7")) << c.typed;
        // Damage ends in a message only; the program carries on.
        EXPECT_FALSE(r.program.quitRequested()) << c.typed;
    }
}

// Without a nodelist a record is enough for a box. With one the node has to be listed, and the
// record only adds to it: node 7 is shown in the first half of the table and not in the second.
TEST(ShowNodeInfo, ShowsOnlyWhatTheConfiguredSourcesKnow) {
    struct Case {
        bool withNodelist;
        NodeAddress address;
        bool shown;
        Shown expected;
    };
    const std::vector<Case> cases = {
        {false, {2, 240, 5, 0}, true, {"2:240/5.0", "Mcmail Five", "", ""}},
        {false, {2, 240, 7, 0}, true, {"2:240/7.0", "Mcmail Seven", "49-40-7", ""}},
        {false, {2, 240, 6, 0}, false, {"", "", "", ""}},
        {false, {2, 240, 9, 0}, false, {"", "", "", ""}},
        {true, {2, 240, 5, 0}, true, {"2:240/5.0", "Mcmail Five", "49-30-5", ""}},
        {true, {2, 240, 6, 0}, true, {"2:240/6.0", "Nodelist Six", "49-30-6", ""}},
        {true, {2, 240, 5, 1}, true, {"2:240/5.1", "Nodelist Point", "49-30-51", ""}},
        {true, {2, 240, 7, 0}, false, {"", "", "", ""}},  // MCMAIL.NOD alone is not enough here
        {true, {2, 240, 9, 0}, false, {"", "", "", ""}},
    };
    const NodelistSite site;
    for (const Case& c : cases) {
        const std::string what = AddressText(c.address) + (c.withNodelist ? " listed" : "");
        DialogRun r;
        r.box("", kbEnter);
        // The entry serves only to carry the address; no file of that name is written.
        const auto entry = TOutboundEntry::make(c.address, site.dir / "out/", "000000f0.CUT");
        ASSERT_NE(entry, nullptr);
        ShowNodeInfo(r.program, site.sources(c.withNodelist), *entry);
        EXPECT_EQ(r.titles(),
                  c.shown ? std::vector<std::string>{"Node Info"} : std::vector<std::string>{})
            << what;
        // Without a box there are no rows to compare.
        if (!c.shown) continue;
        const std::vector<std::string> rows = r.rowsOf("Node Info");
        expectShown(rows, c.expected, what);
        EXPECT_FALSE(screenHas(rows, "ESC")) << what;
    }
}

TEST(ShowNodeInfo, NothingForTheNavigationEntry) {
    // The navigation entry's cleared address has a record here, all the same.
    const NodelistSite site;
    // Replaces the site's file. Without a matching record the list of boxes would be empty anyway,
    // and the test would prove nothing about the navigation entry.
    site.dir.write("tmp/MCMAIL.NOD", nodRecord({.addressKey = "-0:0/0.0-"}));
    DialogRun r;
    r.box("", kbEnter);
    ShowNodeInfo(r.program, site.sources(false), *TOutboundEntry::navigation());
    EXPECT_TRUE(r.titles().empty());
}

// Node 5 has a record, and NodeInputDialog goes on to show it after the error. Here the node must
// be listed, so the error box is the only one; the second Enter would close an info box if one
// came.
TEST(ShowNodeInfo, ADamagedIndexIsReportedAndNothingMoreShown) {
    const CutSite cut;
    DialogRun r;
    r.box("", kbEnter);
    r.box("", kbEnter);
    const auto entry = TOutboundEntry::make({2, 240, 5, 0}, cut.dir / "out/", "00f00005.CUT");
    ShowNodeInfo(r.program, cut.sources(true), *entry);
    EXPECT_EQ(r.titles(), std::vector<std::string>{"Error"});
    EXPECT_TRUE(screenHas(r.rowsOf("Error"), cut.damage()));
    EXPECT_FALSE(r.program.quitRequested());
}

}  // namespace
}  // namespace outbound
