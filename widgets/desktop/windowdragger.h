#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace gameclock::desktop {

/// Moves a window by its body: a press on any widget the dragger is attached
/// to hands the move to the window system (WindowSystem::StartSystemMove), so
/// the window follows the pointer until the button is released. Where the
/// window system cannot do that (no window manager, offscreen, a window that
/// bypasses the window manager), the dragger moves the window itself on the
/// following mouse moves. A press whose button is no
/// longer held when it is handled was a click that is over: no move starts,
/// since a window manager would otherwise carry the window with the pointer
/// until the next click.
class WindowDragger : public QObject {
    Q_OBJECT

  public:
    explicit WindowDragger(QObject* parent = nullptr);

    /// Lets presses on `widget` move its top-level window. Attach it to the
    /// panel and to the controls on it that should move the window too.
    void Attach(QWidget* widget);

    /// Which buttons start a move; the left button unless set. The right
    /// button is left out by default so that it still opens a context menu.
    void SetButtons(Qt::MouseButtons buttons) { buttons_ = buttons; }
    Qt::MouseButtons Buttons() const { return buttons_; }

    /// Where the dragger learns whether a button is held down now; the
    /// display server (WindowSystem::MouseButtonHeldNow) unless set.
    void SetButtonHeldSource(std::function<bool(Qt::MouseButton)> source) {
        button_held_ = std::move(source);
    }

    /// Whether the dragger is moving a window itself (the fallback) now.
    bool IsMovingManually() const { return moving_ != nullptr; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Qt::MouseButtons buttons_ = Qt::LeftButton;
    std::function<bool(Qt::MouseButton)> button_held_;
    QWidget* moving_ = nullptr;  // the window moved by hand, while a drag lasts
    QPoint grab_offset_;         // pointer position minus the frame's top-left
};

}  // namespace gameclock::desktop
