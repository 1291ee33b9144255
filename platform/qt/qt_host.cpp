#include "platform/qt/qt_host.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/qt/qt_box_placement.h"
#include "platform/qt/qt_host_window.h"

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

// Set while the application runs the program.
bool theProgramRunning = false;

// Qt's connection to the X server ends the process with exit() when the
// display goes away (logging out, a dropped remote session): its message is
// printed, but the program and its windows still stand. The global objects'
// destructors would then shut the display down through a connection that is
// gone, so the process ends here, before them, with the failure status.
void EndWithoutTheWindowSystem() {
    if (theProgramRunning) std::_Exit(1);
}

// A message box without minimise and maximise buttons, placed over its owner.
class PlacedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        PlaceOverOwner(*this);
    }
};

}  // namespace

Host& TheHost() {
    static QtHost host;
    return host;
}

QWidget* QtWidgetOf(HostWindow* window) { return dynamic_cast<QtHostWindow*>(window); }

int QtHost::RunProgram(int argc, char** argv, const std::function<int()>& program) {
    QApplication application(argc, argv);
    std::atexit(EndWithoutTheWindowSystem);
    theProgramRunning = true;
    const int exitCode = program();
    theProgramRunning = false;
    return exitCode;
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

std::unique_ptr<HostWindow> QtHost::CreateWindow(HostWindowEvents& events) {
    return std::make_unique<QtHostWindow>(events);
}

HostWindowEvents* QtHost::ActiveWindow() const {
    if (qApp == nullptr) return nullptr;
    auto* window = dynamic_cast<QtHostWindow*>(QApplication::activeWindow());
    return window != nullptr ? &window->Events() : nullptr;
}

HostSize QtHost::AvailableScreenSize() const {
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    return {available.width(), available.height()};
}

double QtHost::RefreshRate(const HostWindow* window) const {
    if (qGuiApp == nullptr) return 0;
    const auto* widget = dynamic_cast<const QtHostWindow*>(window);
    QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->refreshRate() : 0;
}

bool QtHost::ShowMessageBox(const HostMessageBox& box, HostWindow* owner) {
    if (qApp == nullptr) return true;
    PlacedMessageBox message(box.warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                             QString::fromStdString(box.caption), QString::fromLocal8Bit(box.text),
                             box.okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                             QtWidgetOf(owner));
    message.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    message.setDefaultButton(box.defaultCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    return message.exec() != QMessageBox::Cancel;
}

bool QtHost::ProcessEvents() {
    return QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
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
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

std::string QtHost::ReadSetting(const std::string& organisation, const std::string& application,
                                const std::string& key) {
    const QSettings settings(QString::fromStdString(organisation),
                             QString::fromStdString(application));
    return settings.value(QString::fromStdString(key)).toString().toStdString();
}
