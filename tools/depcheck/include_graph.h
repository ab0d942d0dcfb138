// The include graph of the source tree, read from the #include lines alone:
// each folder that holds a CMakeLists.txt is one library, and the rules that
// keep the layers apart are checked against it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace depcheck {

/// One arrow between two libraries, with the first include line that draws it.
struct Edge {
    std::string from;     // library folder, relative to the root ("game/objects")
    std::string to;       // library folder it includes from
    std::string file;     // the including file, relative to the root
    std::string include;  // the include text as written
};

struct Report {
    std::vector<Edge> edges;            // one per pair of libraries
    std::vector<std::string> problems;  // empty when the tree keeps every rule
};

/// Reads every C++ file under engine/, game/ and hosts/ of `root` and reports: include
/// cycles between libraries, a layer including a later one (engine before game before
/// hosts), and SDL included anywhere but engine/backend/.
Report checkTree(const std::filesystem::path& root);

}  // namespace depcheck
