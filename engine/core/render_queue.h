// RenderQueue: the frame's draw list, batched by texture.
//
// Nodes draw by adding triangles in their own space; the queue maps them
// through the current node-to-window transform and collects consecutive
// triangles that use the same texture into one device call. A change of
// texture (a plain-colour draw counts as the "no texture" texture) closes the
// batch, so the number of texture switches equals the number of runs of equal
// texture in drawing order. The counts of a frame stay readable after it
// ends, for tests and benchmarks.
#pragma once

#include "base/geometry.h"
#include "core/graphics_device.h"

#include <vector>

namespace wisp {

struct FrameStats {
    int drawCalls = 0;        ///< device draw calls made
    int textureSwitches = 0;  ///< batches started with a texture different from the one before
    int triangles = 0;
};

class RenderQueue {
public:
    /// Points per window pixel is not known here: `pointScale` is window pixels per design point,
    /// used for line widths.
    void begin(GraphicsDevice* device, float pointScale);
    /// Flushes what is left; the frame's stats stay until the next begin.
    void end();

    /// The transform drawing goes through (set by Node::visit before each draw).
    void setTransform(const AffineTransform& nodeToWindow) { transform_ = nodeToWindow; }
    /// The node-to-window transform of the node being drawn.
    const AffineTransform& transform() const { return transform_; }
    /// Window pixels per design point.
    float pointScale() const { return pointScale_; }

    /// A textured quad: corners in node space in the order bottom-left, bottom-right,
    /// top-left, top-right, with their texture coordinates.
    void addQuad(DeviceTexture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4B color);
    /// A filled rectangle in node space.
    void addRect(const Rect& rect, Color4B color);
    /// A line in node space, `width` design points wide on screen whatever the node's scale.
    void drawLine(Vec2 from, Vec2 to, float width, Color4B color);
    /// Triangles already in window pixels (indices into `vertices`).
    void addTriangles(DeviceTexture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);

    /// Counts of the frame being drawn or last drawn.
    const FrameStats& stats() const { return stats_; }

    /// Limits what follows to `windowPixels` (intersected with any outer limit) until popClip.
    void pushClip(const Rect& windowPixels);
    /// Lifts the innermost limit.
    void popClip();

private:
    void use(DeviceTexture* texture, int vertexCount);
    void flush();

    GraphicsDevice* device_ = nullptr;
    float pointScale_ = 1;
    AffineTransform transform_;
    DeviceTexture* texture_ = nullptr;
    bool anyBatch_ = false;
    DeviceTexture* lastTexture_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    FrameStats stats_;
};

}  // namespace wisp
