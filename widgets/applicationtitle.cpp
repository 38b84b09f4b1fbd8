/*
 * Keeps one process-wide title in a function-local static, falling back to Qt's application name
 * while it is empty.
 */
#include "widgets/applicationtitle.h"

#include <QCoreApplication>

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
