#pragma once

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

// Code page 949 decoded straight with iconv, one call per run of good bytes:
// slow on junk, but plainly right. The reader's table-driven decoder must give
// the same text for any bytes.
namespace gameclock::testing {

inline std::string ReferenceCp949(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP949");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's only failure value
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("no CP949 in iconv");
    }
    std::string out;
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    std::array<char, 4096> buffer{};
    while (in_left > 0) {
        char* out_ptr = buffer.data();
        std::size_t out_left = buffer.size();
        const std::size_t rc = iconv(cd, &in, &in_left, &out_ptr, &out_left);
        const int err = errno;
        out.append(buffer.data(), buffer.size() - out_left);
        if (rc != static_cast<std::size_t>(-1)) {
            break;
        }
        if (err == E2BIG) {
            continue;
        }
        out.append("\xEF\xBF\xBD");
        ++in;
        --in_left;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace gameclock::testing
