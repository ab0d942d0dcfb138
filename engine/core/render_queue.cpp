#include "core/render_queue.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace wisp {

namespace {
constexpr std::size_t kMaxBatchVertices = 1 << 16;  // keeps one device call's buffers bounded
std::atomic<uint64_t> g_nextDeviceId{1};
}  // namespace

GraphicsDevice::GraphicsDevice() : id_(g_nextDeviceId++) {}

bool GraphicsDevice::readImageSize(const std::string& path, int* width, int* height, std::string* error) {
    Image image;
    if (!loadImage(path, image, error)) return false;
    *width = image.width;
    *height = image.height;
    return true;
}

Color4B Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RenderQueue::begin(GraphicsDevice* device, float pointScale) {
    device_ = device;
    pointScale_ = pointScale;
    stats_ = {};
    anyBatch_ = false;
    lastTexture_ = nullptr;
    texture_ = nullptr;
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    transform_ = {};
}

void RenderQueue::end() {
    flush();
    if (!clips_.empty() && device_) device_->setClipRect(nullptr);
    clips_.clear();
    device_ = nullptr;
}

void RenderQueue::pushClip(const Rect& r) {
    flush();
    Rect clip = r;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(o.minX(), r.minX()), y0 = std::max(o.minY(), r.minY());
        float x1 = std::min(o.maxX(), r.maxX()), y1 = std::min(o.maxY(), r.maxY());
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(clip);
    if (device_) device_->setClipRect(&clips_.back());
}

void RenderQueue::popClip() {
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    if (device_) device_->setClipRect(clips_.empty() ? nullptr : &clips_.back());
}

void RenderQueue::use(DeviceTexture* texture, int vertexCount) {
    bool full = vertices_.size() + static_cast<std::size_t>(vertexCount) > kMaxBatchVertices;
    if (!vertices_.empty() && (texture != texture_ || full)) flush();
    if (vertices_.empty()) {
        if (!anyBatch_ || texture != lastTexture_) ++stats_.textureSwitches;
        anyBatch_ = true;
        lastTexture_ = texture;
        texture_ = texture;
    }
}

void RenderQueue::flush() {
    if (vertices_.empty()) return;
    if (device_) {
        device_->drawTriangles(texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size()));
    }
    ++stats_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

void RenderQueue::addQuad(DeviceTexture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4B color) {
    use(texture, 4);
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        Vec2 p = transform_.apply(corners[i]);
        vertices_.push_back({p.x, p.y, color, uvs[i].x, uvs[i].y});
    }
    for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
    stats_.triangles += 2;
}

void RenderQueue::addRect(const Rect& r, Color4B color) {
    const Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    const Vec2 uvs[4] = {};
    addQuad(nullptr, corners, uvs, color);
}

void RenderQueue::drawLine(Vec2 from, Vec2 to, float width, Color4B color) {
    Vec2 a = transform_.apply(from), b = transform_.apply(to);
    Vec2 d = b - a;
    float len = d.length();
    if (len <= 0 || width <= 0) return;
    float half = width * pointScale_ * 0.5f;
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
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    stats_.triangles += indexCount / 3;
}

}  // namespace wisp
