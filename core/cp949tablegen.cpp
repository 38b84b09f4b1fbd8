// Writes the code page 949 table that textfile.cpp decodes with: for every
// single byte and every pair of bytes, the character it stands for, as the C
// library's iconv reads it. The table is kept in the tree, so that decoding
// needs neither iconv's conversion modules nor a table built at run time, and
// a cross build (whose programs the build machine cannot run, and whose C
// library may have no iconv) takes it as it is; a test compares it with
// this program's output on every native build.
// Usage: cp949tablegen <output file>
#include <iconv.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kNone = 0xFFFF;  // a noncharacter: no byte run maps to it

// The character that exactly `bytes` make, or kNone.
std::uint16_t Convert(iconv_t cd, std::string bytes) {
    std::array<char16_t, 4> out{};
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = bytes.data();
    std::size_t in_left = bytes.size();
    char* out_bytes = reinterpret_cast<char*>(out.data());
    std::size_t out_left = sizeof(out);
    const std::size_t rc = iconv(cd, &in, &in_left, &out_bytes, &out_left);
    // Exactly one character, and from the BMP: code page 949 has no other.
    if (rc == static_cast<std::size_t>(-1) || in_left != 0 || sizeof(out) - out_left != 2) {
        return kNone;
    }
    return out[0];
}

void WriteArray(std::ofstream& out, const char* declaration, const std::vector<unsigned>& values) {
    out << declaration << " = {\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << values[i] << (i + 1 == values.size() ? "\n" : (i % 16 == 15 ? ",\n" : ","));
    }
    out << "};\n";
}

// The character of each single byte, or kNone.
std::vector<unsigned> SingleBytes(iconv_t cd) {
    std::vector<unsigned> single(256);
    for (int b = 0; b < 256; ++b) {
        single[static_cast<std::size_t>(b)] = Convert(cd, {static_cast<char>(b)});
    }
    return single;
}

// The character of each pair of bytes with a lead of 80 to FF, at
// (lead - 0x80) * 256 + trail, or kNone.
std::vector<unsigned> BytePairs(iconv_t cd, const std::vector<unsigned>& single) {
    std::vector<unsigned> pair(std::size_t{128} * 256);
    for (int lead = 0x80; lead < 256; ++lead) {
        // A pair whose first byte is a character of its own is not a pair.
        const bool lead_alone = single[static_cast<std::size_t>(lead)] != kNone;
        for (int trail = 0; trail < 256; ++trail) {
            pair[static_cast<std::size_t>(lead - 0x80) * 256 + static_cast<std::size_t>(trail)] =
                lead_alone ? kNone
                           : Convert(cd, {static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    return pair;
}

constexpr int kSyllables = 11172;

// The 2,350 Hangul syllables of everyday text: code page 949 writes them
// in its first Hangul block, leads B0 to C8, trails A1 to FE.
std::bitset<kSyllables> CommonSyllables(const std::vector<unsigned>& pair) {
    std::bitset<kSyllables> common;
    for (int lead = 0xB0; lead <= 0xC8; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const unsigned c =
                pair[static_cast<std::size_t>(lead - 0x80) * 256 + static_cast<std::size_t>(trail)];
            if (c >= 0xAC00 && c < 0xAC00 + kSyllables) {
                common.set(c - 0xAC00);
            }
        }
    }
    return common;
}

// The bits as bytes, syllable s in bit s % 8 of byte s / 8.
std::vector<unsigned> BitBytes(const std::bitset<kSyllables>& bits) {
    std::vector<unsigned> bytes((kSyllables + 7) / 8);
    for (int s = 0; s < kSyllables; ++s) {
        if (bits.test(static_cast<std::size_t>(s))) {
            bytes[static_cast<std::size_t>(s / 8)] |= 1u << (s % 8);
        }
    }
    return bytes;
}

// Writes the three tables to `path`; false when the file could not be written.
bool WriteTables(const char* path, const std::vector<unsigned>& single,
                 const std::vector<unsigned>& pair, const std::vector<unsigned>& common_bytes) {
    std::ofstream out(path);
    out << "// Made by cp949tablegen from iconv's CP949 (the build target\n"
           "// cp949table_update writes it anew). Do not edit.\n"
           "// 0xFFFF: no character.\n";
    WriteArray(out, "constexpr std::uint16_t kCp949Single[256]", single);
    WriteArray(out, "constexpr std::uint16_t kCp949Pair[128 * 256]", pair);
    WriteArray(out, "constexpr std::uint8_t kCommonSyllableBits[(11172 + 7) / 8]", common_bytes);
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cp949tablegen <output file>\n");
        return 2;
    }
    const iconv_t cd = iconv_open("UTF-16LE", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        std::perror("cp949tablegen: iconv_open CP949");
        return 1;
    }
    const std::vector<unsigned> single = SingleBytes(cd);
    const std::vector<unsigned> pair = BytePairs(cd, single);
    iconv_close(cd);
    const std::bitset<kSyllables> common = CommonSyllables(pair);
    if (common.count() != 2350) {
        std::fprintf(stderr, "cp949tablegen: iconv gives %zu common Hangul syllables, not 2350\n",
                     common.count());
        return 1;
    }
    if (!WriteTables(argv[1], single, pair, BitBytes(common))) {
        std::perror("cp949tablegen: writing the table");
        return 1;
    }
    return 0;
}
