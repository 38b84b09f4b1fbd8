/*
 * Keeps the title in a function-local static, built at first use, and takes an empty one as not
 * set.
 */
#include "clockwindow/applicationtitle.h"

#include <QCoreApplication>

namespace gameclock::clockwindow {

namespace {

QString& Title() {
    static QString title;
    return title;
}

}  // namespace

void SetApplicationTitle(const QString& title) {
    Title() = title;
}

QString ApplicationTitle() {
    return Title().isEmpty() ? QCoreApplication::applicationName() : Title();
}

}  // namespace gameclock::clockwindow
