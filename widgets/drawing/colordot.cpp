#include "widgets/drawing/colordot.h"

#include <QColor>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace gameclock::drawing {

namespace {

// Draws the dot when asked, at whatever size: five icons of stored pictures
// at two scales and two states would stay in memory for a menu that is
// rarely opened.
class ColorDotEngine : public QIconEngine {
  public:
    explicit ColorDotEngine(const QColor& color) : color_(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode /*mode*/,
               QIcon::State state) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Drawn in 16 x 16 units, centred in the square that fits `rect`.
        const int side = std::min(rect.width(), rect.height());
        painter->translate(rect.x() + (rect.width() - side) / 2.0,
                           rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 16.0, side / 16.0);
        const QPointF centre(8, 8);
        const bool checked = state == QIcon::On;
        if (checked) {
            // A bold black ring edged in white: plain on any menu and any
            // colour, and the sample inside it stays whole.
            painter->setPen(Qt::NoPen);
            painter->setBrush(Qt::white);
            painter->drawEllipse(centre, 8, 8);
            painter->setBrush(Qt::black);
            painter->drawEllipse(centre, 7, 7);
        }
        painter->setPen(checked ? QPen(Qt::NoPen) : QPen(QColor(128, 128, 128), 1));
        painter->setBrush(color_);
        painter->drawEllipse(centre, 5, 5);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new ColorDotEngine(color_); }
    QString key() const override { return QStringLiteral("ColorDotEngine"); }

  private:
    QColor color_;
};

}  // namespace

QIcon ColorDotIcon(const QColor& color) {
    return QIcon(new ColorDotEngine(color));
}

}  // namespace gameclock::drawing
