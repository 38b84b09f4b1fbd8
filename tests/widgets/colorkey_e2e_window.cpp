// The windows of the colour-key check under Xvfb: a full-screen background in
// a known colour, and above it a colour-key window whose face is the key with
// one solid block on it, which moves once after showing. Each mouse press is reported on standard
// output as "press background" or "press window"; "ready" follows once both are shown and masked.
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "widgets/colorkey.h"
#include "widgets/flatpanel.h"
#include "widgets/wincolor.h"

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
    window.installEventFilter(new Reporter("window", &window));
    block->installEventFilter(new Reporter("window", block));
    new ColorKey(&window, key);

    background.show();
    QTimer::singleShot(200, [&] {
        window.show();
        window.raise();
        QTimer::singleShot(200, [block] { block->setGeometry(50, 25, 100, 50); });
        QTimer::singleShot(700, [] {
            std::printf("ready\n");
            std::fflush(stdout);
        });
    });
    return app.exec();
}
