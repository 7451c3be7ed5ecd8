// manualkeys [--check] <manual page>: renders every window's key table into the
// manual page's marked blocks, in place; with --check it only says whether the page
// holds them as the tables say (exit code 1 when not).

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/desktopkeys.h"
#include "uisupport/manualkeys.h"

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: manualkeys [--check] docs/loglens.1\n";
        return 2;
    }
    const std::string path = argv[argc - 1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::perror(path.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string manual = text.str();
    std::string error;
    const std::string rendered = uisupport::spliceManualKeys(manual, app::helpPages(), error);
    if (!error.empty()) {
        std::cerr << path << ": " << error << "\n";
        return 1;
    }
    if (check) {
        if (rendered == manual) return 0;
        std::cerr << path << ": the keys differ from the tables; run manualkeys " << path << "\n";
        return 1;
    }
    if (rendered == manual) return 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << rendered;
    if (!out.flush()) {
        std::perror(path.c_str());
        return 1;
    }
    return 0;
}
