/*
 * Works out how many seconds a WAV or Ogg Vorbis file lasts without decoding any sound. The WAV
 * reader walks the chunks from the front until it has the byte rate and then the size of the
 * sample data. The Ogg reader takes the sample rate from the first page, then searches backwards
 * from the end of the file for the last intact page, whose position is the total. Both write the
 * length only on success and otherwise hand back a reason through Fail().
 */
#include "engine/drivers/null/sound_file_length.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/types.h>

namespace eng {

namespace {

// Little-endian, whatever the machine's own order: 44 AC 00 00 (hex) gives 0xAC44 = 44100. Each
// byte goes through uint8_t first, because a signed char of 0x80 or more would spread its sign
// over the higher bytes.
uint32_t U32(const char* p) {
    return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
}
uint16_t U16(const char* p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}
uint64_t U64(const char* p) {
    return static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32;
}

// Returns false so that a caller can report and leave in one statement. A null error is accepted
// and drops the reason.
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// Ogg's page checksum: CRC-32, polynomial 0x04c11db7, not reflected, computed with the
// checksum field zeroed.
uint32_t OggCrc(const char* data, size_t size) {
    // Built on the first call and kept: entry i is what the top byte i leaves behind after eight
    // single-bit steps, so the loop below can take a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // Bytes 22 to 25 hold the checksum itself. Reading them as zero here lets a page be
        // checked in place, without a copy to blank them in.
        uint8_t byte = (i >= 22 && i < 26) ? 0 : static_cast<uint8_t>(data[i]);
        crc = (crc << 8) ^ table[((crc >> 24) & 0xff) ^ byte];
    }
    return crc;
}

constexpr size_t kPageHeader = 27;

// Size of the whole page starting at p when it fits in [p, end) and its checksum holds; 0
// otherwise.
size_t CheckedPageSize(const char* p, const char* end) {
    // The order of the checks matters: each one proves that the bytes read by the next are inside
    // the buffer, first the fixed header, then the segment table, then the body.
    if (end - p < static_cast<long>(kPageHeader) || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0)
        return 0;
    size_t segments = static_cast<uint8_t>(p[26]);
    if (static_cast<size_t>(end - p) < kPageHeader + segments) return 0;
    // The body is the sum of the table's entries: two segments of 255 and 10 make 265 bytes, so
    // the page is 27 + 2 + 265 = 294.
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<uint8_t>(p[kPageHeader + i]);
    size_t size = kPageHeader + segments + body;
    if (static_cast<size_t>(end - p) < size || OggCrc(p, size) != U32(p + 22)) return 0;
    return size;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File Open(const std::string& path) {
    // The file closes itself on every return path; for a null handle unique_ptr does not call
    // fclose.
    return File(std::fopen(path.c_str(), "rb"), &std::fclose);
}

bool Read(std::FILE* in, char* to, size_t count) {
    return std::fread(to, 1, count, in) == count;
}

// Past the end is no error here: the next read fails.
void Skip(std::FILE* in, uint32_t count) {
    fseeko(in, static_cast<off_t>(count), SEEK_CUR);
}

}  // namespace

bool ReadWavLength(const std::string& path, float* seconds, std::string* error) {
    File file = Open(path);
    std::FILE* in = file.get();
    if (!in) return Fail(error, "file not found");
    char riff[12];
    if (!Read(in, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    uint32_t byteRate = 0;
    bool haveFormat = false;
    char head[8];
    // Chunks may come in any order; skip the ones we do not need.
    while (Read(in, head, 8)) {
        // The size excludes the 8-byte chunk head, and an odd-sized chunk is followed by a pad
        // byte. Without the (size & 1) in the skips, the next head would be read one byte early.
        uint32_t size = U32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !Read(in, fmt, 16)) return Fail(error, "truncated format chunk");
            byteRate = U32(fmt + 8);
            // A zero byte rate must not get through, since the data chunk's size is divided by it.
            haveFormat = U16(fmt + 12) > 0 && byteRate > 0;
            Skip(in, size - 16 + (size & 1));
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The length needs the byte rate, so the format chunk has to come before the data.
            // With 176400 bytes a second, 88200 bytes of data last 0.5 s.
            if (!haveFormat) return Fail(error, "data before a valid format chunk");
            *seconds = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        } else {
            Skip(in, size + (size & 1));
        }
    }
    return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

bool ReadOggVorbisLength(const std::string& path, float* seconds, std::string* error) {
    File file = Open(path);
    std::FILE* in = file.get();
    if (!in) return Fail(error, "file not found");
    // The first page holds the identification header alone.
    std::vector<char> first(kPageHeader + 255 + 30);
    // The buffer has room for the largest segment table (255) and the 30-byte identification
    // header. A shorter file just moves end forward, and the checks below work from that.
    const char* p = first.data();
    const char* end = p + std::fread(first.data(), 1, first.size(), in);
    if (end - p < static_cast<long>(kPageHeader) || std::memcmp(p, "OggS", 4) != 0)
        return Fail(error, "not an Ogg file");
    // Identifies the Vorbis stream, so that pages of another stream in the same file are passed
    // over at the end.
    const uint32_t serial = U32(p + 14);
    const char* packet = p + kPageHeader + static_cast<uint8_t>(p[26]);
    if (end - packet < 16 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0 ||
        U32(packet + 7) != 0)
        return Fail(error, "not an Ogg Vorbis file");
    const uint32_t rate = U32(packet + 12);
    if (rate == 0 || packet[11] == 0) return Fail(error, "bad Vorbis identification header");

    // The last page tells how many samples there are; it sits in the file's last 64 KiB
    // (a page is at most 65,307 bytes).
    std::clearerr(in);
    fseeko(in, 0, SEEK_END);
    const off_t fileSize = ftello(in);
    // Twice the largest page, or the whole file if that is smaller, so there is still something to
    // search when the final page is unusable.
    const off_t tail = std::min<off_t>(fileSize, 65307 * 2);
    std::vector<char> buf(static_cast<size_t>(tail));
    if (tail < 0 || fseeko(in, fileSize - tail, SEEK_SET) != 0 ||
        !Read(in, buf.data(), static_cast<size_t>(tail)))
        return Fail(error, "cannot read the end of the file");
    const char* b = buf.data();
    const char* bend = b + buf.size();
    // Starts at the last offset where a page header still fits: for 100 bytes, at begins at 74 and
    // the first one tried is 73. A buffer shorter than a header skips the loop.
    for (size_t at = buf.size() >= kPageHeader ? buf.size() - kPageHeader + 1 : 0; at-- > 0;) {
        const char* q = b + at;
        // The cheap test for 'O' spares most offsets the full check. "OggS" can also turn up by
        // chance inside packed sound, which the checksum rules out.
        if (*q != 'O' || !CheckedPageSize(q, bend)) continue;
        // Position in samples at the end of the page: 441000 at a rate of 44100 is 10 s.
        uint64_t granule = U64(q + 6);
        // Header pages sit at sample 0; a page without a packet end has no position.
        if (U32(q + 14) != serial || granule == 0 || granule == ~uint64_t{0}) continue;
        *seconds = static_cast<float>(static_cast<double>(granule) / rate);
        return true;
    }
    return Fail(error, "no complete page of sound (cut short?)");
}

}  // namespace eng
