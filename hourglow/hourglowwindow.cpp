#include "hourglow/hourglowwindow.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QMenu>
#include <QProgressBar>

#include <QPushButton>
#include "widgets/smoothprogressbar.h"

#include "widgets/colorkey.h"
#include "widgets/flatpanel.h"
#include "widgets/fonts.h"
#include "widgets/shadowlabel.h"
#include "widgets/smoothprogressbar.h"
#include "widgets/wincolor.h"
#include "widgets/windowdragger.h"

namespace {

ShadowLabel* MakeLabel(QWidget* parent, const QString& name, QPoint at, const QString& text,
                       const QFont& font, std::uint32_t color, std::uint32_t shadow) {
    auto* label = new ShadowLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->SetFontColor(ColorFromWin(color));
    label->SetShadowColor(ColorFromWin(shadow));
    label->SetShadowDepth(1);
    label->move(at);
    return label;
}

// Gives `label` a font in which each of `texts`, shadow included, is at most
// `room` px wide.
void FitLabel(ShadowLabel* label, const QStringList& texts, int room) {
    label->setFont(FitFont(label->font(), texts, room - label->ShadowDepth()));
}

// The room the design leaves the texts, in px, shadow included. The labels of
// the lower row are as wide as their design texts in "굴림" and stand 2 px
// apart. The game time in "굴림체", eight half-width characters 27 px high
// and bold, is about 116 px wide: centred, it ends some 10 px before the "X"
// button at x = 164.
constexpr int kGameTimeRoom = 120;
constexpr int kRealTimeRoom = 67;
constexpr int kDoubleHourRoom = 35;
constexpr int kTimeLeftRoom = 33;

}  // namespace

Form1::Form1(const gameclock::Clock& clock, const gameclock::ProgramFiles& files, QWidget* parent)
    : ClockWindow(clock, files, kKeyColor, parent) {
    setObjectName("Form1");
    setFixedSize(187, 62);
    BuildControls();
    BuildMenu();
    SetUpSoundSwitch(N4, N5);
}

Form1::~Form1() = default;

void Form1::BuildControls() {
    Panel1 = new FlatPanel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, 187, 62);
    Panel1->SetColor(Qt::black);
    Panel1->SetBorderOuter(FlatPanel::BorderStyle::kFlatRounded);

    using namespace wincolor;
    RzLabel1 = MakeLabel(Panel1, "RzLabel1", {2, 3}, "00:00:00", PixelFont(kGulimChe, 27, true),
                         kWhite, kGray);
    RzLabel1->resize(185, 37);
    RzLabel1->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    RzLabel1->SetBlinkColor(ColorFromWin(16750899));
    Label3 = MakeLabel(Panel1, "Label3", {5, 41}, "00:00:00", PixelFont(kGulim, 15, true), kYellow,
                       kBlack);
    Label1 = MakeLabel(Panel1, "Label1", {74, 43}, "자(00)", PixelFont(kGulim, 12), kLime, kBlack);
    Label4 =
        MakeLabel(Panel1, "Label4", {111, 42}, "00:00", PixelFont(kGulim, 13), kYellow, kBlack);
    Label2 = MakeLabel(Panel1, "Label2", {146, 43}, "오(00)", PixelFont(kGulim, 12), kLime, kBlack);
    for (ShadowLabel* label : {Label3, Label1, Label4, Label2}) {
        label->SetAutoSize(true);
    }
    // Whatever font stands in for "굴림", no text outgrows its room.
    const QStringList times = EveryDigit("00:00:00");
    const QStringList double_hours = DoubleHourLabelTexts();
    FitLabel(RzLabel1, times, kGameTimeRoom);
    FitLabel(Label3, times, kRealTimeRoom);
    FitLabel(Label1, double_hours, kDoubleHourRoom);
    FitLabel(Label4, EveryDigit("00:00"), kTimeLeftRoom);
    FitLabel(Label2, double_hours, kDoubleHourRoom);

    ProgressBar1 = new SmoothProgressBar(Panel1);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(6, 31, 175, 6);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setToolTip("게임 내 시간 진행표시");
    ProgressBar1->installEventFilter(this);

    Btn_Close = new QPushButton("X", Panel1);
    Btn_Close->setObjectName("Btn_Close");
    Btn_Close->setGeometry(164, 10, 15, 15);
    Btn_Close->setFont(PixelFont("MS Sans Serif", 13));
    Btn_Close->setStyleSheet("color: red; padding: 0px;");
    Btn_Close->setFocusPolicy(Qt::NoFocus);
    Btn_Close->setToolTip("창접어 시간만보이기 토글");
    Btn_Close->installEventFilter(this);
    connect(Btn_Close, &QPushButton::clicked, this, &QWidget::close);

    // The panel, the labels and the bar move the window; the button does not.
    dragger_ = new WindowDragger(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Panel1, RzLabel1, Label3, Label1, Label4,
                                                      Label2, ProgressBar1}) {
        dragger_->Attach(w);
    }
}

