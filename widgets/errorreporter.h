#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

/// The one place where an error that escapes a handler is shown: a standard
/// error box that does not block, so the clock's timers keep running. A
/// message is not shown again while it stays the one shown last; a different
/// message, or the same one after Clear(), is shown again. While a box is
/// open, a new message replaces its text instead of stacking a second box.
/// The box opens centred over the window that reports it, kept on that
/// window's screen, and above it; a window that is not shown yet gets its box
/// once it is shown.
class ErrorReporter : public QObject {
    Q_OBJECT

  public:
    /// `window` is the box's parent; may be null.
    explicit ErrorReporter(QWidget* window = nullptr, QObject* parent = nullptr);
    ~ErrorReporter() override;

    /// Shows `message` unless it is the one shown last and not cleared since.
    /// Returns whether it was shown.
    bool Report(const QString& message);

    /// Runs `handler`; an exception escaping it is reported with its what()
    /// text and swallowed. Returns whether the handler ran through.
    bool Run(const std::function<void()>& handler);

    /// Forgets the last message, so that it shows again when it recurs; call
    /// after the action that failed has succeeded.
    void Clear() { last_.reset(); }

    /// Messages shown so far.
    int ShownCount() const { return shown_count_; }
    /// The message shown last, empty after Clear().
    QString LastMessage() const { return last_.value_or(QString()); }
    /// The open box, or null.
    QMessageBox* Box() const;

    /// Puts the open box above its window again; for a window that has just
    /// raised itself.
    void RaiseBox();

    /// Replaces the box by `present` (tests; the box unless set).
    void SetPresenter(std::function<void(const QString&)> present) {
        present_ = std::move(present);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowBox(const QString& message);
    // Shows the box centred over the window.
    void PresentBox();

    QPointer<QWidget> window_;
    QPointer<QMessageBox> box_;
    std::optional<QString> last_;
    int shown_count_ = 0;
    std::function<void(const QString&)> present_;
};
