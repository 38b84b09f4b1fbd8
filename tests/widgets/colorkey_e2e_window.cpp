// The windows of the colour-key check under Xvfb: a full-screen background in
// a known colour, and above it a colour-key window whose face is the key with
// one solid block on it, which moves once after showing. A row of dots then
// changes a few times, as a text does, and "exposures N" reports how often the
// server asked the window to be drawn again meanwhile; last, another window
// passes over the block. Each mouse press is
// reported on standard output as "press background" or "press window";
// "ready" follows once both are shown and masked.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include "tests/widgets/eventcounter.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/wincolor.h"

using gameclock::desktop::ColorKey;
using gameclock::drawing::ColorFromWin;
using gameclock::drawing::FlatPanel;

namespace {

class Reporter : public QObject {
  public:
    Reporter(const char* name, QObject* parent) : QObject(parent), name_(name) {}

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            std::printf("press %s\n", name_);
            std::fflush(stdout);
        }
        return false;
    }

  private:
    const char* name_;
};

// Dots on a grid, a different third of them at each step, none at step 0:
// each step shows more separate new pieces than the server lists one by one
// (it sends their bounding box instead), like the digits of a clock.
class Dots : public QWidget {
  public:
    using QWidget::QWidget;

    void SetStep(int step) {
        step_ = step;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (step_ == 0) {
            return;
        }
        QPainter painter(this);
        for (int row = 0; row < height() / 4; ++row) {
            for (int column = 0; column < width() / 4; ++column) {
                if ((row + column + step_) % 3 == 0) {
                    painter.fillRect(column * 4, row * 4, 2, 2, QColor(250, 250, 250));
                }
            }
        }
    }

  private:
    int step_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QColor key = ColorFromWin(394758);

    QWidget background(nullptr, Qt::FramelessWindowHint);
    QPalette back_palette = background.palette();
    back_palette.setColor(QPalette::Window, QColor(51, 102, 204));
    background.setPalette(back_palette);
    background.setGeometry(QGuiApplication::primaryScreen()->geometry());
    background.installEventFilter(new Reporter("background", &background));

    QWidget window(nullptr, Qt::FramelessWindowHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, key);
    window.setPalette(palette);
    window.setGeometry(100, 100, 200, 100);
    auto* block = new FlatPanel(&window);
    block->SetBorderOuter(FlatPanel::BorderStyle::kNone);
    block->SetColor(QColor(200, 30, 30));
    // First in the top-left corner; moved once shown, so the mask must
    // follow a repaint.
    block->setGeometry(0, 0, 20, 20);
    auto* dots = new Dots(&window);
    dots->setGeometry(0, 80, 160, 16);
    window.installEventFilter(new Reporter("window", &window));
    block->installEventFilter(new Reporter("window", block));
    new ColorKey(&window, key);

    QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QPalette cover_palette = cover.palette();
    cover_palette.setColor(QPalette::Window, QColor(30, 200, 30));
    cover.setPalette(cover_palette);
    cover.setGeometry(140, 120, 120, 60);

    background.show();
    QTimer::singleShot(200, [&] {
        window.show();
        window.raise();
        QTimer::singleShot(200, [block] { block->setGeometry(50, 25, 100, 50); });
        auto* exposures = new EventCounter(QEvent::Expose, &window);
        QTimer::singleShot(
            600, [&window, exposures] { window.windowHandle()->installEventFilter(exposures); });
        constexpr int kSteps = 6;
        for (int step = 1; step <= kSteps + 1; ++step) {
            QTimer::singleShot(600 + 100 * step,
                               [dots, step] { dots->SetStep(step % (kSteps + 1)); });
        }
        QTimer::singleShot(1500, [exposures] {
            std::printf("exposures %d\n", exposures->Count());
            std::fflush(stdout);
        });
        // A window passing over the block: uncovered, the block must be drawn
        // again, so exposures are asked for again after the changes.
        QTimer::singleShot(1500, [&cover] { cover.show(); });
        QTimer::singleShot(1700, [&cover] { cover.hide(); });
        QTimer::singleShot(2000, [] {
            std::printf("ready\n");
            std::fflush(stdout);
        });
    });
    return app.exec();
}
