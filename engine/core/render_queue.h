// RenderQueue: the frame's draw list, batched by texture.
//
// Nodes draw by adding triangles in their own space; the queue maps them
// through the current node-to-window transform and collects consecutive
// triangles that use the same texture into one device call. A change of
// texture (a plain-colour draw counts as the "no texture" texture) closes the
// batch, so the number of texture switches equals the number of runs of equal
// texture in drawing order. The batches reach the device when the frame
// ends: a plain opaque quad over the whole output (a black cover) drops what
// was queued under it, which nobody would see. The counts (of what reached
// the device) stay readable after the frame ends, for tests and benchmarks.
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

    /// Counts of the frame last drawn.
    const FrameStats& stats() const { return stats_; }

    /// Limits what follows to `windowPixels` (intersected with any outer limit) until popClip.
    void pushClip(const Rect& windowPixels);
    /// Lifts the innermost limit.
    void popClip();

private:
    // A run of triangles with one texture under one clip; indices count from its first vertex.
    struct Batch {
        DeviceTexture* texture = nullptr;
        int clip = -1;  // into clipRects_, -1 for none
        std::size_t firstVertex = 0, firstIndex = 0;
    };
    void use(DeviceTexture* texture, int vertexCount);
    void startBatch(DeviceTexture* texture);
    bool coversOutput(const Vec2 windowCorners[4]) const;
    void dropQueued();
    void submit();

    GraphicsDevice* device_ = nullptr;
    float pointScale_ = 1;
    Size output_;
    AffineTransform transform_;
    std::vector<Batch> batches_;
    std::vector<Vertex> vertices_;  // the whole frame's
    std::vector<int> indices_;
    std::vector<Rect> clips_;      // the limits in force, innermost last
    std::vector<Rect> clipRects_;  // every limit the frame's batches use
    int clip_ = -1;                // the limit in force, into clipRects_
    FrameStats stats_;
};

}  // namespace wisp
