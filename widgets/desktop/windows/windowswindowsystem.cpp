#include "widgets/desktop/windows/windowswindowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include <windows.h>

namespace gameclock::desktop {

namespace {

constexpr Qt::WindowFlags kNeverActivatedOnTop =
    Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

HWND HandleOf(const QWidget* window) {
    return window != nullptr ? reinterpret_cast<HWND>(window->internalWinId()) : nullptr;
}

constexpr wchar_t kClockProperty[] = L"gameclock.clock";
constexpr wchar_t kPopupCountProperty[] = L"gameclock.popups";

// Two 16-bit values in one window property, which holds a handle.
HANDLE Pair(int low, int high) {
    const auto packed = static_cast<std::uint32_t>(low & 0xffff) |
                        (static_cast<std::uint32_t>(high & 0xffff) << 16);
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(packed));
}
int Low(HANDLE pair) {
    return static_cast<std::int16_t>(reinterpret_cast<std::uintptr_t>(pair) & 0xffff);
}
int High(HANDLE pair) {
    return static_cast<std::int16_t>((reinterpret_cast<std::uintptr_t>(pair) >> 16) & 0xffff);
}
std::wstring PopupProperty(int index, const wchar_t* part) {
    return L"gameclock.popup." + std::to_wstring(index) + L"." + part;
}

// Device pixels of the desk from Qt's logical ones, and back.
qreal DeskRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

/// The extended styles and the layered attributes that our windows keep. Qt
/// makes its native windows without them and sets the extended style afresh
/// whenever it changes a window's flags, and its backing store drops
/// WS_EX_LAYERED at every flush of a frameless window that has no alpha
/// channel and is fully opaque to Qt: each change of the style is caught as
/// it comes (WM_STYLECHANGING) and the bits are kept. Each native window
/// gets them as Qt makes it, before it is first shown.
class NativeStyles final : public QObject, public QAbstractNativeEventFilter {
  public:
    NativeStyles() { qGuiApp->installNativeEventFilter(this); }
    ~NativeStyles() override {
        if (qGuiApp != nullptr) {
            qGuiApp->removeNativeEventFilter(this);
        }
    }

    /// `window` keeps the extended style bits `bits` from now on.
    void Keep(QWidget* window, LONG_PTR bits) {
        Record& record = RecordOf(window);
        record.bits |= bits;
        Apply(window);
    }

