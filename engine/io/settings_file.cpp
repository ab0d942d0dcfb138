#include "io/settings_file.h"

#include <charconv>

namespace wisp {

namespace {

constexpr std::string_view kHeader = "wobbet-settings 1";

void escapeInto(std::string_view text, std::string* out) {
    static const char hex[] = "0123456789abcdef";
    for (unsigned char c : text) {
        switch (c) {
            case '\\':
                out->append("\\\\");
                break;
            case '\t':
                out->append("\\t");
                break;
            case '\n':
                out->append("\\n");
                break;
            case '\r':
                out->append("\\r");
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out->append("\\x");
                    out->push_back(hex[c >> 4]);
                    out->push_back(hex[c & 15]);
                } else {
                    out->push_back(char(c));
                }
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(std::string_view text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\':
                out->push_back('\\');
                break;
            case 't':
                out->push_back('\t');
                break;
            case 'n':
                out->push_back('\n');
                break;
            case 'r':
                out->push_back('\r');
                break;
            case 'x': {
                if (i + 2 >= text.size()) return false;
                int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
                if (hi < 0 || lo < 0) return false;
                out->push_back(char(hi * 16 + lo));
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

bool validValue(char type, const std::string& text) {
    if (type == 'b') return text == "0" || text == "1";
    if (type == 'i') {
        int v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
    }
    return true;
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

bool parseSettingsText(std::string_view text, SettingsMap* out, std::string* error) {
    out->clear();
    size_t pos = 0;
    int lineNumber = 0;
    bool ended = false;
    std::string key, value;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) return fail(error, "the last line is cut short");
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (ended) return fail(error, "text after the end line");
        if (lineNumber == 1) {
            if (line != kHeader) return fail(error, "not a settings file (bad first line)");
            continue;
        }
        if (line == "end") {
            ended = true;
            continue;
        }
        size_t tab1 = line.find('\t');
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab1 != 1 || tab2 == std::string_view::npos ||
            line.find('\t', tab2 + 1) != std::string_view::npos)
            return fail(error, "line " + std::to_string(lineNumber) + " is not an entry");
        if (!unescape(line.substr(2, tab2 - 2), &key) || !unescape(line.substr(tab2 + 1), &value))
            return fail(error, "line " + std::to_string(lineNumber) + " has a bad escape");
        char type = line[0];
        if (!validValue(type, value))
            return fail(error, "line " + std::to_string(lineNumber) + " has a bad value");
        (*out)[key] = SettingsEntry{type, value};
    }
    if (lineNumber == 0) return fail(error, "the file is empty");
    if (!ended) return fail(error, "the file is cut short (no end line)");
    return true;
}

std::string formatSettingsText(const SettingsMap& entries) {
    std::string out;
    out.reserve(32 + entries.size() * 32);
    out.append(kHeader).push_back('\n');
    for (const auto& [key, entry] : entries) {
        out.push_back(entry.type);
        out.push_back('\t');
        escapeInto(key, &out);
        out.push_back('\t');
        escapeInto(entry.text, &out);
        out.push_back('\n');
    }
    out.append("end\n");
    return out;
}

}  // namespace wisp
