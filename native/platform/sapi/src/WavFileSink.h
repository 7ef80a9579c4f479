// Speech into a WAV file (16-bit mono PCM), for machines without a sound device and
// for tests. The header is rewritten after every slice, so the file is a complete WAV
// file holding everything heard so far whenever it is read.
#pragma once

#include "RealTimeSink.h"

#include <string>

class WavFileSink final : public RealTimeSink {
public:
    // Creates or empties the file; null, with a message on standard error, when it cannot.
    static WavFileSink* open(const std::string& path, int sampleRate);
    ~WavFileSink() override;

protected:
    void emit(const int16_t* samples, std::size_t count) override;

private:
    WavFileSink(int fd, int sampleRate);
    int fd;
    uint32_t sampleRate;
    uint32_t samplesWritten = 0;
};
