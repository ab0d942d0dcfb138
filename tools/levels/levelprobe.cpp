// levelprobe: plays every level the way a new player might, and reports what a
// level asks of him. For each level source zS_NN.level it
//   - walks a greedy player (the nearest star by walking distance, again and again,
//     then into the nearest guard's line, tapped every second) and a naive one (the
//     nearest guard tapped every second), each as a gesture script the game plays
//     headless, and reads the stars each wins from the closing line;
//   - measures near-copies: the share of equal cells (wall, water, ground) between
//     two maps of one size, at the best shift of up to two tiles;
//   - prints the curve: par time and gestures of the solution, the mechanics the map
//     holds, its size, and per stage the means.
//
//   levelprobe --game WOBBET --assets DIR --levels DIR --solutions DIR --out REPORT.md [--work DIR]
#include "level_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kTile = 42;        // points a tile
constexpr double kWalkSpeed = 140;  // points a second, a little under the hero's run
// The view at rest shows about 21 x 13 tiles (880 x 560 points); a larger map makes the camera follow.
constexpr int kViewTilesW = 21, kViewTilesH = 13;

struct Cell {
    int col = 0, row = 0;
    bool operator<(const Cell& o) const { return col != o.col ? col < o.col : row < o.row; }
    bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
};

struct Level {
    int number = 0, stage = 0;
    std::string name;  // zS_NN
    levels::LevelSource source;
    std::set<Cell> blocked, traps;
    Cell hero;
    std::vector<Cell> stars, enemies;
    std::set<std::string> mechanics;
};

int levelNumber(int stage, int index) {
    const int first[] = {0, 0, 10, 20, 30, 41};
    return first[stage] + index;
}

// Every cell an object covers.
std::vector<Cell> cellsOf(const levels::SourceObject& o) {
    std::vector<Cell> out;
    for (int dy = 0; dy < o.height; ++dy)
        for (int dx = 0; dx < o.width; ++dx) out.push_back({o.col + dx, o.row + dy});
    return out;
}

Level load(const fs::path& file, std::string* error) {
    Level l;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto source = levels::parseLevelSource(text.str(), file.filename().string(), error);
    if (!source) return l;
    l.source = *source;
    l.name = file.stem().string();
    l.stage = l.name[1] - '0';
    l.number = levelNumber(l.stage, std::atoi(l.name.substr(3).c_str()));
    const auto& grid = l.source.grid;
    for (int r = 0; r < int(grid.size()); ++r)
        for (int c = 0; c < int(grid[size_t(r)].size()); ++c) {
            const char ch = grid[size_t(r)][size_t(c)];
            if (ch == '#' || ch == '~' || ch == '=') l.blocked.insert({c, r});
        }
    for (const auto& o : l.source.objects) {
        const Cell at{o.col, o.row};
        if (o.group == "Actor") l.hero = at;
        if (o.group == "Stars") l.stars.push_back(at);
        if (o.group.starts_with("Enemies")) l.enemies.push_back(at);
        if (o.group == "Traps" || o.group == "Traps_Fly")
            for (Cell c : cellsOf(o)) l.traps.insert(c);
        if (o.group == "Gates" || o.group == "Bridges")
            for (Cell c : cellsOf(o)) l.blocked.insert(c);
        static const std::map<std::string, std::string> kinds = {
            {"Gates", "gate"},        {"Bridges", "bridge"},        {"FastIn", "fast way"},
            {"JumpToAreas", "jump"},  {"PowerAreas", "power"},      {"Enemies_Fast", "fast guard"},
            {"Enemies_Fly", "flier"}, {"Enemies_Blink", "blinker"}, {"Traps_Fly", "fly trap"},
            {"Boss", "boss"},         {"Enemies", "guard"},
        };
        if (auto k = kinds.find(o.group); k != kinds.end()) l.mechanics.insert(k->second);
    }
    return l;
}

