#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

#include "core/clock.h"

// Shared by the tests of the two clock windows.

/// A moment of 2026-12-19, a Saturday.
inline gameclock::LocalTime At(int hour, int minute, int second) {
    return gameclock::LocalTime{2026, 12, 19, hour, minute, second, 0};
}

/// Writes `bytes` to the file at `path`, replacing it.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
