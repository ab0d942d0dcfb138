// OffscreenGl: an OpenGL ES 2 context drawing into a pixel buffer, with no
// window and no display server (EGL's surfaceless platform where the driver
// has it, such as Mesa's software drivers; otherwise the default display).
//
// Tests and benchmarks make one to run the GLES device where the phone would
// give it a surface. The context is current on the thread that made it until
// the object goes.
#pragma once

#include <memory>
#include <string>

namespace wisp {

class OffscreenGl {
public:
    /// A `width` x `height` RGBA pixel buffer with an ES 2 context, made current; null and
    /// `error` when EGL offers none.
    static std::unique_ptr<OffscreenGl> create(int width, int height, std::string* error);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    /// Makes the context current on the calling thread again.
    bool makeCurrent();
    /// The GL renderer's name (for example "llvmpipe ...").
    std::string renderer() const;

private:
    OffscreenGl() = default;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace wisp
