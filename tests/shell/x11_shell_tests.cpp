// The shell table (shell_cases.json) on the desktop: every case runs the real
// program on an X desktop of its own (tests/support/x11_desktop.h), presses
// its keys with xdotool, clicks where the window shows a menu title or a
// dialog's control, and reads what follows from outside the program: its exit
// status, its windows (menus are override-redirect windows, dialogs and boxes
// dialog windows) and their geometry, screenshots, and the help page handed
// to xdg-open. Built with QUIL_SHELL_WINE_BUILD, it runs the Windows build's
// quil.exe in that folder under Wine instead (in the Wine prefix that
// tests/windows/run_wine_shell_cases.sh made for the whole run), and skips
// the cases the table says Wine cannot run.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/present_scale.h"
#include "tests/support/demo_colours.h"
#include "tests/support/x11_desktop.h"

// A case is shown by its name.
static void PrintTo(const QJsonObject& c, std::ostream* out) {
    *out << c.value("name").toString().toStdString();
}

namespace {

#ifdef QUIL_SHELL_WINE_BUILD
constexpr bool kUnderWine = true;
constexpr char kProgramName[] = "quil.exe";
QString ProgramFolder() { return QStringLiteral(QUIL_SHELL_WINE_BUILD); }
#else
constexpr bool kUnderWine = false;
constexpr char kProgramName[] = "quil";
QString ProgramFolder() { return BinaryDir(); }
#endif

QJsonObject Table() {
    QFile file(QUIL_SHELL_CASES);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

std::vector<QJsonObject> Cases() {
    std::vector<QJsonObject> cases;
    for (const QJsonValue& value : Table().value("cases").toArray())
        cases.push_back(value.toObject());
    return cases;
}

// A key of the table as xdotool names it: "Alt+F" is alt+f.
QString XdotoolKey(const QString& key) {
    static const QMap<QString, QString> names = {
        {"Esc", "Escape"},       {"Enter", "Return"},
        {"Tab", "Tab"},          {"Space", "space"},
        {"Alt", "alt"},          {"CapsLock", "Caps_Lock"},
        {"NumLock", "Num_Lock"}, {"KeypadEnter", "KP_Enter"},
    };
    QStringList parts;
    for (const QString& part : key.split('+')) {
        if (names.contains(part))
            parts << names.value(part);
        else
            parts << (part.size() == 1 ? part.toLower() : part);
    }
    return parts.join('+');
}

// A column run of the menu bar that is not its grey: a title's label, or the
// lit title's highlight.
struct TitleRun {
    int left;
    int right;
    bool lit;
};

bool IsSaturated(QRgb c) {
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 40;
}

// Where the state read from the screen differs from the expectations.
// Where the full-screen picture in shot differs from the look of filter (a
// QUIL_SCALE value): the picture lies where the shared scaler puts it, black
// around it. Nearest makes every page pixel a block of whole screen pixels,
// at least the scale's whole part across and down, so that no run of one
// colour along a row or a column is shorter; integer makes every page row
// the same number of screen rows, so that colours change down a column only
// where a page row starts (its columns are smoothed to the 4:3 width).
QStringList LookMismatches(const QImage& shot, const QString& filter) {
    QStringList wrong;
    const PageScale page = ScalePage(shot.width(), shot.height(), 320, 200,
                                     ScaleFilterNamed(filter.toLatin1().constData()));
    const QRect picture(page.x, page.y, page.width, page.height);
    // The tick count may darken the bottom left corner.
    for (const QPoint corner : {picture.topLeft(), picture.topRight(), picture.bottomRight()})
        if (IsBlack(shot.pixel(corner)))
            wrong << QString("black at the picture's corner %1,%2").arg(corner.x()).arg(corner.y());
    const QRect outside = picture.adjusted(-1, -1, 1, 1);
    for (const QPoint corner :
         {outside.topLeft(), outside.topRight(), outside.bottomLeft(), outside.bottomRight()})
        if (shot.rect().contains(corner) && !IsBlack(shot.pixel(corner)))
            wrong
                << QString("no black outside the picture at %1,%2").arg(corner.x()).arg(corner.y());
    const int across = page.width / 320;
    const int down = page.height / 200;
    // Runs of one colour from start along step, n pixels long.
    const auto runs = [&](QPoint start, QPoint step, int n, int shortest, int rowHeight) {
        int runStart = 0;
        for (int i = 1; i <= n && wrong.size() < 4; ++i) {
            if (i < n && shot.pixel(start + i * step) == shot.pixel(start + (i - 1) * step))
                continue;
            const QPoint at = start + runStart * step;
            if (i - runStart < shortest)
                wrong << QString("a run of %1 pixels at %2,%3")
                             .arg(i - runStart)
                             .arg(at.x())
                             .arg(at.y());
            if (rowHeight > 0 && i < n && i % rowHeight != 0)
                wrong
                    << QString("a page row ends at %1,%2").arg(at.x()).arg((start + i * step).y());
            runStart = i;
        }
    };
    for (int k = 1; k < 8; ++k) {
        const int x = picture.left() + picture.width() * k / 8;
        const int y = picture.top() + picture.height() * k / 8;
        if (filter == "nearest") {
            runs({x, picture.top()}, {0, 1}, picture.height(), down, 0);
            runs({picture.left(), y}, {1, 0}, picture.width(), across, 0);
        } else if (filter == "integer") {
            runs({x, picture.top()}, {0, 1}, picture.height(), 1, down);
        }
    }
    return wrong;
}

using Mismatches = QStringList;

class X11ShellTest : public X11Desktop, public ::testing::WithParamInterface<QJsonObject> {
protected:
    // Under Wine the prefix's server and desktop go with the case's display.
    void TearDown() override {
        X11Desktop::TearDown();
        if (kUnderWine) QProcess::execute("wineserver", {"-k"});
    }

    void SetUp() override {
        const QJsonObject& c = GetParam();
        if (c.value("only").toString() == "browser")
            GTEST_SKIP() << "browser only: " << c.value("why").toString().toStdString();
        if (kUnderWine && c.contains("not_under_wine"))
            GTEST_SKIP() << "not under Wine: "
                         << c.value("not_under_wine").toString().toStdString();
        const QJsonArray screen = c.value("screen").toArray({1280, 720});
        StartDesktop("shell/" + c.value("name").toString(),
                     QSize(screen.at(0).toInt(), screen.at(1).toInt()));
        if (HasFatalFailure() || IsSkipped() || !c.contains("layout")) return;
        // The keyboard's layout on this display: xdotool then presses a
        // letter on the key that gives it there.
        if (QStandardPaths::findExecutable("setxkbmap").isEmpty())
            GTEST_SKIP() << "setxkbmap is missing; scripts/setup-debian.sh --tests installs it";
        const QStringList layout = c.value("layout").toString().split(' ');
        ASSERT_TRUE(Tool("setxkbmap", {"-layout", layout.value(0), "-variant", layout.value(1)}))
            << "no layout " << c.value("layout").toString().toStdString();
        ASSERT_TRUE(Tool("setxkbmap", {"-query"}).value_or("").contains(layout.value(1)))
            << "the X server kept its layout";
    }

    // Starts quil as the case asks and brings it to its start state.
    void Start() {
        const QJsonObject& c = GetParam();
        QProcessEnvironment extra;
        // The help page goes to xdg-open, which here only writes it down.
        const QString bin = m_dir.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile opener(bin + "/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(
            ("#!/bin/sh\necho \"$@\" >> '" + m_dir.filePath("opened") + "'\n").toLocal8Bit());
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        extra.insert("PATH", bin + ":" + QProcessEnvironment::systemEnvironment().value("PATH"));
        if (c.contains("system")) extra.insert("QUIL_SYSTEM", c.value("system").toString());
        if (c.contains("scale")) extra.insert("QUIL_SCALE", c.value("scale").toString());

        QString program, workingDir;
        const QString data = c.value("data").toString();
        if (data == "none") {
            // A copy of the program in a folder of its own finds no pack
            // beside it, nor in its working folder or the sealed XDG ones.
            workingDir = m_dir.filePath("without-pack");
            ASSERT_TRUE(QDir().mkpath(workingDir));
            program = workingDir + "/" + kProgramName;
            ASSERT_TRUE(QFile::copy(ProgramFolder() + "/" + kProgramName, program));
        } else if (data == "no-help") {
            // A copy of the program with its pack but no help page anywhere.
            workingDir = m_dir.filePath("without-help");
            ASSERT_TRUE(QDir().mkpath(workingDir));
            program = workingDir + "/" + kProgramName;
            ASSERT_TRUE(QFile::copy(ProgramFolder() + "/" + kProgramName, program));
            ASSERT_TRUE(QFile::copy(ProgramFolder() + "/quil.dat", workingDir + "/quil.dat"));
        } else if (data == "damaged-map") {
            // The map beside the working folder replaces the pack's, and is
            // far shorter than a map.
            workingDir = m_dir.filePath("damaged-map");
            ASSERT_TRUE(QDir().mkpath(workingDir + "/DAT"));
            QFile map(workingDir + "/DAT/NELSCRN.MAP");
            ASSERT_TRUE(map.open(QIODevice::WriteOnly));
            map.write(QByteArray(100, '\x01'));
        }
        if (kUnderWine) {
            // Wine runs the program, from the Windows build's folder unless
            // the case gave it one.
            StartQuil(extra, "wine", workingDir.isEmpty() ? ProgramFolder() : workingDir,
                      {program.isEmpty() ? ProgramFolder() + "/" + kProgramName : program});
        } else {
            StartQuil(extra, program, workingDir);
        }
        if (HasFatalFailure()) return;

        const QString start = c.value("start").toString();
        if (start == "box") {
            ASSERT_TRUE(WhileQuilRuns([&] { return !Dialogs().isEmpty(); }, kStartTimeoutMs))
                << "no box; quil.log:\n"
                << QuilLog().toStdString();
            m_window = MainWindow();
            return;
        }
        m_window = WaitForFullScreen();
        ASSERT_FALSE(m_window.isEmpty());
        if (start == "window") {
            ASSERT_TRUE(BackToTheWindow(m_window)) << "P and F4 did not bring the window back";
        }
        // The picture is up, not the black of a fresh page.
        ASSERT_TRUE(ScreenshotShows("start", [&](const QImage& shot) {
            return ShowsTitleIn(shot, PictureProbe());
        })) << "no title in start.png";
    }

    // The visible dialog windows of quil: their ids and names.
    QMap<QString, QString> Dialogs() {
        QMap<QString, QString> dialogs;
        for (const QString& window : QuilWindows()) {
            if (!IsDialog(window)) continue;
            const QString name = Tool("xdotool", {"getwindowname", window}).value_or("");
            dialogs.insert(window, name);
        }
        return dialogs;
    }

    // The table's name of the open dialog ("box" for a message box), or
    // nothing; with its window.
    std::optional<std::pair<QString, QString>> OpenDialog() {
        const QMap<QString, QString> dialogs = Dialogs();
        if (dialogs.isEmpty()) return std::nullopt;
        const QString caption = dialogs.first();
        const QJsonObject tableDialogs = Table().value("dialogs").toObject();
        for (const QString& name : tableDialogs.keys())
            if (tableDialogs.value(name).toObject().value("caption").toString() == caption)
                return std::pair(name, dialogs.firstKey());
        return std::pair(QString("box"), dialogs.firstKey());
    }

    // The popup menus on the screen.
    QList<QRect> Popups() {
        QList<QRect> popups;
        for (const QString& window : QuilWindows()) {
            const QString info = Tool("xwininfo", {"-id", window}).value_or("");
            if (info.contains("Override Redirect State: yes")) popups << Geometry(window);
        }
        return popups;
    }

    // The window's menu bar, a row of titles, in shot.
    QList<TitleRun> MenuTitles(const QImage& shot) {
        const QRect window = Geometry(m_window);
        const int scale = std::max(1, window.width() / 320);
        const QRect bar(window.x() + 1, window.y() + 3 * scale, window.width() - 2, 11 * scale);
        QList<TitleRun> runs;
        int gap = 0;
        for (int x = bar.left(); x <= bar.right(); ++x) {
            bool marked = false, lit = false;
            for (int y = bar.top(); y <= bar.bottom(); ++y) {
                const QRgb c = shot.pixel(x, y) & RGB_MASK;
                marked = marked || !IsLightGrey(c);
                lit = lit || IsSaturated(c);
            }
            if (!marked) {
                ++gap;
                continue;
            }
            if (runs.isEmpty() || gap > 4 * scale)
                runs.append({x, x, lit});
            else
                runs.last() = {runs.last().left, x, runs.last().lit || lit};
            gap = 0;
        }
        return runs;
    }

    // The centre of the menu title name, or nothing when the bar shows no
    // such title.
    std::optional<QPoint> TitleCentre(const QString& name) {
        const QJsonArray menus = Table().value("menus").toArray();
        const QList<TitleRun> runs = MenuTitles(Screenshot("menu-bar"));
        const qsizetype index = menus.toVariantList().indexOf(name);
        if (index < 0 || index >= runs.size()) return std::nullopt;
        const QRect window = Geometry(m_window);
        const int scale = std::max(1, window.width() / 320);
        return QPoint((runs[index].left + runs[index].right) / 2, window.y() + 8 * scale);
    }

    // Runs of marked lines (rows, or columns with across) of area in shot:
    // their middles, where runs lie more than gap lines apart.
    static QList<int> Runs(const QImage& shot, const QRect& area, bool across, int gap,
                           const std::function<bool(QRgb)>& marked) {
        QList<QPair<int, int>> runs;
        const int first = across ? area.left() : area.top();
        const int last = across ? area.right() : area.bottom();
        for (int line = first; line <= last; ++line) {
            bool any = false;
            for (int along = across ? area.top() : area.left();
                 along <= (across ? area.bottom() : area.right()) && !any; ++along)
                any = marked(shot.pixel(across ? line : along, across ? along : line) & RGB_MASK);
            if (!any) continue;
            if (runs.isEmpty() || line - runs.last().second > gap)
                runs.append({line, line});
            else
                runs.last().second = line;
        }
        QList<int> middles;
        for (const auto& run : runs) middles << (run.first + run.second) / 2;
        return middles;
    }

    // The centre of item number item (separators not counted) of the open
    // popup: its text rows, or the lit item's highlight.
    std::optional<QPoint> ItemCentre(int item) {
        const QList<QRect> popups = Popups();
        if (popups.isEmpty()) return std::nullopt;
        const QRect inside = popups.first().adjusted(4, 3, -4, -3);
        const QList<int> rows = Runs(Screenshot("items"), inside, false, 3,
                                     [](QRgb c) { return IsDark(c) || IsSaturated(c); });
        if (item < 0 || item >= rows.size()) return std::nullopt;
        return QPoint(inside.left() + inside.width() / 3, rows[item]);
    }

    // The centre of toolbar button number button: the runs of its image's
    // coloured and dark columns in the toolbar below the menu bar.
    std::optional<QPoint> ToolCentre(int button) {
        const QRect window = Geometry(m_window);
        const int scale = std::max(1, window.width() / 320);
        const QRect bar(window.x() + 2, window.y() + 24 * scale, window.width() / 2, 20 * scale);
        const QList<int> columns = Runs(Screenshot("toolbar"), bar, true, 3 * scale,
                                        [](QRgb c) { return IsDark(c) || IsSaturated(c); });
        if (button < 0 || button >= columns.size()) return std::nullopt;
        return QPoint(columns[button], bar.center().y());
    }

    // The control name of the open dialog, in screen pixels: the table gives
    // it in dialog units, and the dialog's client area is the dialog's size.
    std::optional<QRect> ControlRect(const QString& control) {
        const auto open = OpenDialog();
        if (!open) return std::nullopt;
        const QJsonObject dialog =
            Table().value("dialogs").toObject().value(open->first).toObject();
        const QJsonArray size = dialog.value("size").toArray();
        const QJsonArray at = dialog.value("controls").toObject().value(control).toArray();
        if (at.size() != 4) return std::nullopt;
        const QRect client = Geometry(open->second);
        const double x = client.width() / size.at(0).toDouble();
        const double y = client.height() / size.at(1).toDouble();
        return QRect(client.x() + qRound(at.at(0).toInt() * x),
                     client.y() + qRound(at.at(1).toInt() * y), qRound(at.at(2).toInt() * x),
                     qRound(at.at(3).toInt() * y));
    }

    // The picture's middle part, where neither the title's text lines at the
    // top and bottom nor the bars reach: in the window or full screen (at the
    // case's filter).
    QRect PictureProbe() {
        if (FullScreenState(m_window)) {
            const QByteArray filter = GetParam().value("scale").toString().toLatin1();
            const PageScale page = ScalePage(m_screen.width(), m_screen.height(), 320, 200,
                                             ScaleFilterNamed(filter.constData()));
            return QRect(page.x, page.y + page.height * 35 / 100, page.width,
                         page.height * 40 / 100);
        }
        const QRect window = Geometry(m_window);
        return QRect(window.x(), window.y() + window.height() * 35 / 100, window.width(),
                     window.height() * 40 / 100);
    }

    // The status line: its rows, above the window's bottom edge.
    QRect StatusLine() {
        const QRect window = Geometry(m_window);
        const int scale = std::max(1, window.width() / 320);
        return QRect(window.x(), window.bottom() - 18 * scale, window.width(), 16 * scale);
    }

    // The column right of the message text in the status line of shot: the
    // end of the first run of dark columns whose gaps are narrower than a
    // word space's double.
    int MessageEnd(const QImage& shot, const QRect& line) {
        int end = -1, gap = 0;
        for (int x = line.left(); x <= line.right(); ++x) {
            bool dark = false;
            for (int y = line.top(); y <= line.bottom() && !dark; ++y)
                dark = IsDark(shot.pixel(x, y));
            if (dark && (end < 0 || gap < 12)) end = x;
            if (!dark && end >= 0 && ++gap >= 12) break;
            if (dark) gap = 0;
        }
        return end;
    }

    // The first pane border right of x in the status line of shot: a column
    // that differs from the bar's grey (its most common colour) over nearly
    // all the rows where that grey is the background, as no letter does.
    // (Rows of a line along the bar are left out.)
    int BorderAfter(const QImage& shot, const QRect& line, int x) {
        QMap<QRgb, int> colours;
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int column = line.left(); column <= line.right(); ++column)
                ++colours[shot.pixel(column, y) & RGB_MASK];
        const QRgb grey =
            std::max_element(colours.keyValueBegin(), colours.keyValueEnd(),
                             [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first;
        QList<int> rows;
        for (int y = line.top(); y <= line.bottom(); ++y) {
            int background = 0;
            for (int column = line.left(); column <= line.right(); ++column)
                background += (shot.pixel(column, y) & RGB_MASK) == grey;
            if (background * 10 >= line.width() * 6) rows << y;
        }
        for (int column = x + 1; column <= line.right(); ++column) {
            qsizetype marked = 0;
            for (const int y : rows) marked += (shot.pixel(column, y) & RGB_MASK) != grey;
            if (!rows.isEmpty() && marked >= rows.size() * 7 / 8) return column;
        }
        return line.right();
    }

    // The state the expectations ask about, read now; what differs.
    Mismatches Check(const QJsonObject& expect) {
        Mismatches wrong;
        const auto want = [&](const char* what, const QString& expected, const QString& seen) {
            if (expected != seen)
                wrong << QString("%1: expected %2, is %3").arg(what, expected, seen);
        };
        if (expect.contains("ended")) {
            if (QuilRunning() && !m_quil.waitForFinished(kExitTimeoutMs)) {
                wrong << "still running";
                return wrong;
            }
            want("exit status", QString::number(expect.value("ended").toInt()),
                 m_quil.exitStatus() == QProcess::NormalExit ? QString::number(m_quil.exitCode())
                                                             : "a signal");
            // What the program said as it ended it said in its box: the
            // page's ended screen shows it, the desktop's box cannot be read.
            return wrong;
        }
        if (!QuilRunning()) {
            wrong << QString("ended with status %1").arg(m_quil.exitCode());
            return wrong;
        }
        if (expect.contains("main_window"))
            want("main window", expect.value("main_window").toBool() ? "shown" : "none",
                 MainWindow().isEmpty() ? "none" : "shown");
        if (m_window.isEmpty()) m_window = MainWindow();
        const QImage shot = Screenshot("now");
        if (expect.contains("menu")) {
            const QList<QRect> popups = Popups();
            QString open = "none";
            if (popups.size() > 1) open = QString("%1 popups").arg(popups.size());
            if (popups.size() == 1) {
                const QJsonArray menus = Table().value("menus").toArray();
                const QList<TitleRun> runs = MenuTitles(shot);
                qsizetype nearest = -1;
                for (qsizetype i = 0; i < runs.size() && i < menus.size(); ++i)
                    if (nearest < 0 || std::abs(runs[i].left - popups[0].left()) <
                                           std::abs(runs[nearest].left - popups[0].left()))
                        nearest = i;
                open = nearest < 0 ? "a popup" : menus.at(nearest).toString();
            }
            want("open menu", expect.value("menu").toString("none"), open);
        }
        if (expect.contains("lit")) {
            const QList<TitleRun> runs = MenuTitles(shot);
            want("lit titles", QString::number(expect.value("lit").toInt()),
                 QString::number(std::count_if(runs.begin(), runs.end(),
                                               [](const TitleRun& run) { return run.lit; })));
        }
        const auto dialog = OpenDialog();
        if (expect.contains("dialog"))
            want("dialog", expect.value("dialog").toString("none"),
                 dialog ? dialog->first : "none");
        if ((expect.contains("centred") || expect.contains("behind")) && !dialog)
            wrong << "no dialog to place";
        if (expect.contains("centred") && dialog) {
            const QPoint offset = Geometry(dialog->second).center() - Geometry(m_window).center();
            if (offset.manhattanLength() > 12)
                wrong << QString("the dialog's centre lies %1, %2 from the window's")
                             .arg(offset.x())
                             .arg(offset.y());
        }
        if (expect.contains("behind") && dialog) {
            // The window's picture rows beside the box and its frame.
            const QRect box = Geometry(dialog->second).adjusted(-8, -30, 8, 8);
            const QRect window = Geometry(m_window);
            const QRect rows(window.x(), window.y() + 60, window.width(), window.height() - 90);
            qsizetype shown = 0, gradient = 0;
            for (int y = rows.top(); y <= rows.bottom(); ++y)
                for (int x = rows.left(); x <= rows.right(); ++x) {
                    if (box.contains(x, y)) continue;
                    ++shown;
                    gradient += IsTitleGradient(shot.pixel(x, y) & RGB_MASK);
                }
            if (shown == 0 || gradient < shown / 2)
                wrong << QString("%1 of %2 pixels beside the box show the title")
                             .arg(gradient)
                             .arg(shown);
        }
        if (expect.contains("given_way")) {
            const bool iconic =
                Tool("xprop", {"-id", m_window, "WM_STATE"}).value_or(QString()).contains("Iconic");
            want("given way", expect.value("given_way").toBool() ? "minimised" : "shown",
                 iconic ? "minimised" : "shown");
        }
        if (expect.contains("dialog_size")) {
            const QString scale = QString::number(expect.value("dialog_size").toInt());
            const QJsonArray size = Table()
                                        .value("dialogs")
                                        .toObject()
                                        .value(dialog ? dialog->first : "")
                                        .toObject()
                                        .value("pixels")
                                        .toObject()
                                        .value(scale)
                                        .toArray();
            const QRect client = dialog ? Geometry(dialog->second) : QRect();
            if (size.size() != 2)
                wrong << "no size of the dialog at pixel size " + scale;
            else if (std::abs(client.width() - size.at(0).toInt()) > 1 ||
                     std::abs(client.height() - size.at(1).toInt()) > 1)
                wrong << QString("dialog size: expected %1 x %2, is %3 x %4")
                             .arg(size.at(0).toInt())
                             .arg(size.at(1).toInt())
                             .arg(client.width())
                             .arg(client.height());
        }
        if (expect.contains("full_screen")) {
            const bool full = CoversTheScreen(m_window);
            want("full screen", expect.value("full_screen").toBool() ? "yes" : "no",
                 full ? "yes" : (IsWindowed(m_window, Geometry(m_window)) ? "no" : "neither"));
        }
        if (expect.contains("look")) wrong << LookMismatches(shot, expect.value("look").toString());
        if (expect.contains("scene")) {
            const QRect probe = PictureProbe();
            want("scene", expect.value("scene").toString(),
                 ShowsTunnelIn(shot, probe) ? "tunnel"
                                            : (ShowsTitleIn(shot, probe) ? "title" : "neither"));
        }
        if (expect.contains("brighter")) {
            const double now = MeanBrightness(shot, PictureProbe());
            const bool brighter = now > m_markBrightness * 1.1 + 10;
            const bool same = std::abs(now - m_markBrightness) <= m_markBrightness * 0.05 + 2;
            const QString expected = expect.value("brighter").toBool() ? "brighter" : "same";
            const QString seen = brighter ? "brighter" : (same ? "same" : "changed");
            if (seen != expected)
                wrong << QString("brightness: expected %1 than at the mark, is %2 (%3 against %4)")
                             .arg(expected, seen)
                             .arg(now)
                             .arg(m_markBrightness);
        }
        const QJsonObject ticked = expect.value("ticked").toObject();
        for (const QString& control : ticked.keys()) {
            const std::optional<QRect> rect = ControlRect(control);
            if (!rect) {
                wrong << "no control " + control;
                continue;
            }
            // The check box's square at the control's left: a tick is dark
            // inside it.
            const int side = rect->height();
            const qsizetype marks =
                Count(shot, QRect(rect->x() + 3, rect->y() + 3, side - 6, side - 6), IsDark).pixels;
            want(qPrintable(control + " ticked"), ticked.value(control).toBool() ? "yes" : "no",
                 marks > 3 ? "yes" : "no");
        }
        const QRect line = StatusLine();
        if (expect.contains("status_fits")) {
            const int end = MessageEnd(shot, line);
            const int border = BorderAfter(shot, line, end);
            if (end < 0 || end + 3 >= border)
                wrong << QString("the idle text ends at %1, its pane at %2").arg(end).arg(border);
        }
        if (expect.contains("status")) {
            const QString status = expect.value("status").toString();
            int changed = 0, leftmost = line.right() + 1;
            for (int y = line.top(); y <= line.bottom(); ++y)
                for (int x = line.left(); x <= line.right(); ++x)
                    if (shot.pixel(x, y) != m_markShot.pixel(x, y)) {
                        ++changed;
                        leftmost = std::min(leftmost, x);
                    }
            const int end = MessageEnd(m_markShot, line);
            if (status == "idle" && changed > 0)
                wrong << QString("%1 status line pixels differ from the mark, from column %2")
                             .arg(changed)
                             .arg(leftmost - line.left());
            if (status == "lit" && (changed < 10 || leftmost <= end + 2))
                wrong << QString(
                             "%1 status line pixels differ from the mark, from column %2; the "
                             "message ends at %3")
                             .arg(changed)
                             .arg(leftmost - line.left())
                             .arg(end - line.left());
        }
        if (expect.contains("prompt")) {
            // The message pane, as far as the idle text's pane reaches: the
            // idle text as at the mark, nothing, or another text.
            const int border = BorderAfter(m_markShot, line, MessageEnd(m_markShot, line));
            const QRect pane(line.left() + 2, line.top(), border - line.left() - 4, line.height());
            int changed = 0;
            for (int y = pane.top(); y <= pane.bottom(); ++y)
                for (int x = pane.left(); x <= pane.right(); ++x)
                    changed += shot.pixel(x, y) != m_markShot.pixel(x, y);
            // Empty: far fewer dark pixels than the idle text has.
            const qsizetype dark = Count(shot, pane, IsDark).pixels;
            const qsizetype idleDark = Count(m_markShot, pane, IsDark).pixels;
            const QString seen = changed == 0 ? "idle" : dark * 4 < idleDark ? "empty" : "text";
            const QString prompt = expect.value("prompt").toString();
            want("prompt", prompt == "idle" || prompt == "empty" ? prompt : "text", seen);
        }
        if (expect.contains("window_scale"))
            want("window width", QString::number(320 * expect.value("window_scale").toInt()),
                 QString::number(Geometry(m_window).width()));
        if (expect.contains("help")) {
            QFile opened(m_dir.filePath("opened"));
            const QString urls = opened.open(QIODevice::ReadOnly) ? opened.readAll() : "";
            if (!urls.contains(expect.value("help").toString()))
                wrong << "xdg-open was given \"" + urls.trimmed() + "\"";
        }
        return wrong;
    }

    // Presses a key once a window of quil has the focus.
    bool Press(const QString& key) {
        const bool focused = WhileQuilRuns(
            [&] {
                return QuilWindows().contains(Tool("xdotool", {"getwindowfocus"}).value_or(""));
            },
            kChangeTimeoutMs);
        return focused && Tool("xdotool", {"key", XdotoolKey(key)}).has_value();
    }

    bool Pointer(const QPoint& at, bool click) {
        QStringList arguments = {"mousemove", QString::number(at.x()), QString::number(at.y())};
        if (click)
            arguments << "click"
                      << "1";
        return Tool("xdotool", arguments).has_value();
    }

    void Run(const QJsonObject& step) {
        if (step.contains("key")) {
            ASSERT_TRUE(Press(step.value("key").toString())) << "quil has no focus";
        } else if (step.contains("click") || step.contains("move")) {
            const QJsonObject target =
                step.value(step.contains("click") ? "click" : "move").toObject();
            std::optional<QPoint> at;
            if (target.contains("menu")) at = TitleCentre(target.value("menu").toString());
            if (target.contains("item")) at = ItemCentre(target.value("item").toInt());
            if (target.contains("tool")) at = ToolCentre(target.value("tool").toInt());
            if (target.contains("control")) {
                const std::optional<QRect> rect = ControlRect(target.value("control").toString());
                if (rect) at = rect->center();
            }
            ASSERT_TRUE(at) << "nothing to point at";
            ASSERT_TRUE(Pointer(*at, step.contains("click")));
        } else if (step.contains("away")) {
            ASSERT_TRUE(ActivateAnotherProgram());
        } else if (step.contains("back")) {
            // The desktop activates the window again; no key is pressed.
            ASSERT_TRUE(Tool("xdotool", {"windowactivate", "--sync", m_window}));
        } else if (step.contains("close")) {
            const auto dialog = OpenDialog();
            ASSERT_TRUE(dialog) << "no dialog to close";
            ASSERT_TRUE(Tool("wmctrl", {"-i", "-c", dialog->second}));
        } else if (step.contains("mark")) {
            m_markShot = Screenshot("mark");
            m_markBrightness = MeanBrightness(m_markShot, PictureProbe());
            return;
        } else if (step.contains("expect")) {
            const QJsonObject expect = step.value("expect").toObject();
            Mismatches wrong;
            const bool met = QTest::qWaitFor([&] { return (wrong = Check(expect)).isEmpty(); },
                                             kExpectTimeoutMs);
            EXPECT_TRUE(met) << wrong.join("; ").toStdString() << "\nquil.log:\n"
                             << QuilLog().toStdString();
            return;
        }
        Pause();
    }

    // How long a case waits for what it expects to come about.
    static constexpr int kExpectTimeoutMs = 8000;

    QString m_window;
    QImage m_markShot;
    double m_markBrightness = 0;
};

TEST_P(X11ShellTest, Case) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    int n = 0;
    for (const QJsonValue& step : GetParam().value("steps").toArray()) {
        SCOPED_TRACE("step " + std::to_string(++n) + ": " +
                     QJsonDocument(step.toObject()).toJson(QJsonDocument::Compact).toStdString());
        Run(step.toObject());
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, X11ShellTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<QJsonObject>& test) {
                             return test.param.value("name").toString().toStdString();
                         });

}  // namespace
