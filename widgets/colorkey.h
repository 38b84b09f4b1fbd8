#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QTimer>

class QWidget;

/// The region of the pixels of `image` whose colour is not exactly `key`
/// (alpha ignored), in image coordinates.
QRegion VisibleRegion(const QImage& image, const QColor& key);

/// See-through parts and opacity for a borderless top-level window: every
/// pixel of exactly the key colour shows what lies behind the window and lets
/// the mouse through to it, and the whole window can be made translucent.
///
/// On Windows this uses the native colour key of layered windows. Elsewhere
/// the window gets a shape mask of its non-key pixels, taken from the parts of
/// the window drawn off screen again after each repaint; the mask works with
/// or without a compositing manager. The opacity needs a compositing manager on X11:
/// without one the window stays opaque.
class ColorKey : public QObject {
    Q_OBJECT

  public:
    /// Installs itself on `window`, a top-level widget, which owns it. The key
    /// is on from the start.
    ColorKey(QWidget* window, const QColor& key);

    void SetKeyColor(const QColor& key);
    QColor KeyColor() const { return key_; }

    /// Switches the colour key on or off; off, the whole window shows.
    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled_; }

    /// The window's opacity, [0, 255]; 255 is opaque. Values outside are
    /// clamped.
    void SetOpacity(int alpha);
    int Opacity() const { return opacity_; }

    /// Takes the mask from all of the window's pixels now. Called by itself
    /// when the window is shown and resized; after a repaint only the parts
    /// repainted are looked at again.
    void Refresh();

    /// The part of the window that shows, in window coordinates, as last
    /// computed; the whole window while the key is off.
    QRegion Visible() const { return visible_; }

    /// Whether the platform's own colour key is used instead of a mask.
    static bool UsesNativeKey();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QWidget* widget);
    void RefreshDirty();
    QImage DrawnPixels(const QRect& bounds, const QRegion& region);
    void ApplyNative();
    QRegion NativeMask() const;

    QWidget* window_;
    QColor key_;
    bool enabled_ = true;
    int opacity_ = 255;
    QRegion visible_;
    QRegion dirty_;  // repainted since the mask was last taken, window coordinates
    bool rendering_ = false;
    bool store_painted_ = false;  // the backing store holds the window as drawn
    QTimer refresh_timer_;
};
