// Lookups in a compiled nodelist of 50,000 nodes, built with our writer into a
// temporary directory: random addresses that are present and that are absent; and
// in a crafted index of 50,000 blocks chained one below the other, whose walk the
// depth limit ends. Every lookup opens and closes both files, as the program does.
// The time of one lookup is the figure: it stays well under 100 microseconds.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "nodelist/v7findnode.h"
#include "support/temp_dir.h"
#include "v7writer.h"

namespace {

constexpr int kNets = 500;
constexpr int kNodesPerNet = 100;  // nodes 1, 3, 5 ...: the even ones are absent
constexpr size_t kChainedBlocks = 50000;

class Site {
  public:
    Site() {
        std::vector<v7writer::Node> nodes;
        for (int net = 1; net <= kNets; ++net) {
            for (int i = 0; i < kNodesPerNet; ++i) {
                v7writer::Node node;
                node.address = {2, static_cast<uint16_t>(net), static_cast<uint16_t>(2 * i + 1), 0};
                node.record.zone = 2;
                node.record.net = static_cast<int16_t>(net);
                node.record.node = static_cast<int16_t>(2 * i + 1);
                node.record.phone = "49-231-" + std::to_string(net * 1000 + i);
                node.record.systemName = "SYSTEM NUMBER " + std::to_string(i);
                node.record.sysopName = "JOHN SYSOP";
                node.record.city = "DORTMUND";
                nodes.push_back(std::move(node));
            }
        }
        if (!v7writer::writeNodelist(dir_ / "NODELIST", v7writer::buildNodelist(nodes)))
            std::abort();
        v7writer::Nodelist chain = v7writer::buildNodelist({nodes.front()});
        chain.index = v7writer::chainedIndex(kChainedBlocks, nodes.front().address);
        if (!v7writer::writeNodelist(dir_ / "CHAIN", chain)) std::abort();
    }
    const std::string& dir() const { return dir_.path(); }

  private:
    TempDir dir_;
};

const Site& site() {
    // Built on the first call, shared by both benchmarks and destroyed at normal program exit,
    // which removes the directory.
    static const Site instance;
    return instance;
}

// Makes 4096 address texts in nets that exist. Index 5 gives node 11 when present, node 12 when
// absent; the even numbers run from 2 to 200 and were never written. The fixed seeds repeat the
// same choice in each run.
std::vector<std::string> addresses(bool present) {
    std::mt19937 random(present ? 1 : 2);
    std::uniform_int_distribution<int> net(1, kNets);
    std::uniform_int_distribution<int> index(0, kNodesPerNet - 1);
    std::vector<std::string> texts;
    for (int i = 0; i < 4096; ++i)
        texts.push_back("2:" + std::to_string(net(random)) + "/" +
                        std::to_string(2 * index(random) + (present ? 1 : 2)) + ".0");
    return texts;
}

void lookups(benchmark::State& state, bool present) {
    const nodelist::NodelistDefs defs({"DummyNet NODELIST 2"});
    const std::vector<std::string> texts = addresses(present);
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state) {
        nodelist::TNodeInfoRec info;
        found += nodelist::V7FindNode(defs, site().dir(), texts[next], info).found ? 1 : 0;
        next = (next + 1) % texts.size();
    }
    if (found != (present ? state.iterations() : 0)) state.SkipWithError("wrong lookup result");
}

void BM_CraftedChain(benchmark::State& state) {
    const nodelist::NodelistDefs defs({"DummyNet CHAIN 2"});
    int64_t damaged = 0;
    for (auto _ : state) {
        nodelist::TNodeInfoRec info;
        damaged +=
            nodelist::V7FindNode(defs, site().dir(), "2:1/1.0", info).problem.empty() ? 0 : 1;
    }
    if (damaged != state.iterations()) state.SkipWithError("the chain was not taken for damage");
}

void BM_PresentNode(benchmark::State& state) {
    lookups(state, true);
}
void BM_AbsentNode(benchmark::State& state) {
    lookups(state, false);
}

}  // namespace

BENCHMARK(BM_PresentNode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AbsentNode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CraftedChain)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
