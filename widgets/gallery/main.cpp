// A window that shows each of the desktop parts, to look at them.
#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "widgets/desktop/colorkey.h"
#include "widgets/desktop/topmost.h"
#include "widgets/desktop/windowdragger.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/statuspane.h"
#include "widgets/drawing/wincolor.h"
#include "widgets/popups/popupstack.h"
#include "widgets/sound/soundplayer.h"

using gameclock::desktop::ColorKey;
using gameclock::desktop::PrepareTopmost;
using gameclock::desktop::RaiseTopmost;
using gameclock::desktop::WindowDragger;
using gameclock::drawing::ColorFromWin;
using gameclock::drawing::FlatPanel;
using gameclock::drawing::kGulim;
using gameclock::drawing::kGulimChe;
using gameclock::drawing::PixelFont;
using gameclock::drawing::RegisterFontSubstitutes;
using gameclock::drawing::ShadowLabel;
using gameclock::drawing::StatusPane;
using gameclock::popups::PopupStack;
using gameclock::popups::PopupStyle;
using gameclock::sound::SoundPlayer;
namespace wincolor = gameclock::drawing::wincolor;

namespace {

// A sample blink colour, $00BBGGRR: RGB 51, 153, 255, the one the clocks use.
// The gallery shows the desktop parts alone and does not reach up to the
// clock windows for it.
constexpr std::uint32_t kSampleBlinkColor = 0xFF9933;

// The label is a child of `parent`, which deletes it, so a caller may drop the returned pointer,
// as MakeSmallLabels() does. `color` is a $00BBGGRR number; `x` and `y` place the top-left corner,
// and the size is left to auto-sizing.
ShadowLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int pixels, bool bold,
                       std::uint32_t color) {
    auto* label = new ShadowLabel(text, parent);
    label->setFont(PixelFont(kGulim, pixels, bold));
    label->SetFontColor(ColorFromWin(color));
    label->SetShadowColor(Qt::black);
    label->SetAutoSize(true);
    label->move(x, y);
    return label;
}

// The big blinking game time of the clock face.
ShadowLabel* MakeGameTimeLabel(QWidget* parent) {
    auto* game_time = new ShadowLabel(QStringLiteral("13:58:06"), parent);
    // Fits the 187 px wide panel of both callers, as 2 + 185 = 187, and ends at 3 + 37 = 40, just
    // above the small labels, which start at 41.
    game_time->setGeometry(2, 3, 185, 37);
    game_time->setFont(PixelFont(kGulimChe, 27, true));
    game_time->SetFontColor(Qt::white);
    game_time->SetShadowColor(ColorFromWin(wincolor::kGray));
    game_time->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    game_time->SetBlinkColor(ColorFromWin(kSampleBlinkColor));
    return game_time;
}

// The clock face's small labels: real time, double-hour, time left, next.
void MakeSmallLabels(QWidget* parent) {
    MakeLabel(parent, QStringLiteral("20:15:07"), 5, 41, 15, true, wincolor::kYellow);
    MakeLabel(parent, QStringLiteral("미(13)"), 74, 43, 12, false, wincolor::kLime);
    MakeLabel(parent, QStringLiteral("06:47"), 111, 42, 13, false, wincolor::kYellow);
    MakeLabel(parent, QStringLiteral("신(15)"), 146, 43, 12, false, wincolor::kLime);
}

// A popup style like the clocks' ones, with sample colours of its own.
PopupStyle SamplePopupStyle(const QColor& top) {
    PopupStyle style;
    style.layout = {{195, 110}, 16, 2, 2};
    // 9 px every 25 ms, then 15 s fully shown. A slide along the height starts 1 px deep and is
    // complete after 13 steps (1 + 13 * 9 = 118, cut to 110), about 325 ms.
    style.timing = {9, std::chrono::milliseconds(25), std::chrono::milliseconds(15000)};
    style.look.gradient_top = top;
    style.look.gradient_bottom = Qt::white;
    style.look.font = PixelFont(kGulim, 12);
    style.look.font_color = Qt::black;
    style.look.title_font = PixelFont(kGulim, 13, true);
    style.look.title_font_color = Qt::black;
    style.look.text_alignment = Qt::AlignHCenter;
    return style;
}