    /// `window` is layered with the colour key `key` (none: no key) and
    /// `alpha` from now on.
    void Layer(QWidget* window, const std::optional<QColor>& key, int alpha) {
        Record& record = RecordOf(window);
        record.bits |= WS_EX_LAYERED;
        record.key = key;
        record.alpha = static_cast<BYTE>(std::clamp(alpha, 0, 255));
        Apply(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange) {
            Apply(static_cast<QWidget*>(watched));
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override {
        if (type != QByteArrayLiteral("windows_generic_MSG")) {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        const auto kept = kept_.find(msg->hwnd);
        if (kept == kept_.end()) {
            return false;
        }
        switch (msg->message) {
            case WM_STYLECHANGING:
                if (static_cast<int>(msg->wParam) == GWL_EXSTYLE) {
                    reinterpret_cast<STYLESTRUCT*>(msg->lParam)->styleNew |=
                        static_cast<DWORD>(kept->second);
                }
                return false;
            case WM_MOUSEACTIVATE:
                // A click on the window leaves the keyboard with the game.
                if ((kept->second & WS_EX_NOACTIVATE) != 0) {
                    *result = MA_NOACTIVATE;
                    return true;
                }
                return false;
            case WM_NCDESTROY:
                kept_.erase(kept);
                return false;
            default:
                return false;
        }
    }

  private:
    struct Record {
        LONG_PTR bits = 0;
        std::optional<QColor> key;  // for WS_EX_LAYERED
        BYTE alpha = 255;
    };

    Record& RecordOf(QWidget* window) {
        const auto found = records_.find(window);
        if (found != records_.end()) {
            return found->second;
        }
        window->installEventFilter(this);
        QObject::connect(window, &QObject::destroyed, this,
                         [this, window] { records_.erase(window); });
        return records_[window];
    }

    void Apply(QWidget* window) {
        const HWND hwnd = HandleOf(window);
        const auto found = records_.find(window);
        if (hwnd == nullptr || found == records_.end()) {
            return;
        }
        const Record& record = found->second;
        kept_[hwnd] = record.bits;
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        if ((style & record.bits) != record.bits) {
            SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style | record.bits);
        }
        if ((record.bits & WS_EX_LAYERED) != 0) {
            const QColor key = record.key.value_or(QColor(Qt::black));
            SetLayeredWindowAttributes(
                hwnd, RGB(key.red(), key.green(), key.blue()), record.alpha,
                static_cast<DWORD>(LWA_ALPHA | (record.key.has_value() ? LWA_COLORKEY : 0)));
        }
    }

    std::unordered_map<const QWidget*, Record> records_;
    std::unordered_map<HWND, LONG_PTR> kept_;  // by native window, for the filter
};

/// Gives the foreground back to the window that had it (the game) when a
/// popup menu of ours closes. Qt makes a menu the foreground window when it
/// opens while none of the application's windows has the focus, as is always
/// so with the clocks; closed, Windows would hand the foreground to the
/// clock that owns it, which never takes it otherwise. A menu item that
/// opens a window the player works in (the table) keeps it there.
class ForegroundKeeper final : public QObject {
  public:
    ForegroundKeeper() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event of the application passes here: the cheap tests first.
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) ||
            !watched->isWidgetType() || static_cast<QWidget*>(watched)->windowType() != Qt::Popup) {
            return false;
        }
        if (event->type() == QEvent::Show && before_ == nullptr) {
            // Sent before the menu's native window is shown.
            const HWND foreground = GetForegroundWindow();
            if (foreground != nullptr && !Ours(foreground)) {
                before_ = foreground;
            }
        } else if (event->type() == QEvent::Hide && before_ != nullptr) {
            // Once the item's action has run, and with it any window it opens.
            QTimer::singleShot(0, this, [this] { GiveBack(); });
        }
        return false;
    }

  private:
    static bool Ours(HWND window) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        return process == GetCurrentProcessId();
    }

    void GiveBack() {
        if (QApplication::activePopupWidget() != nullptr || before_ == nullptr) {
            return;
        }
        const HWND before = std::exchange(before_, nullptr);
        const HWND foreground = GetForegroundWindow();
        if (foreground == nullptr || !Ours(foreground) || !IsWindow(before)) {
            return;
        }
        for (const QWindow* window : QGuiApplication::topLevelWindows()) {
            if (reinterpret_cast<HWND>(window->winId()) == foreground &&
                !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
                window->type() != Qt::Popup) {
                return;  // a window of ours that takes the keyboard on purpose
            }
        }
        SetForegroundWindow(before);
    }

    HWND before_ = nullptr;  // the foreground window when the first menu opened
};

WindowsWindowSystem::WindowsWindowSystem()
    : styles_(std::make_unique<NativeStyles>()),
      foreground_(std::make_unique<ForegroundKeeper>()) {}

WindowsWindowSystem::~WindowsWindowSystem() = default;

void WindowsWindowSystem::PrepareOverlay(QWidget* window) {
    window->setWindowFlags(window->windowFlags() | kNeverActivatedOnTop);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    // A window that is never activated has no taskbar button unless it asks
    // for one.
    styles_->Keep(window, WS_EX_NOACTIVATE | WS_EX_APPWINDOW);
}

bool WindowsWindowSystem::IsOverlay(const QWidget* window) const {
    return (window->windowFlags() & kNeverActivatedOnTop) == kNeverActivatedOnTop;
}

