#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

#include "widgets/drawing/fonts.h"

using gameclock::drawing::RegisterFontSubstitutes;

/// The base of the two clock windows' Qt Test cases: the fonts as the
/// programs set them up, and each test in an empty working directory, where
/// the windows look for their files.
class ClockWindowTestCase : public QObject {
    Q_OBJECT

  protected:
    QTemporaryDir work_;

  private slots:
    // As the programs do before they make their windows.
    void initTestCase() { RegisterFontSubstitutes(); }

    void init() {
        QVERIFY(work_.isValid());
        QVERIFY(QDir::setCurrent(work_.path()));
        // Nothing an earlier test wrote is left.
        for (const QFileInfo& entry :
             QDir(work_.path()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively()
                                  : QFile::remove(entry.filePath()));
        }
    }
};
