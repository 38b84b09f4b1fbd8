/*
 * Turns exceptions that escape a handler into messages in a single reused box. Run() catches them
 * and passes their text to Report(), which drops a repeat of the last message and hands the others
 * to the presenter if one is set, else to ShowBox().
 */
#include "widgets/errorreporter.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <exception>

ErrorReporter::ErrorReporter(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

ErrorReporter::~ErrorReporter() {
    delete box_.data();
}

QMessageBox* ErrorReporter::Box() const {
    return box_.data();
}

bool ErrorReporter::Report(const QString& message) {
    if (last_ && *last_ == message) {
        return false;
    }
    // Stored before presenting, so the same message reported again from within the presenter is
    // dropped.
    last_ = message;
    ++shown_count_;
    if (present_) {
        present_(message);
    } else {
        ShowBox(message);
    }
    return true;
}

bool ErrorReporter::Run(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        Report(QString::fromUtf8(error.what()));
    } catch (...) {
        Report(QStringLiteral("Unknown error"));
    }
    return false;
}

void ErrorReporter::ShowBox(const QString& message) {
    if (box_ == nullptr) {
        box_ = new QMessageBox(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                               message, QMessageBox::Ok, window_.data());
        // Closing deletes the box and so nulls box_; the next message then builds a new one.
        box_->setAttribute(Qt::WA_DeleteOnClose);
        // Not modal: the windows' timers and popups carry on while it is open.
        box_->setWindowModality(Qt::NonModal);
    } else {
        box_->setText(message);
    }
    box_->show();
    box_->raise();
}