// Walking distance in tiles from `from` to every cell (straight steps 1, diagonal ones the root
// of 2, never between two blocked corners, never onto a trap): the hero's own way, gates shut.
std::map<Cell, double> distances(const Level& l, Cell from) {
    const int h = int(l.source.grid.size()), w = int(l.source.grid.front().size());
    auto open = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < w && r < h && !l.blocked.count({c, r}) && !l.traps.count({c, r});
    };
    std::map<Cell, double> d;
    using Entry = std::pair<double, Cell>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> q;
    d[from] = 0;
    q.push({0, from});
    while (!q.empty()) {
        auto [dist, c] = q.top();
        q.pop();
        if (dist > d[c]) continue;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (!(dx || dy) || !open(c.col + dx, c.row + dy)) continue;
                if (dx && dy && !open(c.col + dx, c.row) && !open(c.col, c.row + dy)) continue;
                const Cell n{c.col + dx, c.row + dy};
                const double nd = dist + (dx && dy ? std::sqrt(2.0) : 1.0);
                if (!d.count(n) || nd < d[n] - 1e-9) {
                    d[n] = nd;
                    q.push({nd, n});
                }
            }
    }
    return d;
}

// A cell's centre as a tap in level points (y up).
std::string tapAt(const Level& l, Cell c) {
    const int h = int(l.source.grid.size());
    char buf[64];
    std::snprintf(buf, sizeof buf, "tap %d %d", int((c.col + 0.5) * kTile),
                  int((h - 1 - c.row + 0.5) * kTile));
    return buf;
}

Cell nearest(const Level& l, Cell from, const std::vector<Cell>& among) {
    const auto d = distances(l, from);
    Cell best = among.front();
    double bestDist = INFINITY;
    for (Cell c : among) {
        // Cells the walk cannot reach count by the straight line, behind every reachable one.
        const double dist = d.count(c) ? d.at(c) : 1000 + std::hypot(c.col - from.col, c.row - from.row);
        if (dist < bestDist) {
            bestDist = dist;
            best = c;
        }
    }
    return best;
}

std::string header(const Level& l, const fs::path& solutions) {
    // The solution's start and settings lines: the level opens as for its solution.
    std::ifstream in(solutions / (l.name + ".script"));
    std::string line, out = "wobbet-script 1\n";
    while (std::getline(in, line))
        if (line.starts_with("start ") || line.starts_with("setting ")) out += line + "\n";
    return out + "limit 60\nwait until ready\nwait 4\n";
}

// The greedy player: nearest star after nearest star, then the nearest guard every second.
std::string greedyScript(const Level& l, const fs::path& solutions) {
    std::string s = header(l, solutions);
    std::vector<Cell> left = l.stars;
    Cell at = l.hero;
    while (!left.empty()) {
        const Cell star = nearest(l, at, left);
        const auto d = distances(l, at);
        const double tiles =
            d.count(star) ? d.at(star) : std::hypot(star.col - at.col, star.row - at.row) * 2;
        char wait[64];
        std::snprintf(wait, sizeof wait, "wait %.1f\n", 0.8 + tiles * kTile / kWalkSpeed);
        s += tapAt(l, star) + "\n" + wait;
        left.erase(std::find(left.begin(), left.end(), star));
        if (d.count(star)) at = star;
    }
    if (!l.enemies.empty()) {
        const Cell goal = nearest(l, at, l.enemies);
        for (int i = 0; i < 30; ++i) s += tapAt(l, goal) + "\nwait 1\n";
    }
    return s;
}

// The naive player: the nearest guard, tapped every second.
std::string naiveScript(const Level& l, const fs::path& solutions) {
    std::string s = header(l, solutions);
    if (l.enemies.empty()) return s;
    const Cell goal = nearest(l, l.hero, l.enemies);
    for (int i = 0; i < 45; ++i) s += tapAt(l, goal) + "\nwait 1\n";
    return s;
}

struct Result {
    std::string outcome = "none";
    int stars = 0, score = 0;
};