void Form1::BuildMenu() {
    std::tie(PopupMenu1, N9) = NewPopupMenu("[퓨린뭉게솔-자시/오시]");
    std::tie(N4, N5, N6, N8) = AddSoundMenu(PopupMenu1, "일림체크");
    N1 = AddTimeTableItem(PopupMenu1);
    std::tie(N11, White1, Lime1, Blue1, Yellow1, Fuchsia1) =
        AddColorMenu(PopupMenu1, [this](const QColor& color) { RzLabel1->SetFontColor(color); });
    White1->setChecked(true);

    PopupMenu1->addSeparator();
    N2 = PopupMenu1->addAction("뭉게솔 자시/오시 안녕~");
    connect(N2, &QAction::triggered, this, &QWidget::close);
}

void Form1::ShowRealTime(const std::string& text) {
    Label3->SetText(QString::fromStdString(text));
}

void Form1::ShowGameTime(const gameclock::GameClockReading& reading) {
    ProgressBar1->setValue(reading.progress_percent);
    RzLabel1->SetText(QString::fromStdString(reading.game_time_text));
    Label1->SetText(QString::fromStdString(reading.current_label));
    Label4->SetText(QString::fromStdString(reading.remaining_text));
    Label2->SetText(QString::fromStdString(reading.next_label));
}

void Form1::StartBlink() {
    RzLabel1->SetBlinking(true);
}

void Form1::StopBlink() {
    RzLabel1->SetBlinking(false);
}

void Form1::FormMouseEnter() {
    Key().SetOpacity(200);
    Panel1->SetColor(Qt::black);
    Panel1->SetBorderOuter(FlatPanel::BorderStyle::kFlatRounded);
    Btn_Close->setVisible(true);
}

void Form1::FormMouseLeave() {
    Key().SetOpacity(255);
    Panel1->SetColor(QColor::fromRgb(kKeyColor));
    Panel1->SetBorderOuter(FlatPanel::BorderStyle::kNone);
    Btn_Close->setVisible(false);
}

void Form1::enterEvent(QEnterEvent* event) {
    FormMouseEnter();
    QWidget::enterEvent(event);
}

void Form1::leaveEvent(QEvent* event) {
    FormMouseLeave();
    QWidget::leaveEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // The two hints are kept with their controls, but this window shows none.
    if (event->type() == QEvent::ToolTip) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Form1::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ContextMenu: {
            // Right clicks on the panel, the labels and the bar; not on "X".
            const auto* menu_event = static_cast<QContextMenuEvent*>(event);
            if (childAt(mapFromGlobal(menu_event->globalPos())) != Btn_Close) {
                PopupMenu1->popup(menu_event->globalPos());
            }
            return true;
        }
        default:
            return QWidget::event(event);
    }
}
