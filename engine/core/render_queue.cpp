/*
 * Turns the draw calls of one frame into as few device calls as drawing order allows. Draws append
 * to shared vertex and index arrays, and a batch records only where its run starts, along with its
 * texture and clip. Nothing reaches the device until end() submits the batches, so begin() must
 * open the frame, and clip rectangles stay stored until then.
 */
#include "core/render_queue.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace wisp {

namespace {
// A draw is never split: one larger than this gets a batch of its own.
constexpr std::size_t kMaxBatchVertices = 1 << 16;  // keeps one device call's buffers bounded
// Atomic, so devices constructed on different threads still get distinct ids.
std::atomic<uint64_t> g_nextDeviceId{1};
}  // namespace

GraphicsDevice::GraphicsDevice() : id_(g_nextDeviceId++) {}

// Pixels are four bytes each, row after row: with width 10, (3, 2) starts at byte (2 * 10 + 3) * 4
// = 92. Coordinates outside the image read as transparent black.
Color4B Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Clears the counts here rather than in end(), so they can be read between frames. With a null
// device the frame is still batched and counted, but no device call is made.
void RenderQueue::begin(GraphicsDevice* device, float pointScale) {
    device_ = device;
    pointScale_ = pointScale;
    output_ = device ? device->outputSize() : Size();
    stats_ = {};
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    clipRects_.clear();
    clip_ = -1;
    transform_ = {};
}

void RenderQueue::end() {
    submit();
    batches_.clear();
    clips_.clear();
    clipRects_.clear();
    clip_ = -1;
    device_ = nullptr;
}

void RenderQueue::pushClip(const Rect& r) {
    Rect clip = r;
    // Intersects with the limit in force, which already includes those outside it. An outer x
    // range of 0..100 and an inner one of 80..150 leave 80..100; an inner 120..150 would give
    // width -20, clamped to 0.
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(o.minX(), r.minX()), y0 = std::max(o.minY(), r.minY());
        float x1 = std::min(o.maxX(), r.maxX()), y1 = std::min(o.maxY(), r.maxY());
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(clip);
    // Only appended to during a frame, because queued batches refer to these rectangles by index
    // until submit().
    clipRects_.push_back(clip);
    clip_ = static_cast<int>(clipRects_.size()) - 1;
}

void RenderQueue::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (clips_.empty()) {
        clip_ = -1;
    } else {
        // The outer limit gets a new index, so drawing after the pop starts a new batch even
        // though the rectangle is the same as before.
        clipRects_.push_back(clips_.back());
        clip_ = static_cast<int>(clipRects_.size()) - 1;
    }
}

void RenderQueue::startBatch(DeviceTexture* texture) {
    // Stores no end: a batch runs to the start of the next one, or to the end of the arrays.
    batches_.push_back({texture, clip_, vertices_.size(), indices_.size()});
}

void RenderQueue::use(DeviceTexture* texture, int vertexCount) {
    if (batches_.empty()) {
        startBatch(texture);
        return;
    }
    const Batch& b = batches_.back();
    // A batch of 65532 vertices still takes a quad (65536 in total); one of 65533 does not.
    bool full = vertices_.size() - b.firstVertex + static_cast<std::size_t>(vertexCount) > kMaxBatchVertices;
    if (b.texture != texture || b.clip != clip_ || full) startBatch(texture);
}

bool RenderQueue::coversOutput(const Vec2 c[4]) const {
    // Under a clip the quad may not reach the whole output, so what lies below must stay.
    if (clip_ >= 0 || output_.width <= 0 || output_.height <= 0) return false;
    // Corners in the order bottom-left, bottom-right, top-left, top-right, upright on screen.
    bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x;
    if (!upright) return false;
    // Min and max let a mirrored quad count as a cover too.
    float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
    float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    return x0 <= 0 && y0 <= 0 && x1 >= output_.width && y1 >= output_.height;
}

void RenderQueue::dropQueued() {
    batches_.clear();
    vertices_.clear();
    indices_.clear();
}

void RenderQueue::submit() {
    // Tracks the clip last given to the device, so setClipRect is called only on a change; the
    // reset after the loop leaves no clip behind for the next frame.
    int deviceClip = -1;
    DeviceTexture* last = nullptr;
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        std::size_t vertexEnd = i + 1 < batches_.size() ? batches_[i + 1].firstVertex : vertices_.size();
        std::size_t indexEnd = i + 1 < batches_.size() ? batches_[i + 1].firstIndex : indices_.size();
        if (indexEnd == b.firstIndex) continue;
        if (b.clip != deviceClip && device_) {
            device_->setClipRect(b.clip >= 0 ? &clipRects_[b.clip] : nullptr);
            deviceClip = b.clip;
        }
        if (device_) {
            device_->drawTriangles(b.texture, vertices_.data() + b.firstVertex,
                                   static_cast<int>(vertexEnd - b.firstVertex),
                                   indices_.data() + b.firstIndex, static_cast<int>(indexEnd - b.firstIndex));
        }
        if (stats_.drawCalls == 0 || b.texture != last) ++stats_.textureSwitches;
        last = b.texture;
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(indexEnd - b.firstIndex) / 3;
    }
    if (deviceClip >= 0 && device_) device_->setClipRect(nullptr);
}

void RenderQueue::addQuad(DeviceTexture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4B color) {
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = transform_.apply(corners[i]);
    // Must come before use(): dropping empties the batch list, and the cover then opens the first
    // batch itself.
    if (!texture && color.a == 255 && coversOutput(p)) dropQueued();
    use(texture, 4);
    // Indices count from the batch's first vertex, since submit() passes the device a pointer to
    // that vertex. With 8 vertices already in the batch, the quad's indices are 8, 9, 10, 10, 9,
    // 11.
    int base = static_cast<int>(vertices_.size() - batches_.back().firstVertex);
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i].x, p[i].y, color, uvs[i].x, uvs[i].y});
    for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
}

void RenderQueue::addRect(const Rect& r, Color4B color) {
    const Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    const Vec2 uvs[4] = {};
    addQuad(nullptr, corners, uvs, color);
}

void RenderQueue::drawLine(Vec2 from, Vec2 to, float width, Color4B color) {
    // Only the end points go through the transform; the width is added afterwards in window
    // pixels, so node scale doesn't thicken the line.
    Vec2 a = transform_.apply(from), b = transform_.apply(to);
    Vec2 d = b - a;
    float len = d.length();
    if (len <= 0 || width <= 0) return;
    float half = width * pointScale_ * 0.5f;
    // Perpendicular to the line, with length `half`: for d = (3, 4) and half = 1.5, n is (-1.2,
    // 0.9).
    Vec2 n = Vec2(-d.y, d.x) * (half / len);
    Vertex v[4] = {{a.x + n.x, a.y + n.y, color},
                   {a.x - n.x, a.y - n.y, color},
                   {b.x + n.x, b.y + n.y, color},
                   {b.x - n.x, b.y - n.y, color}};
    const int idx[6] = {0, 1, 2, 2, 1, 3};
    addTriangles(nullptr, v, 4, idx, 6);
}

void RenderQueue::addTriangles(DeviceTexture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // A bad index would make the device read outside the batch: refuse the whole draw.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    use(texture, vertexCount);
    int base = static_cast<int>(vertices_.size() - batches_.back().firstVertex);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

}  // namespace wisp
