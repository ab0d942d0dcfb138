// Stands for the phone's liblog in the log test: keeps what it is asked to write.
#include <string>
#include <vector>

namespace {
std::vector<std::string> g_lines;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int __android_log_write(int priority, const char* tag,
                                                               const char* text) {
    g_lines.push_back(std::to_string(priority) + " " + tag + " " + text);
    return 1;
}

// The lines written so far, "priority tag text", and they are forgotten.
__attribute__((visibility("default"))) void fake_log_take(std::vector<std::string>* out) {
    *out = std::move(g_lines);
    g_lines.clear();
}

}  // extern "C"
