// The 44-byte header of a 16-bit mono PCM WAV file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t wavHeaderSize = 44;

// The header of a file whose data chunk holds sampleCount samples.
std::array<uint8_t, wavHeaderSize> wavHeader(uint32_t sampleRate, uint32_t sampleCount);
