/*
 * Builds the header field by field at fixed offsets, with each number stored byte by byte so that
 * the result does not depend on the machine's byte order.
 */
#include "WavHeader.h"

#include <cstring>

namespace {

// WAV is little-endian whatever the machine.
void putLittleEndian(uint8_t* at, uint32_t value, int bytes) {
    // Lowest byte first: 44100 is 0xAC44, so four bytes become 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::array<uint8_t, wavHeaderSize> wavHeader(uint32_t sampleRate, uint32_t sampleCount) {
    constexpr uint32_t bytesPerSample = 2;
    const uint32_t dataBytes = sampleCount * bytesPerSample;
    std::array<uint8_t, wavHeaderSize> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out the eight bytes of its own tag and size field: 100 samples give 36
    // + 200 = 236.
    putLittleEndian(&h[4], static_cast<uint32_t>(wavHeaderSize - 8) + dataBytes, 4);
    std::memcpy(&h[8], "WAVE", 4);
    std::memcpy(&h[12], "fmt ", 4);
    putLittleEndian(&h[16], 16, 4);  // size of the fmt chunk
    putLittleEndian(&h[20], 1, 2);   // PCM
    putLittleEndian(&h[22], 1, 2);   // mono
    putLittleEndian(&h[24], sampleRate, 4);
    putLittleEndian(&h[28], sampleRate * bytesPerSample, 4);
    putLittleEndian(&h[32], bytesPerSample, 2);
    putLittleEndian(&h[34], 8 * bytesPerSample, 2);
    std::memcpy(&h[36], "data", 4);
    putLittleEndian(&h[40], dataBytes, 4);
    return h;
}