// A borderless clock-like strip on the colour key: only the texts stand on
// the desktop, and a drag on them moves it.
QWidget* MakeColorKeyWindow(WindowDragger* dragger) {
    // 394758 is $00060606, red, green and blue 6 each: nearly black, but not the pure black of the
    // small labels' shadows, which would otherwise match the key. Window, panel and ColorKey must
    // all get this same value, or the strip's ground would show.
    const QColor key = ColorFromWin(394758);
    auto* window = new QWidget(nullptr, Qt::FramelessWindowHint);
    window->setWindowTitle(QStringLiteral("colour key"));
    window->resize(187, 62);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, key);
    window->setPalette(palette);

    auto* panel = new FlatPanel(window);
    panel->setGeometry(0, 0, 187, 62);
    panel->SetColor(key);
    // A flat border would be drawn in the panel's flat colour, which is not the key, and would
    // stay visible around the texts.
    panel->SetBorderOuter(FlatPanel::BorderStyle::kNone);

    MakeGameTimeLabel(panel)->SetBlinking(true);
    MakeSmallLabels(panel);

    dragger->Attach(panel);
    // Mouse presses over the texts go to the labels first, so each of them needs the dragger too.
    // findChildren() lists only what exists now, so this has to follow the making of the labels.
    for (QWidget* child : panel->findChildren<QWidget*>()) {
        dragger->Attach(child);
    }
    new ColorKey(window, key);
    PrepareTopmost(window);
    return window;
}

// A striped backdrop over the whole screen, so that the colour key shows on
// an X server without a desktop.
std::unique_ptr<QWidget> MakeBackdrop() {
    auto desktop = std::make_unique<QLabel>();
    desktop->setWindowFlags(Qt::FramelessWindowHint);
    desktop->setGeometry(QGuiApplication::primaryScreen()->geometry());
    // One gradient run spans 2 % of the width and height and repeats, 50 times from corner to
    // corner. The colours change between 0.5 and 0.51 of a run, which gives almost sharp diagonal
    // stripes.
    desktop->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0.02, y2:0.02, spread:repeat,"
                       " stop:0 #4a7a5a, stop:0.5 #4a7a5a, stop:0.51 #5a8fb0, stop:1 #5a8fb0);"));
    return desktop;
}

// Shadowed labels on a black rounded panel, the game time blinking.
QGroupBox* MakeClockBox() {
    auto* clock_box = new QGroupBox(QStringLiteral("ShadowLabel on FlatPanel (flat-rounded)"));
    auto* clock_layout = new QHBoxLayout(clock_box);
    auto* clock_panel = new FlatPanel;
    clock_panel->setFixedSize(187, 62);
    clock_panel->SetColor(Qt::black);
    ShadowLabel* game_time = MakeGameTimeLabel(clock_panel);
    MakeSmallLabels(clock_panel);
    clock_layout->addWidget(clock_panel);
    auto* blink_button = new QPushButton(QStringLiteral("Blink"));
    // Only a checkable button emits toggled(). It starts unchecked, so the first click passes true
    // to SetBlinking() and the next one false.
    blink_button->setCheckable(true);
    QObject::connect(blink_button, &QPushButton::toggled, game_time, &ShadowLabel::SetBlinking);
    clock_layout->addWidget(blink_button);
    clock_layout->addStretch();
    return clock_box;
}

// A flat panel 24 px high with a caption as the study clock's are.
FlatPanel* MakeCaptionPanel(int width, Qt::Alignment alignment, const QString& caption) {
    // Made without a parent: the caller has to put it in a layout, which hands it to the layout's
    // widget, or delete it.
    auto* panel = new FlatPanel;
    panel->setFixedSize(width, 24);
    panel->SetFlatColor(ColorFromWin(2631724));
    panel->SetAlignment(alignment);
    panel->setFont(PixelFont(kGulim, 12, false));
    panel->SetCaption(caption);
    return panel;
}

// Panels with their captions, and the status pane of the study clock.
QGroupBox* MakePanelBox() {
    auto* panel_box = new QGroupBox(QStringLiteral("FlatPanel captions and StatusPane"));
    auto* panel_layout = new QHBoxLayout(panel_box);
    FlatPanel* strip =
        MakeCaptionPanel(257, Qt::AlignRight, QStringLiteral("미(13)>06:47>신(15) "));
    auto* pane = new StatusPane(strip);
    // The pane lies on the strip outside any layout, so its place is fixed here: rows 2 to 22 of a
    // strip 24 px high, clear of the border lines in rows 0 and 23.
    pane->setGeometry(46, 2, 89, 21);
    pane->SetFillColor(Qt::black);
    pane->setFont(PixelFont(kGulim, 19, true));
    pane->SetFontColor(ColorFromWin(wincolor::kLime));
    pane->SetBlinkColor(ColorFromWin(kSampleBlinkColor));
    pane->SetCaption(QStringLiteral("13:58:06"));
    pane->SetBlinking(true);
    panel_layout->addWidget(strip);
    panel_layout->addWidget(MakeCaptionPanel(62, Qt::AlignLeft, QStringLiteral("left")));
    panel_layout->addWidget(MakeCaptionPanel(62, Qt::AlignHCenter, QStringLiteral("09:05")));
    auto* plain = new FlatPanel;
    plain->setFixedSize(62, 24);
    // With kNone the panel's colour fills the corner pixels too, and the caption may come within 1
    // px of the edge rather than 2.
    plain->SetBorderOuter(FlatPanel::BorderStyle::kNone);
    plain->SetCaption(QStringLiteral("none"));
    panel_layout->addWidget(plain);
    panel_layout->addStretch();
    return panel_box;
}

