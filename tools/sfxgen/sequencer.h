#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "sfxgen/audio_buffer.h"
#include "sfxgen/instruments.h"

namespace sfxgen {

struct Note {
    double beat = 0.0;   // start, from the top of the loop
    double beats = 1.0;  // how long the key is held
    float midi = 60.0f;
    float velocity = 1.0f;
};

struct Track {
    Instrument instrument = nullptr;
    std::vector<Note> notes;
    float gain = 1.0f;
    float pan = 0.0f;
    // Tempo-synced echo, each repeat on the other side and quieter by echoGain.
    double echoBeats = 0.0;
    float echoGain = 0.0f;
    int echoes = 0;
};

struct Song {
    double bpm = 120.0;
    int beatsPerBar = 4;
    int bars = 1;
    std::vector<Track> tracks;
};

double FramesPerBeat(const Song& song);
std::size_t LoopFrames(const Song& song);

// One pass of the loop; notes ringing past the end are folded into the start, so the buffer
// plays seamlessly on repeat. Level is whatever the mix adds up to.
StereoBuffer RenderLoop(const Song& song);

// Compact melody text: "E5/4 G5/2 r/2 | C6/8 ..." - pitch (or r for rest) and length in
// sixteenths; '|' marks a bar line and must land on one. Throws std::invalid_argument.
std::vector<Note> ParseNotes(std::string_view text, int beatsPerBar = 4);

}  // namespace sfxgen
