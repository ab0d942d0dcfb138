#include "mp3_writer.h"

#include <lame/lame.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace synth {

std::vector<unsigned char> encodeMp3(const Sound& s, int kbps) {
    std::vector<unsigned char> out;
    lame_global_flags* gf = lame_init();
    if (!gf) return out;
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, s.channels);
    lame_set_mode(gf, s.channels == 2 ? JOINT_STEREO : MONO);
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 1);            // the info frame carries delay and padding
    lame_set_write_id3tag_automatic(gf, 0);  // nothing time- or host-dependent in the file
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return out;
    }
    const int chunk = 8192;
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * chunk + 7200));
    bool ok = true;
    for (size_t pos = 0; pos < s.frames() && ok; pos += chunk) {
        const int n = static_cast<int>(std::min<size_t>(chunk, s.frames() - pos));
        const float* r = s.channels == 2 ? s.right.data() + pos : s.left.data() + pos;
        const int got = lame_encode_buffer_ieee_float(gf, s.left.data() + pos, r, n, buf.data(),
                                                      static_cast<int>(buf.size()));
        if (got < 0)
            ok = false;
        else
            out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    if (ok) {
        const int got = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
        if (got < 0)
            ok = false;
        else
            out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    if (ok) {
        // LAME left a placeholder first frame for the info tag; overwrite it now that totals are known.
        std::vector<unsigned char> tag(8192);
        const size_t n = lame_get_lametag_frame(gf, tag.data(), tag.size());
        if (n == 0 || n > tag.size() || n > out.size())
            ok = false;
        else
            std::copy(tag.begin(), tag.begin() + static_cast<long>(n), out.begin());
    }
    lame_close(gf);
    if (!ok) out.clear();
    return out;
}

bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, path, ec);
    return !ec;
}

}  // namespace synth
