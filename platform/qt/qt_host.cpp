#include "platform/qt/qt_host.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <optional>
#include <thread>
#include <utility>

#include "platform/host/data_folders.h"
#include "platform/host/window_scale.h"
#include "platform/qt/display_opening.h"
#include "platform/qt/embedded_host_window.h"
#include "platform/qt/font_config_loading.h"
#include "platform/qt/moment_timer.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_host_window.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_options.h"
#include "platform/qt/qt_window_rows.h"
#include "platform/qt/start_threads.h"
#include "platform/qt/window_system_loss.h"
#include "platform/qt/x11_available_height.h"

namespace {

// Runs its function when Qt deletes it: how a deferred deletion of an
// object of ours joins Qt's own.
class ScheduledDeletion : public QObject {
public:
    explicit ScheduledDeletion(std::function<void()> deleter) : m_deleter(std::move(deleter)) {}
    ~ScheduledDeletion() override { m_deleter(); }

private:
    std::function<void()> m_deleter;
};

// The available height of the primary screen as a first, short-lived Qt
// application measures it; nullopt where Qt scales the desktop already or
// there is no screen to measure.
std::optional<int> MeasuredAvailableHeight(int argc, char** argv) {
    // The measuring application may take options out of its copy of the
    // command line; the program's own stays whole.
    std::vector<char*> arguments(argv, argv + argc + 1);
    int count = argc;
    const QGuiApplication measuring(count, arguments.data());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || screen == nullptr ||
        screen->devicePixelRatio() != 1.0)
        return std::nullopt;
    return screen->availableGeometry().height();
}

// Gives the emulated desktop its pixel size (QT_SCALE_FACTOR) from the
// screen the window opens on, unless the user set one or the desktop scales
// already. Qt reads the factor when its application is made, so the screen
// is measured before: on X by asking the X server, elsewhere (or where that
// cannot be sure of Qt's answer) by a first application.
void ChooseWindowScale(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return;
    std::optional<int> height = UnscaledX11AvailableHeight(argc, argv);
    if (!height) height = MeasuredAvailableHeight(argc, argv);
    if (!height) return;
    const int scale = WindowScale(*height, MainWindowHeight(kQtWindowRows));
    if (scale > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
}

}  // namespace

Host& TheHost() {
    static QtHost host;
    return host;
}

QWidget* QtWidgetOf(HostWindow* window) { return dynamic_cast<QtHostWindow*>(window); }

int QtHost::RunProgram(int argc, char** argv, const std::function<int()>& program) {
    if (!CanMakeStartThreads(argv[0])) return 1;
    FontConfigLoading fontConfig;
    DisplayOpening opening(argv[0]);
    ChooseWindowScale(argc, argv);
    opening.ForgetEarlierApplication();
    QtApplication application(argc, argv);
    opening.Opened();
    // The desktop finds the program's entry, and with it its icon, by this
    // name: Wayland's app id, and on X11 the class of WM_CLASS, which the
    // entry names as its `StartupWMClass`.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUIL_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral(QUIL_APP_ID));
    const WindowSystemLoss loss;
    fontConfig.Wait();
    return program();
}

std::optional<std::size_t> QtHost::OptionValues(const std::string& argument,
                                                std::size_t /*following*/) const {
    return QtOptionValues(argument);
}

std::vector<std::string> QtHost::Arguments() const {
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.push_back(argument.toStdString());
    return arguments;
}

std::string QtHost::ProgramPath() const {
    return QCoreApplication::applicationFilePath().toStdString();
}

std::vector<std::string> QtHost::DataFolders() const {
    // Qt applies the XDG defaults.
    std::vector<std::string> listed;
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        listed.push_back(folder.toStdString());
    return UsableDataFolders(listed, QDir::homePath().toStdString());
}

std::unique_ptr<HostWindow> QtHost::CreateWindow(HostWindowEvents& events) {
    if (ForeignWindow* place = WindowPlace())
        return std::make_unique<EmbeddedHostWindow>(events, *place);
    return std::make_unique<QtHostWindow>(events);
}

HostWindowEvents* QtHost::ActiveWindow() const {
    if (qApp == nullptr) return nullptr;
    auto* window = dynamic_cast<QtHostWindow*>(QApplication::activeWindow());
    return window != nullptr ? &window->Events() : nullptr;
}

bool QtHost::ProgramActive() const {
    return qApp != nullptr && QApplication::activeWindow() != nullptr;
}

HostSize QtHost::AvailableScreenSize() const {
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    return {available.width(), available.height()};
}

unsigned QtHost::LockedKeys() const { return QtLockedKeys(); }

double QtHost::RefreshRate(const HostWindow* window) const {
    if (qGuiApp == nullptr) return 0;
    const auto* widget = dynamic_cast<const QtHostWindow*>(window);
    QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->refreshRate() : 0;
}

bool QtHost::ProcessEvents() {
    const bool processed =
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
    QtApplication::RethrowHandlerFailure();
    return processed;
}

bool QtHost::WaitForEvents(std::chrono::steady_clock::time_point until) {
    if (QCoreApplication::instance() == nullptr) return false;
    if (!m_waitTimer) m_waitTimer = new MomentTimer(QCoreApplication::instance());
    // Without a timer to end it, a wait could outlast the moment: the look
    // at the queue then does not wait.
    if (!m_waitTimer->IsValid() && until != std::chrono::steady_clock::time_point::max())
        return false;
    m_waitTimer->Aim(until);
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
    const bool timedOut = m_waitTimer->Fired();
    m_waitTimer->Aim(std::chrono::steady_clock::time_point::max());
    QtApplication::RethrowHandlerFailure();
    // The moment's coming is no event of the program's.
    return !timedOut;
}

void QtHost::DeleteLater(std::function<void()> deleter) {
    (new ScheduledDeletion(std::move(deleter)))->deleteLater();
}

void QtHost::DeleteScheduledObjects() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtHost::WaitUntil(std::chrono::steady_clock::time_point moment) {
    std::this_thread::sleep_until(moment);
}

bool QtHost::OpenFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    return QFileInfo::exists(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

std::string QtHost::ReadSetting(const std::string& organisation, const std::string& application,
                                const std::string& key) {
    // The user's own file, where Qt keeps an application's settings; anything
    // but a regular file there (a FIFO, a device) is passed over, since
    // reading it could wait for ever.
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + QString::fromStdString(organisation) +
                         QLatin1Char('/') + QString::fromStdString(application) +
                         QStringLiteral(".conf");
    if (!QFileInfo(file).isFile()) return {};
    const QSettings settings(file, QSettings::IniFormat);
    return settings.value(QString::fromStdString(key)).toString().toStdString();
}
