#include "quizglow/quizglowwindow.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <initializer_list>
#include <iterator>

#include "widgets/colorkey.h"
#include "widgets/flatpanel.h"
#include "widgets/fonts.h"
#include "widgets/statuspane.h"
#include "widgets/topmost.h"
#include "widgets/wincolor.h"
#include "widgets/windowdragger.h"

namespace {

// Flat border colour of the three panels: RGB 44, 40, 40.
constexpr std::uint32_t kPanelFlatColor = 2631724;
// The game clock's blink colour: RGB 51, 153, 255.
constexpr std::uint32_t kBlinkColor = 16750899;

FlatPanel* MakePanel(QWidget* parent, const QString& name, const QRect& at, const QString& hint) {
    auto* panel = new FlatPanel(parent);
    panel->setObjectName(name);
    panel->setGeometry(at);
    panel->SetBorderOuter(FlatPanel::BorderStyle::kFlatRounded);
    panel->SetFlatColor(ColorFromWin(kPanelFlatColor));
    panel->setToolTip(hint);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QRect& at,
                        const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(at);
    button->setToolTip(hint);
    // The buttons are smaller than the style's usual padding.
    button->setStyleSheet("padding: 0px;");
    return button;
}

// The room the design leaves the upper row's texts, in px: the game time
// inside its pane's frame, the right-aligned double-hour line between the
// pane (ending at x = 135 in Panel1) and Panel1's border with a 2 px gap,
// and the real time inside Panel3's border.
constexpr int kGameTimeRoom = 89 - 4;
constexpr int kDoubleHourLineRoom = (257 - 2) - (135 + 2);
constexpr int kRealTimeRoom = 62 - 4;

// Every double-hour line the upper row can show at its widest.
QStringList DoubleHourLines(const QStringList& labels) {
    QStringList lines;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        for (const QString& left : EveryDigit(QStringLiteral("00:00"))) {
            lines.append(labels[i] + ">" + left + ">" + labels[(i + 1) % labels.size()] + " ");
        }
    }
    return lines;
}

}  // namespace

FormStudy::FormStudy(const gameclock::Clock& clock, const gameclock::ProgramFiles& files,
                     QWidget* parent)
    : ClockWindow(clock, files, kKeyColor, parent),
      quiz_(static_cast<gameclock::QuizView&>(*this), kQuizWidths, files.quiz) {
    setObjectName("Form_study");
    // Hints on hover also while another program is active, as it nearly
    // always is beside an always-on-top clock.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFont(PixelFont(kGulim, 12));
    setFixedSize(kDesignWidth, kClientHeight);
    BuildControls();
    BuildMenu();
    quiz_.ShowNextQuestion();
    SetUpSoundSwitch(N8, N9);
}

FormStudy::~FormStudy() = default;

void FormStudy::BuildControls() {
    Panel2 = MakePanel(this, "Panel2", {2, 27, kDesignWidth - 5, 23}, QString());
    Panel3 = MakePanel(this, "Panel3", {260, 2, 62, 24}, "현재시간");
    Panel1 = MakePanel(this, "Panel1", {2, 2, 257, 24}, "게임시간");
    Panel1->SetAlignment(Qt::AlignRight);

    Button1 = MakeButton(Panel1, "Button1", {5, 3, 18, 18}, "×", "창닫기");
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    Button3 = MakeButton(Panel1, "Button3", {25, 3, 18, 18}, "M", "투명하게");
    connect(Button3, &QPushButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });

    RzStatusPane1 = new StatusPane(Panel1);
    RzStatusPane1->setObjectName("RzStatusPane1");
    RzStatusPane1->setGeometry(46, 2, 89, 21);
    RzStatusPane1->setToolTip("게임상의 시간");
    RzStatusPane1->SetCaption("00:00:00");
    RzStatusPane1->SetFillColor(Qt::black);
    RzStatusPane1->setFont(PixelFont(kGulim, 19, true));
    RzStatusPane1->SetFontColor(ColorFromWin(wincolor::kLime));
    RzStatusPane1->SetBlinkColor(ColorFromWin(kBlinkColor));
    RzStatusPane1->SetAlignment(Qt::AlignCenter);

    // Whatever font stands in for "굴림", no text of the upper row outgrows
    // its room; the buttons keep the window's font.
    const QStringList times = EveryDigit(QStringLiteral("00:00:00"));
    RzStatusPane1->setFont(FitFont(RzStatusPane1->font(), times, kGameTimeRoom));
    Panel1->setFont(FitFont(font(), DoubleHourLines(DoubleHourLabelTexts()), kDoubleHourLineRoom));
    Panel3->setFont(FitFont(font(), times, kRealTimeRoom));
    Button1->setFont(font());
    Button3->setFont(font());

    Button2 = MakeButton(Panel2, "Button2", {5, 3, 17, 17}, "N", "다른문제");
    Button2->setFont(PixelFont(kGulim, 11));
    connect(Button2, &QPushButton::clicked, this, &FormStudy::Button2Click);

    Label1 = new QLabel(Panel2);
    Label1->setObjectName("Label1");
    // As written: no rich text, no access-key ampersands, one line.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(PixelFont(kGulim, 12));
    Label1->setWordWrap(false);
    Label1->move(25, 6);

    // Tab order: the strip's "N" first, then "×" and "M" on the upper row.
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, Button3);

    dragger_ = new WindowDragger(this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{this, Panel1, Panel2, Panel3, Label1, RzStatusPane1}) {
        dragger_->Attach(w);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Panel1, Panel2, Panel3, Label1}) {
        w->installEventFilter(this);
    }
}