Result play(const std::string& game, const fs::path& assets, const fs::path& script, const fs::path& work) {
    const fs::path settings = work / "settings.txt";
    std::error_code ignored;
    fs::remove(settings, ignored);
    const std::string cmd = "WOBBET_ASSETS='" + assets.string() + "' WOBBET_SETTINGS='" + settings.string() +
                            "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + game +
                            "' --headless --no-render --replay '" + script.string() + "' 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::string out;
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    std::smatch m;
    static const std::regex closing(
        R"(replay: frames=\d+ screen=\S+ outcome=(\w+)(?: stars=(\d+))?(?: score=(\d+))?)");
    if (std::regex_search(out, m, closing)) {
        r.outcome = m[1];
        if (m[2].matched) r.stars = std::atoi(m[2].str().c_str());
        if (m[3].matched) r.score = std::atoi(m[3].str().c_str());
    }
    return r;
}

// What a cell is for the near-copy measure: wall, water, or open ground (objects and decorations
// stand on ground).
char classOf(char c) { return c == '#' ? '#' : (c == '~' || c == '=') ? '~' : '.'; }

// The share of cells two maps of one size have in common among those either map builds on (its
// walls and water inside the border), at the best shift of up to two tiles: open ground alone, which
// every map has most of, makes no two maps alike.
double likeness(const Level& a, const Level& b) {
    const auto& ga = a.source.grid;
    const auto& gb = b.source.grid;
    if (ga.size() != gb.size() || ga.front().size() != gb.front().size()) return 0;
    const int h = int(ga.size()), w = int(ga.front().size());
    auto at = [&](const std::vector<std::string>& g, int r, int c) {
        return (r < 1 || c < 1 || r >= h - 1 || c >= w - 1) ? '.' : classOf(g[size_t(r)][size_t(c)]);
    };
    double best = 0;
    for (int sx = -2; sx <= 2; ++sx)
        for (int sy = -2; sy <= 2; ++sy) {
            int same = 0, either = 0;
            for (int r = 1; r < h - 1; ++r)
                for (int c = 1; c < w - 1; ++c) {
                    const char x = at(ga, r, c), y = at(gb, r + sy, c + sx);
                    if (x == '.' && y == '.') continue;
                    ++either;
                    same += x == y;
                }
            if (either) best = std::max(best, double(same) / either);
        }
    return best;
}

int gestures(const fs::path& script) {
    std::ifstream in(script);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.starts_with("tap ") || line.starts_with("pull ") || line.starts_with("twotap")) ++n;
    return n;
}

