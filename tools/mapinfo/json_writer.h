// A small streaming JSON writer for the inspection tools: proper string escaping
// (control characters, quotes, and invalid UTF-8 replaced by U+FFFD), commas
// placed automatically, non-finite numbers written as null.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mapinfo {

class JsonWriter {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    /// The key of the next value inside an object.
    void key(std::string_view k);
    void value(std::string_view s);
    void value(const char* s) { value(std::string_view(s)); }
    void value(double d);
    void value(int i) { value(static_cast<long long>(i)); }
    void value(unsigned u) { value(static_cast<long long>(u)); }
    void value(long long i);
    void value(bool b);

    const std::string& text() const { return out_; }
    static std::string quoted(std::string_view s);

private:
    void separator();
    void open(char c);
    void close(char c);
    std::string out_;
    std::vector<bool> hasItems_;
    bool afterKey_ = false;
};

}  // namespace mapinfo
