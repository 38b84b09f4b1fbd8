#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "widgets/drawing/blinkingtext.h"
#include "widgets/drawing/onelinecaption.h"

namespace gameclock::drawing {

/// A status pane: a caption on a face of its own fill colour (not the
/// parent's), with a thin sunken frame, and the same blink as ShadowLabel.
class StatusPane : public BlinkingText {
    Q_OBJECT

  public:
    enum class FrameStyle { kNone, kSunken };

    explicit StatusPane(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_.Text(); }

    /// The face colour; kBtnFace unless set.
    void SetFillColor(const QColor& color);
    QColor FillColor() const { return fill_color_; }

    /// Placement of the caption inside the frame; left and vertically centred
    /// unless set.
    void SetAlignment(Qt::Alignment alignment);
    Qt::Alignment Alignment() const { return alignment_; }

    /// A 1 px sunken frame (kSunken, the default) or none.
    void SetFrameStyle(FrameStyle style);
    FrameStyle Frame() const { return frame_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    /// The rectangle the caption is placed in: inside the frame, 1 px off it
    /// at the sides.
    QRect CaptionRect() const;
    int CaptionFlags() const;

    OneLineCaption caption_;
    QColor fill_color_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    FrameStyle frame_ = FrameStyle::kSunken;
};

}  // namespace gameclock::drawing
