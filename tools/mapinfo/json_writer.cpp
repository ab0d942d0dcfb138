/*
 * Builds JSON text by appending to one string as calls arrive. Keys, values and opening brackets
 * first pass through separator(), which decides on a comma from a stack with one flag per open
 * container and from whether a key was just written. Strings go through quoted(), which checks
 * multi-byte sequences with utf8Length(). Callers must close containers in the reverse order of
 * opening.
 */
#include "json_writer.h"

#include "io/number_text.h"

#include <cmath>

namespace mapinfo {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t utf8Length(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    if (c >= 0xc2 && c <= 0xdf)
        n = 2, cp = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef)
        n = 3, cp = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    // Rejects overlong forms, surrogates and values past U+10FFFF: e0 80 80 decodes to 0, below
    // 0x800, so it returns 0. Two-byte forms need no minimum test, since lead 0xc2 already gives
    // at least 0x80.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return n;
}

}  // namespace

std::string JsonWriter::quoted(std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c >= 0x80) {
            size_t n = utf8Length(s, i);
            if (n == 0) {
                out += "\xef\xbf\xbd";  // U+FFFD for a byte that is not UTF-8
                // Skips one byte only, so a valid character right after a bad byte is kept.
                ++i;
            } else {
                out.append(s.substr(i, n));
                i += n;
            }
            continue;
        } else {
            out += char(c);
        }
        ++i;
    }
    out += '"';
    return out;
}

void JsonWriter::separator() {
    // Any comma went before the key, so its value adds none.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        if (hasItems_.back()) out_ += ',';
        hasItems_.back() = true;
    }
}

void JsonWriter::open(char c) {
    separator();
    out_ += c;
    hasItems_.push_back(false);
}

void JsonWriter::close(char c) {
    // Needs a matching open(), which already marked the parent as non-empty, so a following
    // sibling gets its comma.
    hasItems_.pop_back();
    out_ += c;
}

void JsonWriter::key(std::string_view k) {
    separator();
    out_ += quoted(k);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::value(std::string_view s) {
    separator();
    out_ += quoted(s);
}

void JsonWriter::value(double d) {
    separator();
    if (!std::isfinite(d)) {
        out_ += "null";
        return;
    }
    out_ += wisp::formatDouble(d);
}

void JsonWriter::value(long long i) {
    separator();
    out_ += std::to_string(i);
}

void JsonWriter::value(bool b) {
    separator();
    out_ += b ? "true" : "false";
}

}  // namespace mapinfo
