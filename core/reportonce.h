#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gameclock {

/// The rule for failures that repeat on a timer (an alarm list that stays
/// bad, a quiz file that stays unreadable): each failure is reported once,
/// and the same one is not reported again until something has succeeded.
class ReportOnce {
  public:
    /// Whether `message` is to be reported: false when it is the failure
    /// reported last and nothing has succeeded since. Remembers it.
    bool IsNews(std::string_view message) {
        if (last_ == message) {
            return false;
        }
        last_ = std::string(message);
        return true;
    }

    /// Something succeeded: the next failure is news, even the same one.
    void Clear() { last_.reset(); }

    /// The failure reported last; nullopt when none is, or since Clear().
    const std::optional<std::string>& Last() const { return last_; }

  private:
    std::optional<std::string> last_;
};

}  // namespace gameclock
