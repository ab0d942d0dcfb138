/*
 * Turns drawings into one texture and a property list that tells where each frame lies in it.
 * add() cuts a canvas down to its visible box and keeps a copy of those pixels by name; write()
 * then merges equal frames, packs the rest on shelves, copies them into the texture and saves the
 * picture before the list. Since the map is sorted by name, the same frames give the same layout
 * in whatever order they were added.
 */
#include "common/sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace art {

Sheet::Sheet(std::string plistName) : plistName_(std::move(plistName)) {}

void Sheet::add(const std::string& frameName, const Canvas& c) {
    cairo_surface_t* s = const_cast<Canvas&>(c).surface();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int W = c.width(), H = c.height();
    auto at = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4); };
    // The box starts inside out, so the first visible pixel sets all four sides; x1 still at -1
    // after the scan means there was none. Alpha is the top byte of an ARGB32 word, hence the
    // shift by 24.
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (at(x, y) >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    Frame f;
    f.srcW = W;
    f.srcH = H;
    if (x1 < 0) {  // fully transparent: keep one pixel in the middle
        x0 = x1 = W / 2;
        y0 = y1 = H / 2;
    }
    // Grow the box so that the untrimmed margins are even on both axes: the
    // centre offset is then a whole number of pixels.
    if (((W - (x1 - x0 + 1)) & 1) != 0) {
        // Example: W = 10 with columns 3 to 5 visible leaves a margin of 7, so x1 grows to 6 and
        // the margin is 6. When the box already touches the right edge, an odd margin means at
        // least one free column on the left, so x0 cannot go below 0.
        if (x1 + 1 < W)
            ++x1;
        else
            --x0;
    }
    if (((H - (y1 - y0 + 1)) & 1) != 0) {
        if (y1 + 1 < H)
            ++y1;
        else
            --y0;
    }
    f.trimX = x0;
    f.trimY = y0;
    f.w = x1 - x0 + 1;
    f.h = y1 - y0 + 1;
    f.pixels.resize(static_cast<size_t>(f.w) * f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) f.pixels[static_cast<size_t>(y) * f.w + x] = at(x0 + x, y0 + y);
    frames_[frameName] = std::move(f);
}

std::vector<std::string> Sheet::frameNames() const {
    std::vector<std::string> names;
    for (const auto& [n, f] : frames_) names.push_back(n);
    return names;
}

std::pair<int, int> Sheet::frameSize(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) return {0, 0};
    return {it->second.srcW, it->second.srcH};
}

void Sheet::drawFrame(const std::string& name, cairo_t* cr, double x, double y) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    const Frame& f = it->second;
    // The surface borrows the frame's pixels rather than copying them. Rows are packed at w * 4
    // bytes, which is already the stride ARGB32 needs.
    cairo_surface_t* img = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(f.pixels.data())), CAIRO_FORMAT_ARGB32, f.w,
        f.h, f.w * 4);
    cairo_set_source_surface(cr, img, x + f.trimX, y + f.trimY);
    cairo_paint(cr);
    cairo_surface_destroy(img);
}

namespace {

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

}  // namespace

