// Writes the short alarm chime the programs play: two decaying sine tones,
// 16-bit mono PCM at 22050 Hz.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <vector>

namespace {

void Put16(std::ofstream& out, std::uint16_t v) {
    // Low byte first, as RIFF requires, whatever the byte order of the host.
    const char bytes[] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: makechime OUTPUT.wav\n";
        return 2;
    }
    constexpr std::uint32_t kRate = 22050;
    constexpr double kToneSeconds = 0.35;
    const double tones[] = {880.0, 1318.5};
    std::vector<std::int16_t> samples;
    for (const double frequency : tones) {
        // 7717 samples per tone, the fraction being cut off.
        const auto count = static_cast<std::size_t>(kToneSeconds * kRate);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The gain climbs from 0 to 1 over the first 5 ms, so a tone does not start with a
            // click, while the exponential lets it fall to about 12% by its end.
            const double envelope = std::exp(-6.0 * t) * std::min(1.0, t * 200.0);
            // Half scale keeps samples within about ±16383, well inside the 16-bit range.
            const double value = 0.5 * envelope * std::sin(2.0 * std::numbers::pi * frequency * t);
            samples.push_back(static_cast<std::int16_t>(value * 32767.0));
        }
    }
    std::ofstream out(argv[1], std::ios::binary);
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    Put32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);         // format chunk size
    Put16(out, 1);          // PCM
    Put16(out, 1);          // mono
    Put32(out, kRate);      // sample rate
    Put32(out, kRate * 2);  // byte rate
    Put16(out, 2);          // block align
    Put16(out, 16);         // bits per sample
    out.write("data", 4);
    Put32(out, data_bytes);
    for (const std::int16_t s : samples) {
        // The cast keeps the two's complement bits, so -1 is written as FF FF.
        Put16(out, static_cast<std::uint16_t>(s));
    }
    // A failed open or write leaves the stream in a failed state, which gives exit code 1.
    return out ? 0 : 1;
}