void FormStudy::BuildMenu() {
    std::tie(PopupMenu1, N12) = NewPopupMenu("[문답 기출문제 공부]");
    std::tie(N8, N9, N10, N15) = AddSoundMenu(PopupMenu1, "알림체크");
    BuildOpacityMenu();
    std::tie(N14, White1, Lime1, Blue1, Yellow1, Fuchsia1) = AddColorMenu(
        PopupMenu1, [this](const QColor& color) { RzStatusPane1->SetFontColor(color); });
    Lime1->setChecked(true);

    PopupMenu1->addSeparator();
    N6 = AddTimeTableItem(PopupMenu1);
    N3 = PopupMenu1->addAction("시계모드/문답+");
    connect(N3, &QAction::triggered, this, &FormStudy::N3Click);
    N7 = PopupMenu1->addAction("다른문제보기");
    connect(N7, &QAction::triggered, this, &FormStudy::Button2Click);
    PopupMenu1->addSeparator();
    N5 = PopupMenu1->addAction("davudu 종료");
    connect(N5, &QAction::triggered, this, &QWidget::close);
}

void FormStudy::BuildOpacityMenu() {
    N1 = PopupMenu1->addMenu("시계창 투명하게");
    auto* group = new QActionGroup(N1);
    const struct {
        QAction** item;
        const char* caption;
    } items[] = {{&N2, "불투명"}, {&N101, "20%"}, {&N201, "40%"}, {&N601, "60%"}};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        QAction* item = N1->addAction(items[i].caption);
        item->setCheckable(true);
        group->addAction(item);
        *items[i].item = item;
        const int opacity = kOpacities[i];
        connect(item, &QAction::triggered, this, [this, item, opacity] {
            Key().SetOpacity(opacity);
            item->setChecked(true);
        });
    }
    N2->setChecked(true);
}

void FormStudy::Timer1Timer() {
    const std::int32_t t = Tick().Tick();
    quiz_.OnSecond(t);
}

void FormStudy::FormShow() {
    RaiseTopmost(this, TopmostActivation::kKeep);
    quiz_.ShowStripForMode();
    if (quiz_.QuizMode()) {
        Button2->setFocus();
    }
}

void FormStudy::ShowRealTime(const std::string& text) {
    Panel3->SetCaption(QString::fromStdString(text));
}

void FormStudy::ShowGameTime(const gameclock::GameClockReading& reading) {
    RzStatusPane1->SetCaption(QString::fromStdString(reading.game_time_text));
    // The blank keeps the right-aligned line off the panel's border.
    Panel1->SetCaption(QString::fromStdString(gameclock::DoubleHourLine(reading) + " "));
}

void FormStudy::StartBlink() {
    RzStatusPane1->SetBlinking(true);
}

void FormStudy::StopBlink() {
    RzStatusPane1->SetBlinking(false);
}

void FormStudy::SetStripVisible(bool visible) {
    Panel2->setVisible(visible);
}

void FormStudy::SetQuizCaption(const std::string& line) {
    Label1->setText(QString::fromStdString(line));
    const QFontMetrics metrics = Label1->fontMetrics();
    Label1->resize(metrics.horizontalAdvance(Label1->text()), metrics.height());
}

int FormStudy::QuizLabelWidth() const {
    return Label1->width();
}

void FormStudy::SetClientWidth(int width) {
    setFixedSize(width, kClientHeight);
    // A hidden window gets its resize event only when shown; the strip
    // follows at once.
    AnchorStrip();
}

void FormStudy::AnchorStrip() {
    // Anchored left, top and right: the right edge stays 3 px inside the window's.
    Panel2->setGeometry(2, 27, width() - 5, 23);
}

void FormStudy::resizeEvent(QResizeEvent* event) {
    AnchorStrip();
    ClockWindow::resizeEvent(event);
}

void FormStudy::showEvent(QShowEvent* event) {
    ClockWindow::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

bool FormStudy::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ContextMenu:
            // Right clicks on the three panels and on what lies on them.
            if (watched != Label1) {
                PopupMenu1->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == Panel2 || watched == Label1) {
                Button2Click();
                return true;
            }
            break;
        default:
            break;
    }
    return ClockWindow::eventFilter(watched, event);
}