bool Sheet::write(const std::filesystem::path& root, std::string* error) const {
    // Identical drawings become aliases of the first name (map order: sorted, so stable).
    std::vector<std::pair<std::string, const Frame*>> unique;
    std::map<std::string, std::vector<std::string>> aliases;
    // With names a, b, c where a and c look alike, unique holds a and b, and aliases[a] holds c.
    // Size and trim must match too, since an alias shares the whole entry of its first name.
    for (const auto& [name, f] : frames_) {
        bool found = false;
        for (auto& [uname, uf] : unique) {
            if (uf->srcW == f.srcW && uf->srcH == f.srcH && uf->w == f.w && uf->h == f.h &&
                uf->trimX == f.trimX && uf->trimY == f.trimY && uf->pixels == f.pixels) {
                aliases[uname].push_back(name);
                found = true;
                break;
            }
        }
        if (!found) unique.emplace_back(name, &f);
    }

    // Shelf packing, tallest first, with a 2-pixel gap against filtering bleed.
    const int gap = 2;
    // Sorting indices rather than the frames keeps pos[i] in step with unique[i]; the stable sort
    // leaves equal heights in name order.
    std::vector<size_t> order(unique.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return unique[a].second->h > unique[b].second->h; });
    long area = 0;
    int widest = 0;
    for (auto& [n, f] : unique) {
        area += static_cast<long>(f->w + gap) * (f->h + gap);
        widest = std::max(widest, f->w + gap);
    }
    std::vector<std::pair<int, int>> pos(unique.size());
    // Start at the smallest doubling of 64 that holds the widest frame and whose square covers the
    // total area. Ten different 100 x 100 frames need 10 * 102 * 102 = 104040, so 256 is too small
    // and 512 is tried first. With no frames the result is a 64 x 1 texture.
    int texW = 64, texH = 0;
    while (texW < widest || static_cast<long>(texW) * texW < area) texW *= 2;
    for (;; texW *= 2) {
        if (texW > 2048) {
            if (error) *error = plistName_ + ": frames do not fit in 2048 x 2048";
            return false;
        }
        int x = 0, y = 0, shelf = 0;
        for (size_t i : order) {
            const Frame* f = unique[i].second;
            // The first frame on a shelf is its tallest, so it sets the shelf's height. At 512
            // wide, five 102-wide cells fill 510 and the sixth opens a new shelf at y = 102.
            if (x + f->w + gap > texW) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            pos[i] = {x, y};
            x += f->w + gap;
            shelf = std::max(shelf, f->h + gap);
        }
        int used = y + shelf;
        texH = 1;
        while (texH < used) texH *= 2;
        // Ten such frames use 204 rows, rounded up to 256. A layout that is too tall is dropped
        // and packed again at twice the width, until the width passes 2048 and write() fails.
        if (texH <= 2048 && texH <= texW * 2) break;
    }

    Canvas tex(texW, texH);
    cairo_surface_t* s = tex.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (size_t i = 0; i < unique.size(); ++i) {
        const Frame* f = unique[i].second;
        for (int y = 0; y < f->h; ++y)
            std::memcpy(data + (pos[i].second + y) * stride + pos[i].first * 4,
                        f->pixels.data() + static_cast<size_t>(y) * f->w, static_cast<size_t>(f->w) * 4);
    }
    cairo_surface_mark_dirty(s);

    std::filesystem::path plist = root / plistName_;
    std::filesystem::path png = plist;
    png.replace_extension(".png");
    if (!tex.writePng(png)) {
        if (error) *error = "cannot write " + png.string();
        return false;
    }

    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      << "    <key>frames</key>\n    <dict>\n";
    for (size_t i = 0; i < unique.size(); ++i) {
        const auto& [name, f] = unique[i];
        // Margins are even (see add), so these are exact.
        int offX = (2 * f->trimX + f->w - f->srcW) / 2;
        // The offset runs from the image's centre to the box's centre with y pointing up, while
        // trimY counts down. With srcH 20, trimY 2 and h 6 the box centre is 5 rows down and the
        // image centre 10, so offY = (20 - 4 - 6) / 2 = 5.
        int offY = (f->srcH - 2 * f->trimY - f->h) / 2;
        o << "        <key>" << xmlEscape(name) << "</key>\n        <dict>\n"
          << "            <key>aliases</key>\n            <array>";
        auto al = aliases.find(name);
        if (al != aliases.end())
            for (const auto& a : al->second) o << "<string>" << xmlEscape(a) << "</string>";
        o << "</array>\n"
          << "            <key>spriteOffset</key>\n            <string>{" << offX << "," << offY
          << "}</string>\n"
          << "            <key>spriteSize</key>\n            <string>{" << f->w << "," << f->h
          << "}</string>\n"
          << "            <key>spriteSourceSize</key>\n            <string>{" << f->srcW << "," << f->srcH
          << "}</string>\n"
          << "            <key>textureRect</key>\n            <string>{{" << pos[i].first << ","
          << pos[i].second << "},{" << f->w << "," << f->h << "}}</string>\n"
          << "            <key>textureRotated</key>\n            <false/>\n        </dict>\n";
    }
    // Only the file name is stored, without a folder, as the texture lies beside the list.
    std::string texName = png.filename().string();
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>3</integer>\n"
      << "        <key>pixelFormat</key>\n        <string>RGBA8888</string>\n"
      << "        <key>premultiplyAlpha</key>\n        <false/>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(texName) << "</string>\n"
      << "        <key>size</key>\n        <string>{" << texW << "," << texH << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(texName) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    std::ofstream out(plist, std::ios::binary);
    out << o.str();
    if (!out) {
        if (error) *error = "cannot write " + plist.string();
        return false;
    }
    return true;
}

}  // namespace art
