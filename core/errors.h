#pragma once

#include <stdexcept>
#include <string>

namespace gameclock {

/// Base of every error the core raises; what() is a complete message for the user.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A file that exists but cannot be read as text; the message names the file.
class FileError : public Error {
  public:
    FileError(std::string path, const std::string& reason)
        : Error(path + ": " + reason), path_(std::move(path)) {}
    const std::string& Path() const noexcept { return path_; }

  private:
    std::string path_;
};

}  // namespace gameclock