void WindowsWindowSystem::RaiseOverlay(QWidget* window) {
    const HWND hwnd = HandleOf(window);
    if (hwnd == nullptr) {
        return;
    }
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A window of ours that the player works in (the table) stays above.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus != nullptr && focus != window->windowHandle() &&
        focus->flags().testFlag(Qt::WindowStaysOnTopHint)) {
        SetWindowPos(reinterpret_cast<HWND>(focus->winId()), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void WindowsWindowSystem::StackBelow(QWidget* window, QWidget* other) {
    const HWND hwnd = HandleOf(window);
    const HWND above = HandleOf(other);
    if (hwnd != nullptr && above != nullptr) {
        SetWindowPos(hwnd, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void WindowsWindowSystem::PrepareNotification(QWidget* popup) {
    popup->setWindowFlags(popup->windowFlags() | kNeverActivatedOnTop);
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
    // The drop shadow is a style of the window class, which Qt picks as it
    // makes the native window; its own tooltips ask for it by this property.
    popup->setAttribute(Qt::WA_NativeWindow);
    if (QWindow* handle = popup->windowHandle()) {
        handle->setProperty("_q_windowsDropShadow", true);
    }
    styles_->Keep(popup, WS_EX_NOACTIVATE);
    popup->winId();  // makes the native window
}

void WindowsWindowSystem::SetSystemColorKey(QWidget* window, const std::optional<QColor>& key,
                                            int opacity) {
    styles_->Layer(window, key, opacity);
}

bool WindowsWindowSystem::StartSystemMove(QWidget* /*window*/) {
    // The system's move (SC_MOVE, where a press on a title bar leads, as
    // WM_NCLBUTTONDOWN with HTCAPTION does) activated the clock under Wine,
    // taking the keyboard from the game: the window is moved by hand, on
    // the mouse moves of the press, which activate nothing.
    return false;
}

bool WindowsWindowSystem::MouseButtonHeldNow(Qt::MouseButton button) {
    // GetAsyncKeyState reads the physical buttons; the user may have swapped
    // the left and the right one.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    int key = 0;
    switch (button) {
        case Qt::LeftButton:
            key = swapped ? VK_RBUTTON : VK_LBUTTON;
            break;
        case Qt::RightButton:
            key = swapped ? VK_LBUTTON : VK_RBUTTON;
            break;
        case Qt::MiddleButton:
            key = VK_MBUTTON;
            break;
        default:
            return true;
    }
    return (static_cast<unsigned short>(GetAsyncKeyState(key)) & 0x8000u) != 0;
}

bool WindowsWindowSystem::IsActiveWindow(const QWidget* window) {
    const HWND hwnd = HandleOf(window);
    return hwnd != nullptr && GetForegroundWindow() == hwnd;
}

gameclock::ScreenAreas WindowsWindowSystem::Areas(const QScreen& screen) {
    gameclock::ScreenAreas areas = GenericWindowSystem::Areas(screen);
    const QRect geometry = screen.geometry();
    // Qt keeps a monitor's top-left corner in device pixels and scales its size.
    const HMONITOR monitor =
        MonitorFromPoint(POINT{geometry.x(), geometry.y()}, MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor == nullptr || GetMonitorInfoW(monitor, &info) == 0) {
        return areas;
    }
    const qreal ratio = screen.devicePixelRatio();
    const auto logical = [&](LONG device, LONG origin, int qt_origin, bool up) {
        const qreal value = qt_origin + (device - origin) / ratio;
        return static_cast<int>(up ? std::ceil(value) : std::floor(value));
    };
    const RECT& work = info.rcWork;
    const RECT& whole = info.rcMonitor;
    const int left = logical(work.left, whole.left, geometry.x(), true);
    const int top = logical(work.top, whole.top, geometry.y(), true);
    const int right = logical(work.right, whole.left, geometry.x(), false);
    const int bottom = logical(work.bottom, whole.top, geometry.y(), false);
    if (right > left && bottom > top) {
        areas.available = {left, top, right - left, bottom - top};
    }
    return areas;
}

void WindowsWindowSystem::MarkClock(QWidget* window) {
    window->winId();  // makes the native window
    SetPropW(HandleOf(window), kClockProperty, reinterpret_cast<HANDLE>(std::uintptr_t{1}));
    PublishPopups(window, {});
}

void WindowsWindowSystem::PublishPopups(QWidget* window,
                                        const std::vector<gameclock::PixelRect>& popups) {
    const HWND hwnd = HandleOf(window);
    if (hwnd == nullptr) {
        return;
    }
    const int before =
        static_cast<int>(reinterpret_cast<std::uintptr_t>(GetPropW(hwnd, kPopupCountProperty)));
    const qreal ratio = DeskRatio();
    const auto device = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    const int count = static_cast<int>(popups.size());
    for (int i = 0; i < count; ++i) {
        const gameclock::PixelRect& p = popups[static_cast<std::size_t>(i)];
        SetPropW(hwnd, PopupProperty(i, L"place").c_str(), Pair(device(p.x), device(p.y)));
        SetPropW(hwnd, PopupProperty(i, L"size").c_str(), Pair(device(p.width), device(p.height)));
    }
    for (int i = count; i < before; ++i) {
        RemovePropW(hwnd, PopupProperty(i, L"place").c_str());
        RemovePropW(hwnd, PopupProperty(i, L"size").c_str());
    }
    SetPropW(hwnd, kPopupCountProperty,
             reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(count)));
}

OtherClocks WindowsWindowSystem::OtherClockWindows() {
    struct Found {
        OtherClocks others;
        qreal ratio;
    } found{{}, DeskRatio()};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* found = reinterpret_cast<Found*>(param);
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            // A clock not yet shown counts: each program places its clock and
            // its first popups before it shows the clock, and two started
            // together would otherwise not see each other.
            if (process == GetCurrentProcessId() || GetPropW(hwnd, kClockProperty) == nullptr) {
                return TRUE;
            }
            const auto logical = [found](int v) {
                return static_cast<int>(std::lround(v / found->ratio));
            };
            RECT rect{};
            if (GetWindowRect(hwnd, &rect) != 0) {
                found->others.clocks.push_back({logical(rect.left), logical(rect.top),
                                                logical(rect.right - rect.left),
                                                logical(rect.bottom - rect.top)});
            }
            const int count = static_cast<int>(
                reinterpret_cast<std::uintptr_t>(GetPropW(hwnd, kPopupCountProperty)));
            for (int i = 0; i < count; ++i) {
                const HANDLE place = GetPropW(hwnd, PopupProperty(i, L"place").c_str());
                const HANDLE size = GetPropW(hwnd, PopupProperty(i, L"size").c_str());
                found->others.popups.push_back({logical(Low(place)), logical(High(place)),
                                                logical(Low(size)), logical(High(size))});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.others;
}

void WindowsWindowSystem::Exclusively(const std::function<void()>& work) {
    // A kernel object of the session: no file, no socket.
    static const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\gameclock.desk");
    const DWORD waited = mutex != nullptr ? WaitForSingleObject(mutex, 1000) : WAIT_FAILED;
    // One left by a program that ended while holding it is ours now.
    const bool held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    work();
    if (held) {
        ReleaseMutex(mutex);
    }
}

std::unique_ptr<WindowSystem> MakeWindowSystem(const QString& platform_name) {
    if (platform_name == QLatin1String("windows")) {
        return std::make_unique<WindowsWindowSystem>();
    }
    return std::make_unique<GenericWindowSystem>();
}

std::optional<std::string> PlatformBeforeApplication() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From Qt 6.8 the fonts are drawn by DirectWrite unless asked otherwise;
    // the clocks' small texts are designed for GDI's drawing, which Qt 6.4
    // gives by default.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return "windows:fontengine=gdi";
    }
#endif
    return std::nullopt;  // one window system, one plugin
}

}  // namespace gameclock::desktop
