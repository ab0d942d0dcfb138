/*
 * Turns the quoted include lines of three layer folders into a graph of libraries, and reports
 * broken layering, misplaced SDL includes and include cycles. checkTree gathers and sorts the
 * source files, then maps each file and each include target to its library. The results fill both
 * the adjacency sets that cycles searches and a map of the first include line behind each pair of
 * libraries. Cycles come last because they need the finished graph, and that map then supplies the
 * include lines named in the message.
 */
#include "include_graph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace depcheck {
namespace {

// Earlier layers never include later ones.
const std::vector<std::string> kLayers = {"engine", "game", "hosts"};

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

std::string relPath(const fs::path& p, const fs::path& root) {
    return p.lexically_relative(root).generic_string();
}

// Without a slash, find gives npos and substr keeps the whole string, so a bare name is its own
// layer.
std::string layerOf(const std::string& rel) { return rel.substr(0, rel.find('/')); }

// A folder outside kLayers gets rank 3, one past the last layer, so an include that lands there
// counts as reaching a later layer.
int layerRank(const std::string& layer) {
    return int(std::find(kLayers.begin(), kLayers.end(), layer) - kLayers.begin());
}

// The library a file belongs to: the nearest folder above it with a CMakeLists.txt.
std::string libraryOf(const fs::path& file, const fs::path& root) {
    for (fs::path dir = file.parent_path(); dir != root && dir.has_relative_path(); dir = dir.parent_path()) {
        if (fs::exists(dir / "CMakeLists.txt")) return relPath(dir, root);
        // Reached only after the CMakeLists.txt test: a folder directly under the root stands as
        // the library even without that file.
        if (dir.parent_path() == root) return relPath(dir, root);
    }
    return relPath(file.parent_path(), root);
}

// Where a quoted include lands: beside the file, then under the file's own layer, then any other.
std::optional<fs::path> resolve(const fs::path& file, const std::string& text, const fs::path& root) {
    std::vector<fs::path> candidates = {file.parent_path() / text};
    const std::string own = layerOf(relPath(file, root));
    candidates.push_back(root / own / text);
    for (const std::string& layer : kLayers)
        if (layer != own) candidates.push_back(root / layer / text);
    // The first existing file wins, so the order above matters when two layers hold the same name.
    // Normalising removes any ".." from the include text, which relPath and layerOf need to read
    // the right folder.
    for (const fs::path& c : candidates)
        if (fs::is_regular_file(c)) return c.lexically_normal();
    return std::nullopt;
}

bool isSdl(const std::string& text) { return text.rfind("SDL", 0) == 0; }

// Libraries that reach each other both ways, each group in a stable order.
std::vector<std::vector<std::string>> cycles(const std::map<std::string, std::set<std::string>>& graph) {
    // Tarjan's strongly connected components: index is the visiting order, low the smallest index
    // reached through the stack. For a -> b -> a, a gets 0 and b gets 1; the edge back lowers
    // low[b] to 0, so b stays on the stack until a closes the group and both are popped.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> groups;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        auto it = graph.find(v);
        if (it != graph.end()) {
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    // A visited library that has left the stack belongs to a finished group;
                    // counting it would lower low[v] wrongly and join groups that do not reach
                    // each other both ways.
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            groups.push_back(group);
        }
    };
    for (const auto& [v, _] : graph)
        if (!index.count(v)) visit(v);
    return groups;
}

}  // namespace

Report checkTree(const fs::path& rootIn) {
    const fs::path root = fs::absolute(rootIn).lexically_normal();
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    Report report;
    std::map<std::pair<std::string, std::string>, Edge> firstEdge;
    std::map<std::string, std::set<std::string>> graph;

    std::vector<fs::path> files;
    for (const std::string& layer : kLayers) {
        if (!fs::is_directory(root / layer)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer))
            if (entry.is_regular_file() && isSource(entry.path()))
                files.push_back(entry.path().lexically_normal());
    }
    // Directory iteration has no fixed order; sorting keeps the problem list and the line recorded
    // for each edge the same from run to run.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const std::string rel = relPath(file, root);
        const std::string from = libraryOf(file, root);
        std::ifstream in(file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, includeLine)) continue;
            const std::string text = m[2];
            const std::string where = rel + ":" + std::to_string(number);
            // Tested before the quote check below, so that SDL in angle brackets is caught too.
            if (isSdl(text) && rel.rfind("engine/backend/", 0) != 0)
                report.problems.push_back("SDL outside engine/backend: " + where + " includes " + text);
            if (m[1] != "\"") continue;
            auto target = resolve(file, text, root);
            if (!target) continue;  // a system or generated header
            const std::string targetRel = relPath(*target, root);
            if (layerRank(layerOf(targetRel)) > layerRank(layerOf(rel)))
                report.problems.push_back(layerOf(rel) + " includes " + layerOf(targetRel) + ": " + where +
                                          " includes " + text);
            const std::string to = libraryOf(*target, root);
            // Keeps self-loops out of the graph; a library including its own headers is no edge.
            if (to == from) continue;
            graph[from].insert(to);
            firstEdge.try_emplace({from, to}, Edge{from, to, rel, text});
        }
    }
    for (const auto& [_, edge] : firstEdge) report.edges.push_back(edge);

    for (const auto& group : cycles(graph)) {
        std::string text = "include cycle between";
        for (const std::string& lib : group) text += " " + lib;
        text += ":";
        const std::set<std::string> members(group.begin(), group.end());
        for (const auto& [key, edge] : firstEdge)
            if (members.count(key.first) && members.count(key.second))
                text += " [" + edge.file + " includes " + edge.include + "]";
        report.problems.push_back(text);
    }
    return report;
}

}  // namespace depcheck
