/*
 * Collects what a command writes to std::cout and passes std::cerr straight on to the system.
 * Drain empties the buffer when it is full or flushed and keeps the first error, after which
 * further writes are refused. Once the command is done, that error turns its status into 1.
 */
#include "cli/output.h"

#include <iostream>

#include "core/os.h"

namespace gameclock::cli {

StandardOutput::StandardOutput() {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutput::~StandardOutput() {
    Drain();
}

bool StandardOutput::Drain() {
    if (error_ == 0 && pptr() > pbase()) {
        error_ = os::WriteStandardOutput(
            std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    }
    // Emptied after a failure too: the text is dropped, not tried again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

StandardOutput::int_type StandardOutput::overflow(int_type ch) {
    if (!Drain()) {
        return traits_type::eof();
    }
    // This character found the buffer full; Drain has made room for it.
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int StandardOutput::sync() {
    return Drain() ? 0 : -1;
}

StandardError::int_type StandardError::overflow(int_type ch) {
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        const char c = traits_type::to_char_type(ch);
        os::WriteStandardError(std::string_view(&c, 1));
    }
    return traits_type::not_eof(ch);
}

std::streamsize StandardError::xsputn(const char* data, std::streamsize size) {
    os::WriteStandardError(std::string_view(data, static_cast<std::size_t>(size)));
    return size;
}

int WithCheckedStandardOutput(int (*command)(int, char**), int argc, char** argv) {
    StandardOutput output;
    StandardError error;
    std::streambuf* const previous = std::cout.rdbuf(&output);
    std::streambuf* const previous_error = std::cerr.rdbuf(&error);
    const int status = command(argc, argv);
    // Flushed before Error() is read, so that a failure in the last piece counts.
    std::cout.flush();
    std::cout.rdbuf(previous);
    const int error_status = output.Error() == 0 ? status : 1;
    if (output.Error() != 0) {
        std::cerr << "gameclock: cannot write the output: " << os::ErrorText(output.Error())
                  << '\n';
    }
    // Restored last, since the message above still needs `error`, which ends with this function.
    std::cerr.rdbuf(previous_error);
    return error_status;
}

}  // namespace gameclock::cli
