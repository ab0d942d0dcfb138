#include "mp3_writer.h"

#include <lame/lame.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace synth {

namespace {
// CRC-16 as the LAME tag uses it (polynomial 0x8005, bit-reflected, start 0).
uint16_t crc16(const unsigned char* p, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Offset of the LAME extension inside the info frame, or 0 when the frame is not as expected.
size_t lameExtension(const std::vector<unsigned char>& f) {
    for (size_t i = 4; i + 8 < f.size() && i < 64; ++i) {
        if (std::memcmp(&f[i], "Info", 4) != 0 && std::memcmp(&f[i], "Xing", 4) != 0) continue;
        const unsigned flags = f[i + 7];
        size_t at = i + 8;
        if (flags & 1) at += 4;    // frame count
        if (flags & 2) at += 4;    // byte count
        if (flags & 4) at += 100;  // seek table
        if (flags & 8) at += 4;    // quality
        return at + 36 <= f.size() && std::memcmp(&f[at], "LAME", 4) == 0 ? at : 0;
    }
    return 0;
}

// Adds extra samples to the delay and padding the tag announces, so decoders drop them.
bool widenTrim(std::vector<unsigned char>& f, unsigned extraStart, unsigned extraEnd) {
    const size_t ext = lameExtension(f);
    if (ext == 0) return false;
    const size_t crcAt = ext + 34;
    if (crc16(f.data(), crcAt) != ((f[crcAt] << 8) | f[crcAt + 1])) return false;  // not the layout we know
    unsigned char* dp = &f[ext + 21];
    const unsigned delay = (dp[0] << 4) | (dp[1] >> 4), padding = ((dp[1] & 0x0F) << 8) | dp[2];
    const unsigned d = delay + extraStart, p = padding + extraEnd;
    if (d > 0xFFF || p > 0xFFF) return false;
    dp[0] = static_cast<unsigned char>(d >> 4);
    dp[1] = static_cast<unsigned char>(((d & 0x0F) << 4) | (p >> 8));
    dp[2] = static_cast<unsigned char>(p & 0xFF);
    const uint16_t crc = crc16(f.data(), crcAt);
    f[crcAt] = static_cast<unsigned char>(crc >> 8);
    f[crcAt + 1] = static_cast<unsigned char>(crc & 0xFF);
    return true;
}
}  // namespace

std::vector<unsigned char> encodeMp3Loop(const Sound& s, int kbps) {
    // The encoder reconstructs the first and last samples of a stream poorly, and a loop
    // hears that at every repeat. Encode the loop with a wrapped piece of itself on either
    // side and let the tag tell decoders to drop those pieces: the kept samples were coded
    // with their true neighbours.
    const size_t k = kLoopContext;
    if (s.frames() < 2 * k) return encodeMp3(s, kbps);
    Sound wide;
    wide.channels = s.channels;
    auto wrap = [&](const std::vector<float>& ch, std::vector<float>& out) {
        out.reserve(ch.size() + 2 * k);
        out.insert(out.end(), ch.end() - static_cast<long>(k), ch.end());
        out.insert(out.end(), ch.begin(), ch.end());
        out.insert(out.end(), ch.begin(), ch.begin() + static_cast<long>(k));
    };
    wrap(s.left, wide.left);
    if (s.channels == 2) wrap(s.right, wide.right);
    std::vector<unsigned char> out = encodeMp3(wide, kbps);
    if (out.empty() || !widenTrim(out, static_cast<unsigned>(k), static_cast<unsigned>(k))) out.clear();
    return out;
}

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
