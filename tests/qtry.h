#pragma once

// Qt Test's QTRY_* macros, as every Qt version builds them under -Wconversion.
// Since Qt 6.8 they take the time-out as a std::chrono duration and narrow its
// count (a long) to int inside their expansion, and the compiler reports that
// at each use in a test. Here the expansion is Qt 6.8's own with the
// narrowing made explicit, so the expression under test keeps the warning.
// The Qt Test programs that use QTRY_* include this after <QTest>.

#include <QTest>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#undef QTRY_IMPL
// clang-format off
#define QTRY_IMPL(expr, timeoutAsGiven) \
    const auto qtry_timeout_ms = [&] { \
        using namespace std::chrono_literals; \
        return std::chrono::milliseconds{(timeoutAsGiven)}; \
    }(); \
    const int qtry_step = qtry_timeout_ms.count() < 350 \
        ? static_cast<int>(qtry_timeout_ms.count() / 7 + 1) : 50; \
    const int qtry_timeout = static_cast<int>(qtry_timeout_ms.count()); \
    { QTRY_LOOP_IMPL(expr, qtry_timeout, qtry_step) } \
    QTRY_TIMEOUT_DEBUG_IMPL(expr, qtry_timeout, qtry_step)
// clang-format on
#endif
