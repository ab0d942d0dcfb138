#include "backend/gles_device.h"

#include "backend/sdl_device.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstddef>
#include <cstring>

// The handle callers hold. Its address stays the same for its whole life while the GL name inside
// may drop to 0, so a lost context leaves no dangling pointers.
struct wisp::DeviceTexture {
    GLuint id = 0;  // 0: none in the current context (lost with an old one)
};

namespace wisp {

namespace {

// Positions in window pixels become clip space here, with y turned up.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec2 u_viewport;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position.x * 2.0 / u_viewport.x - 1.0, 1.0 - a_position.y * 2.0 / u_viewport.y, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// ES 2 fragment shaders have no default float precision, so it has to be declared. The texel is
// multiplied by the vertex colour, which makes opaque white leave the image unchanged.
constexpr const char* kTexturedFragment = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)";

// Used for batches without a texture; it shares the vertex shader and therefore the vertex layout.
constexpr const char* kPlainFragment = R"(
precision mediump float;
varying vec4 v_color;
void main() { gl_FragColor = v_color; }
)";

// Returns 0 on failure, a name GL never gives to a shader, after freeing the shader object. The
// message is cut to fit the 512-byte buffer, and error may be null.
GLuint compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    if (error) *error = std::string("shader does not compile: ") + info;
    glDeleteShader(shader);
    return 0;
}

// Without a current context every GL call is a no-op and glGetString answers null.
bool contextCurrent(std::string* error) {
    if (glGetString(GL_VERSION)) return true;
    if (error) *error = "no GL context is current on this thread";
    return false;
}

// An error left by earlier calls (ours or the host's) would be taken for the next check's own.
// A driver may hold one flag per kind of error, each returned once; a lost context may answer
// forever, hence the bound.
void clearGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

// Needs a current context. If build() fails part way, the unique_ptr destroys the device, and its
// destructor frees whatever was already made.
std::unique_ptr<GlesDevice> GlesDevice::create(int width, int height, std::string* error) {
    if (!contextCurrent(error)) return nullptr;
    std::unique_ptr<GlesDevice> d(new GlesDevice);
    d->setOutputSize(width, height);
    if (!d->build(error)) return nullptr;
    return d;
}

bool GlesDevice::build(std::string* error) {
    auto link = [error](Program& p, const char* fragment) {
        GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
        GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
        if (!fs) {
            if (vs) glDeleteShader(vs);
            return false;
        }
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = GL_FALSE;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[512] = {};
            glGetProgramInfoLog(p.id, sizeof info, nullptr, info);
            if (error) *error = std::string("program does not link: ") + info;
            return false;
        }
        p.position = glGetAttribLocation(p.id, "a_position");
        p.color = glGetAttribLocation(p.id, "a_color");
        p.texCoord = glGetAttribLocation(p.id, "a_texCoord");
        p.viewport = glGetUniformLocation(p.id, "u_viewport");
        p.sampler = glGetUniformLocation(p.id, "u_texture");
        return true;
    };
    if (!link(textured_, kTexturedFragment) || !link(plain_, kPlainFragment)) return false;
    glGenBuffers(1, &buffer_);
    glGenBuffers(1, &indexBuffer_);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture_);
    return true;
}

// Handles that callers have not destroyed are freed here as well, so none may be used after the
// device. After abandonContext() the names are 0 and no GL delete is issued.
GlesDevice::~GlesDevice() {
    for (DeviceTexture* t : textures_) {
        if (t->id) glDeleteTextures(1, &t->id);
        delete t;
    }
    deleteObjects();
}

void GlesDevice::deleteObjects() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (textured_.id) glDeleteProgram(textured_.id);
    if (plain_.id) glDeleteProgram(plain_.id);
}

// At least one pixel either way, because the vertex shader divides by this size.
void GlesDevice::setOutputSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

bool GlesDevice::ownsCurrentContext() const { return textured_.id && glIsProgram(textured_.id) == GL_TRUE; }

void GlesDevice::abandonContext() {
    // The handles stay valid (their owners still hold them); only their GL names go.
    for (DeviceTexture* t : textures_) t->id = 0;
    buffer_ = 0;
    indexBuffer_ = 0;
    textured_ = {};
    plain_ = {};
    current_ = nullptr;
    lost_ = true;
}

bool GlesDevice::remakeContext(std::string* error) {
    // Checked before anything is forgotten, so a call without a context leaves the device as it
    // was.
    if (!contextCurrent(error)) return false;
    // Whatever is left of the old context is not ours to delete in this one.
    abandonContext();
    if (!build(error)) {
        // Half-built programs belong to the new context: free them, and stay lost.
        deleteObjects();
        // Clears the names just deleted, so that the destructor or another attempt does not delete
        // them again.
        abandonContext();
        return false;
    }
    // Handles from before still have id 0 at this point, and drawTriangles() skips them.
    lost_ = false;
    return true;
}

Size GlesDevice::outputSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }

bool GlesDevice::loadImage(const std::string& path, Image& out, std::string* error) {
    return loadImageFile(path, out, error);
}

