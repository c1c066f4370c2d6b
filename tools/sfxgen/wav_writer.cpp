/*
 * Encodes a stereo float buffer as a 16-bit PCM WAV in memory and puts it on disk. WriteWav
 * creates the folder, encodes the whole file, writes it under a temporary name and renames that
 * over the target. It reports failure by returning false and, if error is not null, a message
 * starting with the path.
 */
#include "sfxgen/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

namespace sfxgen {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;

void Put(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

// RIFF is little-endian whatever the host is.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::int16_t ToPcm16(float sample) {
    // For 0.5 this gives 16383.5, which lrint turns into 16384 in the default rounding mode.
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lrint(scaled));
}

std::vector<std::uint8_t> EncodeWav(const StereoBuffer& buffer) {
    const auto dataBytes =
        static_cast<std::uint32_t>(buffer.frames() * kChannels * kBytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    PutLe(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, kChannels, 2);
    PutLe(out, kSampleRate, 4);
    PutLe(out, kSampleRate * kChannels * kBytesPerSample, 4);
    PutLe(out, kChannels * kBytesPerSample, 2);
    PutLe(out, 8 * kBytesPerSample, 2);
    Put(out, "data");
    PutLe(out, dataBytes, 4);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        // Left and right alternate frame by frame; the unsigned cast keeps the bit pattern, so -1
        // is written as FF FF.
        PutLe(out, static_cast<std::uint16_t>(ToPcm16(buffer.left[i])), 2);
        PutLe(out, static_cast<std::uint16_t>(ToPcm16(buffer.right[i])), 2);
    }
    return out;
}

bool WriteWav(const std::filesystem::path& path, const StereoBuffer& buffer, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = path.string() + ": " + why;
        return false;
    };
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return fail("cannot create folder: " + ec.message());
    }
    const std::vector<std::uint8_t> bytes = EncodeWav(buffer);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) return fail("cannot open for writing");
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) return fail("write failed");
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return fail("cannot replace file");
    }
    return true;
}

}  // namespace sfxgen
