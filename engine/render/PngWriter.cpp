/*
 * Writes an image as an uncompressed RGBA PNG. Write lays out the rows, wraps them in a zlib
 * stream of stored blocks and passes that to WriteEncoded, which also accepts a ready-made stream,
 * adds the signature and chunks and saves the file. The whole file is built in memory before the
 * path is opened. Both report failure by logging it and returning false.
 */
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The inversion at both ends lets an earlier result be passed back as crc to carry on over further
// data.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the body alone, while the checksum also covers the four type bytes. typeAt is
// an index because the inserts may move the buffer.
void Chunk(std::vector<uint8_t>& out, const char* type, std::span<const uint8_t> body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(out.data() + typeAt, body.size() + 4));
}

}  // namespace

bool PngWriter::Write(const Image& image, const std::string& path) {
    if (image.empty()) {
        Log::Error("not writing {}: the image is empty", path);
        return false;
    }
    const uint32_t w = static_cast<uint32_t>(image.width()), h = static_cast<uint32_t>(image.height());
    // Scanlines with filter type 0, then zlib with stored blocks of at most 65535 bytes.
    std::vector<uint8_t> raw;
    raw.reserve((w * 4 + 1) * h);
    for (uint32_t y = 0; y < h; ++y) {
        raw.push_back(0);
        for (uint32_t x = 0; x < w; ++x) {
            const Rgba8 p = image.at(static_cast<int>(x), static_cast<int>(y));
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    std::vector<uint8_t> z{0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        // 100000 bytes become blocks of 65535 and 34465; only the last carries the final flag.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool final = at + n >= raw.size();
        z.push_back(final ? 1 : 0);
        // Deflate stores the length low byte first, followed by its complement, unlike the
        // big-endian Put32.
        z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                           static_cast<uint8_t>(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
        if (final) break;
    }
    // Adler-32 of the unpacked rows, not of the blocks around them.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    return WriteEncoded(w, h, z, path);
}

// The stream must unpack to h rows of one filter byte and 4 * w colour bytes; this is not checked.
bool PngWriter::WriteEncoded(uint32_t w, uint32_t h, std::span<const uint8_t> zlibStream,
                             const std::string& path) {
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, w);
    Put32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", zlibStream);
    Chunk(png, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("cannot open {} for writing", path);
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose is called first so the file is closed even after a short write, and because buffered
    // data may fail only then.
    if (std::fclose(f) != 0 || !ok) {
        Log::Error("cannot write {}", path);
        return false;
    }
    return true;
}

}  // namespace engine
