/*
 * Writes 16-bit samples to a file at explicit offsets, so data can be appended and the header at
 * offset 0 replaced without seeking. open() empties the file and gives it a header for zero
 * samples; each emit() then adds its slice behind the samples counted so far and renews the
 * header. The count in samplesWritten supplies both the next offset and the header's sizes.
 */
#include "WavFileSink.h"

#include "WavHeader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "WAV samples are written in the machine's byte order");

namespace {

// The header's 32-bit sizes bound the data chunk; what would not fit is not written.
constexpr uint32_t maxSamples = (0xFFFFFFFFu - (wavHeaderSize - 8)) / 2;

// Goes on after a short write and retries one interrupted by a signal; false means that some of
// the bytes may already be in the file.
bool writeAt(int fd, const void* data, std::size_t size, off_t offset) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = pwrite(fd, p, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

}  // namespace

WavFileSink* WavFileSink::open(const std::string& path, int sampleRate) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const auto header = wavHeader(uint32_t(sampleRate), 0);
    if (fd < 0 || !writeAt(fd, header.data(), header.size(), 0)) {
        std::fprintf(stderr, "Sayvox: cannot write the audio file %s: %s\n", path.c_str(), std::strerror(errno));
        if (fd >= 0) close(fd);
        return nullptr;
    }
    return new WavFileSink(fd, sampleRate);
}

WavFileSink::WavFileSink(int fd, int sampleRate) : RealTimeSink(sampleRate), fd(fd), sampleRate(uint32_t(sampleRate)) {}

WavFileSink::~WavFileSink() { close(fd); }

void WavFileSink::emit(const int16_t* samples, std::size_t count) {
    // The count never passes maxSamples, so the unsigned subtraction cannot wrap. A slice that
    // crosses the limit is cut, and later ones are ignored.
    if (count > maxSamples - samplesWritten) count = maxSamples - samplesWritten;
    if (count == 0) return;
    // Data first, then the header that counts it: a reader never finds a size the file lacks.
    if (!writeAt(fd, samples, count * sizeof(int16_t), off_t(wavHeaderSize + std::size_t(samplesWritten) * 2))) return;
    samplesWritten += uint32_t(count);
    const auto header = wavHeader(sampleRate, samplesWritten);
    writeAt(fd, header.data(), header.size(), 0);
}