DeviceTexture* GlesDevice::createTexture(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return nullptr;
    if (image.width > largestTexture_ || image.height > largestTexture_) return nullptr;
    auto* t = new DeviceTexture;
    if (lost_) {
        // No context to put it in: an empty handle, given pixels when the context is remade.
        textures_.insert(t);
        return t;
    }
    clearGlErrors();
    glGenTextures(1, &t->id);
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // ES 2 samples textures of any size only when clamped and without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &t->id);
        delete t;
        return nullptr;
    }
    textures_.insert(t);
    return t;
}

void GlesDevice::destroyTexture(DeviceTexture* texture) {
    // Erasing doubles as the ownership test: a pointer that is not in the set is ignored, so it is
    // neither dereferenced nor deleted twice.
    if (!texture || !textures_.erase(texture)) return;
    if (texture->id) glDeleteTextures(1, &texture->id);
    delete texture;
}

void GlesDevice::setTextureFilter(DeviceTexture* texture, TextureFilter filter) {
    if (!texture || !textures_.count(texture) || !texture->id) return;
    const GLint mode = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
}

void GlesDevice::beginFrame(Color4B c) {
    if (lost_) return;
    // The host's GL state is unknown between frames: set all that drawing relies on.
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Straight alpha, as SDL's blend mode: colour by source alpha, alpha accumulated.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    current_ = nullptr;
}

// Expects buffer_ to be bound already, because glVertexAttribPointer() records the buffer bound at
// the time of the call.
void GlesDevice::use(const Program& p) {
    if (current_ != &p) {
        glUseProgram(p.id);
        current_ = &p;
    }
    // Uniforms belong to a program, so both programs need the size, and it may have changed since.
    // On an 800-pixel width, x = 400 maps to 400 * 2 / 800 - 1 = 0, the centre.
    glUniform2f(p.viewport, static_cast<float>(width_), static_cast<float>(height_));
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(p.position);
    glVertexAttribPointer(p.position, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(p.color);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(p.color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    if (p.texCoord >= 0) {
        glEnableVertexAttribArray(p.texCoord);
        glVertexAttribPointer(p.texCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glUniform1i(p.sampler, 0);
    }
}

void GlesDevice::drawTriangles(DeviceTexture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    if (lost_ || !vertices || vertexCount <= 0 || !indices || indexCount <= 0) return;
    if (texture && !textures_.count(texture)) return;  // another device's, or freed
    if (texture && !texture->id) return;               // lost with an old context, not made again
    // ES 2 indexes with 16 bits: larger batches are drawn unindexed, one copied vertex per
    // index. An index outside the batch would read past it; such a batch draws nothing.
    bool shortIndexed = vertexCount <= 65536;
    shortIndices_.resize(static_cast<std::size_t>(indexCount));
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return;  // a broken batch draws nothing
        shortIndices_[i] = static_cast<uint16_t>(indices[i]);
    }
    const Vertex* data = vertices;
    int count = vertexCount;
    if (!shortIndexed) {
        expanded_.resize(static_cast<std::size_t>(indexCount));
        for (int i = 0; i < indexCount; ++i) expanded_[i] = vertices[indices[i]];
        data = expanded_.data();
        count = indexCount;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex)) * count, data, GL_STREAM_DRAW);
    if (texture) {
        glBindTexture(GL_TEXTURE_2D, texture->id);
        use(textured_);
    } else {
        use(plain_);
    }
    if (shortIndexed) {
        // Indices from a buffer: WebGL draws nothing from client memory, and phones copy it each draw.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(uint16_t)) * indexCount,
                     shortIndices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
}

void GlesDevice::setClipRect(const Rect* r) {
    if (lost_) return;
    // Null turns clipping off.
    if (!r) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Whole pixels covering the rectangle, as the SDL device clips; GL counts rows from the bottom.
    const int x0 = static_cast<int>(std::floor(r->minX())), y0 = static_cast<int>(std::floor(r->minY()));
    const int x1 = static_cast<int>(std::ceil(r->maxX())), y1 = static_cast<int>(std::ceil(r->maxY()));
    glEnable(GL_SCISSOR_TEST);
    // On a 100-pixel height, y from 10.2 to 20.5 covers rows 10 to 20: y0 = 10, y1 = 21, so the
    // box starts at 100 - 21 = 79 and is 11 high. An inverted rectangle gives size 0, which clips
    // everything; glScissor() rejects negative sizes.
    glScissor(x0, height_ - y1, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

void GlesDevice::endFrame() {
    // Hands the queued commands to GL without waiting for them. Nothing is swapped here, so
    // showing the frame is left to the host.
    if (!lost_) glFlush();
}

Image GlesDevice::readPixels() {
    if (lost_) return {};
    Image img;
    img.width = width_;
    img.height = height_;
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<uint8_t> bottomUp(row * height_);
    clearGlErrors();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return {};
    img.rgba.resize(bottomUp.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&img.rgba[static_cast<std::size_t>(y) * row], &bottomUp[(height_ - 1 - y) * row], row);
    return img;
}

}  // namespace wisp