// The buttons that raise a popup and play the sound.
QGroupBox* MakeActionBox(const std::function<void()>& show_popup, SoundPlayer& sound) {
    auto* actions = new QGroupBox(QStringLiteral("PopupStack, SoundPlayer"));
    auto* action_layout = new QGridLayout(actions);
    auto* popup_button = new QPushButton(QStringLiteral("Show popup"));
    QObject::connect(popup_button, &QPushButton::clicked, show_popup);
    auto* sound_button = new QPushButton(QStringLiteral("Play ./lunexa00.wav"));
    // `sound` is captured by reference, so the player must outlive the button. The path is
    // relative to the working directory of the process, not to the program's own directory.
    QObject::connect(sound_button, &QPushButton::clicked,
                     [&sound] { sound.Play(QStringLiteral("./lunexa00.wav")); });
    action_layout->addWidget(popup_button, 0, 0);
    action_layout->addWidget(sound_button, 0, 1);
    return actions;
}

struct Options {
    bool popups = false;    // three popups at start
    bool backdrop = false;  // a striped backdrop first
};

Options ParseOptions(const QApplication& app) {
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption popups(QStringLiteral("popups"),
                              QStringLiteral("Show three popups at start."));
    parser.addOption(popups);
    QCommandLineOption backdrop(
        QStringLiteral("backdrop"),
        QStringLiteral("Cover the screen with a striped backdrop first, so the colour key shows on "
                       "an X server without a desktop."));
    parser.addOption(backdrop);
    // process() ends the program itself after --help or on an unknown option, so the next line
    // runs only for a valid command line.
    parser.process(app);
    return {parser.isSet(popups), parser.isSet(backdrop)};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("widgets-gallery"));
    RegisterFontSubstitutes();

    const Options options = ParseOptions(app);
    std::unique_ptr<QWidget> desktop;
    if (options.backdrop) {
        desktop = MakeBackdrop();
        desktop->show();
    }

    // The gallery's buttons refer to the stack, the player and the locals below, so these are
    // declared before `gallery`: locals are destroyed in reverse order, and the buttons go first.
    PopupStack popup_stack;
    SoundPlayer sound;
    sound.SetBackendFactory(
        SoundPlayer::ModuleBackend(QStringLiteral(GAMECLOCK_SOUND_MODULE_PATH)));
    int popup_count = 0;
    // Samples: light green, light orange, light blue.
    const QColor colors[] = {QColor(153, 255, 153), QColor(255, 202, 111), QColor(153, 204, 255)};
    const auto show_popup = [&] {
        // Counts calls, whatever Show() does with the popup. The fourth call has n = 3: its title
        // says 4 and its colour is 3 % 3 = 0, light green again.
        const int n = popup_count++;
        popup_stack.Show(
            QStringLiteral("알림 %1 ").arg(n + 1),
            QStringLiteral("뭉게솔 자시입니다\r\r두 줄 사이에 빈 줄 하나, 긴 줄은 폭에 맞춰 "
                           "줄바꿈됩니다"),
            SamplePopupStyle(colors[n % 3]));
    };

    QWidget gallery;
    gallery.setWindowTitle(QStringLiteral("widgets-gallery"));
    auto* layout = new QVBoxLayout(&gallery);
    layout->addWidget(MakeClockBox());
    layout->addWidget(MakePanelBox());
    layout->addWidget(MakeActionBox(show_popup, sound));
    layout->addWidget(new QLabel(
        QStringLiteral("The borderless strip is a colour-key window: drag it by its texts.")));

    WindowDragger dragger;
    QWidget* keyed = MakeColorKeyWindow(&dragger);
    gallery.move(20, 20);
    gallery.show();
    // show() lets the layout give the window its size, so the right edge is read only after it;
    // the strip then stands 20 px beyond that edge.
    keyed->move(gallery.frameGeometry().right() + 20, 40);
    keyed->show();
    RaiseTopmost(keyed);

    if (options.popups) {
        for (int i = 0; i < 3; ++i) {
            // These fire after 0, 100 and 200 ms, but not before exec() runs the event loop. The
            // first popup stays for 15 s, so the others normally come while it is still open and
            // stack beyond it.
            QTimer::singleShot(100 * i, show_popup);
        }
    }
    const int result = app.exec();
    // The strip has no parent, so nothing else deletes it. It goes here, while the dragger
    // attached to its panel and the application object still exist.
    delete keyed;
    return result;
}
