/*
 * Records what painters produce: manifest-style entries, failure messages and copies of sheets,
 * guarded by one mutex. Each asset is written to disk before the lock is taken, so painters on
 * separate threads wait for each other only while recording, and an asset that fails leaves a
 * message and no entry.
 */
#include "common/output.h"

#include <system_error>

namespace art {

// A function-local static is built on first use, so Registration objects in other source files can
// push to it during static initialisation, whatever order those files run in.
std::vector<PainterEntry>& painters() {
    static std::vector<PainterEntry> list;
    return list;
}

void Output::image(const std::string& assetName, const Canvas& c) {
    // fail() locks mutex_ itself, so it must be called before this method takes the lock.
    if (!c.writePng(root_ / assetName)) return fail("cannot write " + assetName);
    std::lock_guard lock(mutex_);
    produced_.insert("image " + assetName);
}

void Output::sheet(const Sheet& s) {
    std::string error;
    if (!s.write(root_, &error)) return fail(error);
    std::lock_guard lock(mutex_);
    produced_.insert("sheet " + s.plistName());
    for (const auto& n : s.frameNames()) produced_.insert("frame " + s.plistName() + " " + n);
    sheets_.push_back(std::make_unique<Sheet>(s));
}

void Output::file(const std::string& assetName, const std::filesystem::path& source) {
    std::error_code ec;
    std::filesystem::create_directories((root_ / assetName).parent_path(), ec);
    std::filesystem::copy_file(source, root_ / assetName, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec) return fail("cannot copy " + source.string() + " to " + assetName + ": " + ec.message());
    std::lock_guard lock(mutex_);
    produced_.insert("file " + assetName);
}

void Output::fail(const std::string& message) {
    std::lock_guard lock(mutex_);
    failures_.push_back(message);
}

std::set<std::string> Output::produced() const {
    std::lock_guard lock(mutex_);
    return produced_;
}

std::vector<std::string> Output::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

std::vector<const Sheet*> Output::sheets() const {
    std::lock_guard lock(mutex_);
    std::vector<const Sheet*> list;
    for (const auto& s : sheets_) list.push_back(s.get());
    return list;
}

}  // namespace art
