// Encoders attached to a channel: they receive every block pulled from it.
#pragma once

#include "engine/channel.h"

#include <cstddef>

namespace engine {

class Encoder {
public:
    virtual ~Encoder() = default;
    // Takes one block in format (the channel's). False with the thread's error set
    // (BASS_ERROR_WRITE / BASS_ERROR_ENCODER) once the output has failed.
    virtual bool write(const void* data, std::size_t bytes) = 0;
    // Completes the output (WAV sizes, end of the process's input and waiting for it).
    // False with the thread's error set when the output is incomplete or the program failed.
    virtual bool finish() = 0;
    DWORD handle = 0;
};

}  // namespace engine
