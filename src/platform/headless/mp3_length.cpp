#include "mp3_length.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace dy {
namespace {

struct Frame {
    int rate = 0;
    int samples = 0;  // per frame
    size_t bytes = 0;
    size_t sideInfo = 0;  // bytes between the header (and its CRC) and the frame's data
};

// Reads a Layer III frame header; false for anything else (free format included).
bool frameAt(const unsigned char* p, size_t left, Frame& f) {
    if (left < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    int layer = (p[1] >> 1) & 3;
    int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static const int kV1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int kRates[] = {44100, 48000, 32000};
    bool v1 = version == 3;
    int kbps = v1 ? kV1[bitrateIndex] : kV2[bitrateIndex];
    f.rate = kRates[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
    f.samples = v1 ? 1152 : 576;
    f.bytes = static_cast<size_t>((v1 ? 144 : 72) * kbps * 1000 / f.rate + ((p[2] >> 1) & 1));
    bool mono = (p[3] >> 6) == 3;
    f.sideInfo = (v1 ? (mono ? 17 : 32) : (mono ? 9 : 17)) + ((p[1] & 1) ? 0 : 2);
    return true;
}

uint32_t be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

double mp3Seconds(const unsigned char* b, size_t size) {
    size_t at = 0;
    // An ID3v2 tag in front: its size is stored 7 bits a byte.
    if (size >= 10 && std::memcmp(b, "ID3", 3) == 0) {
        size_t tag = (b[6] & 0x7Fu) << 21 | (b[7] & 0x7Fu) << 14 | (b[8] & 0x7Fu) << 7 | (b[9] & 0x7Fu);
        at = 10 + tag + ((b[5] & 0x10) ? 10 : 0);
    }
    Frame first;
    if (at >= size || !frameAt(b + at, size - at, first) || first.bytes > size - at) return 0;

    // lame's first frame holds no sound but the stream's figures ("Xing" when the bit rate
    // varies, "Info" when it does not) and, after them, its own tag with the delay and
    // padding it added.
    size_t tag = at + 4 + first.sideInfo;
    if (tag + 8 <= size && (std::memcmp(b + tag, "Xing", 4) == 0 || std::memcmp(b + tag, "Info", 4) == 0)) {
        uint32_t flags = be32(b + tag + 4);
        size_t p = tag + 8;
        if (!(flags & 1) || p + 4 > size) return 0;
        uint64_t frames = be32(b + p);
        p += 4 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
        uint64_t samples = frames * static_cast<uint64_t>(first.samples);
        if (p + 24 <= size && (std::memcmp(b + p, "LAME", 4) == 0 || std::memcmp(b + p, "Lavc", 4) == 0)) {
            uint64_t delay = static_cast<uint64_t>(b[p + 21]) << 4 | b[p + 22] >> 4;
            uint64_t padding = static_cast<uint64_t>(b[p + 22] & 0x0F) << 8 | b[p + 23];
            samples = samples > delay + padding ? samples - delay - padding : 0;
        }
        return static_cast<double>(samples) / first.rate;
    }

    // No header of figures: count the frames, as far as they run unbroken.
    uint64_t samples = 0;
    Frame f;
    while (at < size && frameAt(b + at, size - at, f) && f.bytes <= size - at) {
        samples += static_cast<uint64_t>(f.samples);
        at += f.bytes;
    }
    return static_cast<double>(samples) / first.rate;
}

double mp3FileSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return mp3Seconds(bytes.data(), bytes.size());
}

}  // namespace dy
