#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace gameclock::clockwindow {

/// Where a window shows an error: a standard error box that does not block,
/// so the clock's timers keep running. Every message given is shown; whether
/// a failure that recurs is worth showing again is the caller's choice. While
/// a box is open, a new message replaces its text instead of stacking a
/// second box. The box opens centred over its window, kept on that window's
/// screen, and above it; a window that is not shown yet gets its box once it
/// is shown.
class ErrorBox : public QObject {
    Q_OBJECT

  public:
    /// `window` is the box's parent; may be null.
    explicit ErrorBox(QWidget* window = nullptr, QObject* parent = nullptr);
    ~ErrorBox() override;

    /// Shows `message` in the box.
    void Show(const QString& message);

    /// Messages shown so far.
    int ShownCount() const { return shown_count_; }
    /// The message shown last; empty before the first.
    QString LastMessage() const { return last_; }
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
    QString last_;
    int shown_count_ = 0;
    std::function<void(const QString&)> present_;
};

}  // namespace gameclock::clockwindow
