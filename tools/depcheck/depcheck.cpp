// depcheck ROOT: prints every broken layering rule of the tree at ROOT and fails
// if there is one; with --edges, also the arrows between its libraries.
#include <cstring>
#include <iostream>

#include "include_graph.h"

int main(int argc, char** argv) {
    bool edges = false;
    const char* root = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--edges") == 0)
            edges = true;
        else
            root = argv[i];
    }
    if (!root) {
        std::cerr << "usage: depcheck [--edges] ROOT\n";
        return 2;
    }
    const depcheck::Report report = depcheck::checkTree(root);
    if (edges)
        for (const auto& e : report.edges) std::cout << e.from << " -> " << e.to << "  (" << e.file << ")\n";
    for (const auto& p : report.problems) std::cout << p << "\n";
    return report.problems.empty() ? 0 : 1;
}
