// Lengths of sound files read from their headers, for a device that plays nothing but must
// still let sounds end on time.
#pragma once

#include <string>

namespace eng {

// Seconds of sound in a PCM WAV file; false with a reason when unreadable.
bool ReadWavLength(const std::string& path, float* seconds, std::string* error);

// Seconds of sound in an Ogg Vorbis file: the sample position of its last whole page over the
// rate in the identification header (a file cut short reads as the part that is there). False
// with a reason when unreadable or without any sound.
bool ReadOggVorbisLength(const std::string& path, float* seconds, std::string* error);

}  // namespace eng
