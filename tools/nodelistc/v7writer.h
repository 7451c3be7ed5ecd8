#pragma once
// Builds a Version 7 nodelist: the data file with one record per node and the
// index, a B-tree of 512-byte blocks. Index blocks carry data offsets of their own,
// so a search may end there without descending. For tests, the demo site and the
// benchmark; the program itself never writes a nodelist.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/nodeinforec.h"

namespace v7writer {

struct Node {
    std::array<uint16_t, 4> address{};  // zone, net, node, point: the key
    // What the data file holds; its point field: the hub of a node, the number of a point.
    nodelist::TNodeInfoRec record;
};

struct Layout {
    size_t entriesPerBlock = 24;  // from 2 to maxEntriesPerBlock(keyLength)
    size_t keyLength = 8;         // 8, or 6 without the point word
};

struct Nodelist {
    std::string index;  // the ".NDX" file
    std::string data;   // the ".DAT" file
    int levels = 0;     // of the B-tree, 1 for a root that is a leaf
};

// The most entries an index block holds with keys of that length.
size_t maxEntriesPerBlock(size_t keyLength);

// Texts in packed form: upper case, characters outside the alphabet as blanks,
// blanks added up to a multiple of three.
std::string packText(std::string_view text);
// One record; throws std::invalid_argument when phone, password and packed text do
// not fit into the record's 160 bytes.
std::string encodeRecord(const nodelist::TNodeInfoRec& record);

// Nodes in any order. Throws std::invalid_argument for a layout out of range or an
// address given twice (named in the message).
Nodelist buildNodelist(std::vector<Node> nodes, const Layout& layout = {});
// Not a tree but a crafted chain of depth blocks below the control block: each index
// block holds one key below address and links on to the next, the last block is a
// leaf with address at data offset 0. For tests and the benchmark of a damaged index.
std::string chainedIndex(size_t depth, const std::array<uint16_t, 4>& address);

// Writes base + ".NDX" and base + ".DAT".
bool writeNodelist(const std::string& base, const Nodelist& nodelist);

}  // namespace v7writer