// Whether the solution's last gesture steps into a guard's line (its comment says so).
bool endsInALine(const fs::path& script) {
    std::ifstream in(script);
    std::string line, last;
    while (std::getline(in, line))
        if (line.starts_with("tap ") || line.starts_with("pull ")) last = line;
    return last.find("line") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    for (const char* need : {"--game", "--assets", "--levels", "--solutions", "--out"})
        if (!args.count(need)) {
            std::fprintf(
                stderr,
                "usage: levelprobe --game WOBBET --assets DIR --levels DIR --solutions DIR --out REPORT.md "
                "[--work DIR]\n");
            return 2;
        }
    const fs::path levelsDir = args["--levels"], solutions = args["--solutions"];
    const fs::path work =
        args.count("--work") ? fs::path(args["--work"]) : fs::temp_directory_path() / "levelprobe";
    fs::create_directories(work);

    std::vector<Level> all;
    for (const auto& e : fs::directory_iterator(levelsDir)) {
        const std::string n = e.path().filename().string();
        if (!std::regex_match(n, std::regex(R"(z[1-5]_\d\d\.level)"))) continue;
        std::string error;
        Level l = load(e.path(), &error);
        if (!error.empty()) {
            std::fprintf(stderr, "levelprobe: %s\n", error.c_str());
            return 1;
        }
        all.push_back(std::move(l));
    }
    std::sort(all.begin(), all.end(), [](const Level& a, const Level& b) { return a.number < b.number; });

    std::ostringstream out;
    out << "| level | map | size (tiles) | larger than the view | par time | gestures | greedy | naive | "
           "ends in a line | mechanics |\n|---|---|---|---|---|---|---|---|---|---|\n";
    struct StageSum {
        double time = 0, gestures = 0;
        int levels = 0, larger = 0;
    };
    std::map<int, StageSum> stages;
    int greedyWins = 0, naiveWins = 0, lineEndings = 0, larger = 0;
    std::vector<std::string> unfair;
    for (const Level& l : all) {
        const fs::path solution = solutions / (l.name + ".script");
        const Result par = play(args["--game"], args["--assets"], solution, work);
        // The score is 9000 a star plus 30000 less 13 a second of play.
        const double seconds = par.outcome == "won" ? (9000.0 * par.stars + 30000.0 - par.score) / 13.0 : 0;
        const fs::path g = work / (l.name + "_greedy.script"), n = work / (l.name + "_naive.script");
        std::ofstream(g) << greedyScript(l, solutions);
        std::ofstream(n) << naiveScript(l, solutions);
        const Result greedy = play(args["--game"], args["--assets"], g, work);
        const Result naive = play(args["--game"], args["--assets"], n, work);
        auto said = [](const Result& r) -> std::string {
            if (r.outcome == "won")
                return "won, " + std::to_string(r.stars) + (r.stars == 1 ? " star" : " stars");
            return r.outcome == "none" ? "undecided" : r.outcome;
        };
        const int w = int(l.source.grid.front().size()), h = int(l.source.grid.size());
        const bool big = w > kViewTilesW || h > kViewTilesH;
        const int moves = gestures(solution);
        const bool line = endsInALine(solution);
        std::string mech;
        for (const std::string& m : l.mechanics) mech += (mech.empty() ? "" : ", ") + m;
        char row[512];
        std::snprintf(row, sizeof row, "| %d | %s | %d x %d | %s | %.1f s | %d | %s | %s | %s | %s |\n",
                      l.number, l.name.c_str(), w, h, big ? "yes" : "no", seconds, moves,
                      said(greedy).c_str(), said(naive).c_str(), line ? "yes" : "no", mech.c_str());
        out << row;
        StageSum& s = stages[l.stage];
        s.time += seconds;
        s.gestures += moves;
        ++s.levels;
        s.larger += big;
        larger += big;
        lineEndings += line;
        if (greedy.outcome == "won" && greedy.stars > 1) {
            ++greedyWins;
            unfair.push_back(std::to_string(l.number));
        }
        if (naive.outcome == "won" && naive.stars > 1) ++naiveWins;
        std::fprintf(stderr, "levelprobe: level %d done\n", l.number);
    }
    out << "\n| stage | levels | mean par time | mean gestures | maps larger than the view "
           "|\n|---|---|---|---|---|\n";
    for (const auto& [stage, s] : stages) {
        char row[256];
        std::snprintf(row, sizeof row, "| %d | %d | %.1f s | %.1f | %d |\n", stage, s.levels,
                      s.time / s.levels, s.gestures / s.levels, s.larger);
        out << row;
    }
    out << "\nNear-copies (the share of their wall and water cells inside the border two maps have in "
           "common, "
           "at the best shift of up to two tiles; 60 % or more, 80 % or more is a near-copy):\n\n";
    int pairs = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const double like = likeness(all[i], all[j]);
            if (like < 0.60) continue;
            char row[128];
            std::snprintf(row, sizeof row, "- levels %d and %d: %.0f %%%s\n", all[i].number, all[j].number,
                          like * 100, like >= 0.80 ? " (a near-copy)" : "");
            out << row;
            ++pairs;
        }
    if (!pairs) out << "- none\n";
    char summary[512];
    std::string greedyList;
    for (const auto& u : unfair) greedyList += (greedyList.empty() ? "" : ", ") + u;
    std::snprintf(summary, sizeof summary,
                  "\nWon with more than one star by the greedy walk: %d level(s)%s%s; by the naive walk: %d. "
                  "Solutions ending in a guard's line: %d of %zu. Maps larger than the view at rest: %d.\n",
                  greedyWins, greedyList.empty() ? "" : " (",
                  greedyList.empty() ? "" : (greedyList + ")").c_str(), naiveWins, lineEndings, all.size(),
                  larger);
    out << summary;
    std::ofstream(args["--out"]) << out.str();
    std::printf("%s", out.str().c_str());
    return 0;
}
