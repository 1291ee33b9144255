// The headless renderer run as a program on the build's quil.dat: what the
// frames show, the virtual clock and its keys, the options, the seed, the
// output formats, the summary line and the exit status.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "data/pack_archive.h"
#include "display/screen_manager.h"
#include "tests/tools/rendered_frames.h"

namespace {

using namespace rendered;

struct RenderResult {
    int status = -1;
    QString out;
    QString err;

    // The summary the renderer ends its output with.
    std::string Summary() const { return out.trimmed().section('\n', -1).toStdString(); }
};

QString BinaryDir() { return QString::fromLocal8Bit(std::getenv("QUIL_BINARY_DIR")); }

// Runs quil-render in the build folder (beside quil.dat) or in workDir, on
// the emulated system the QUIL_SYSTEM words describe.
RenderResult Render(const QStringList& args, const QString& workDir = BinaryDir(),
                    const QString& system = QString()) {
    QProcess process;
    process.setWorkingDirectory(workDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUIL_SYSTEM", system);
    process.setProcessEnvironment(environment);
    process.start(BinaryDir() + "/quil-render", args);
    RenderResult run;
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class QuilRenderTest : public ::testing::Test {
protected:
    QString Out(const QString& name) const { return m_dir.filePath(name); }

    // The raw frames of a successful run.
    QByteArray RenderRaw(QStringList args, const QString& system = QString()) {
        const QString name = QString("run-%1.raw").arg(m_runs++);
        args << "--out" << Out(name);
        const RenderResult run = Render(args, BinaryDir(), system);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return ReadAll(Out(name));
    }

    QTemporaryDir m_dir;
    int m_runs = 0;
};

TEST_F(QuilRenderTest, TitleFramesThenTunnelFramesEachOfOneTick) {
    // At 62.5 frames a second every frame is one 16 ms tick; Space at 17 ms
    // comes after the first frame.
    const QByteArray raw = RenderRaw({"--fps", "62.5", "--frames", "30", "--key", "17:space"});
    ASSERT_EQ(raw.size(), 30 * kRawFrameBytes);
    const auto frames = FramesOf(raw);
    const Frame& title = frames[0];

    // Every row of the title screen's background has its gradient colour.
    EXPECT_EQ(GradientRows(title), kHeight);
    // The working palette keeps the system's colours around the pictures'.
    EXPECT_EQ(title.Colour(0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(title.Colour(7), (std::array<int, 3>{192, 192, 192}));
    EXPECT_EQ(title.Colour(255), (std::array<int, 3>{255, 255, 255}));

    const std::set<int> one = TickCountGlyph(title);
    ASSERT_FALSE(one.empty());
    for (std::size_t n = 1; n < frames.size(); ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        EXPECT_LT(GradientRows(frames[n]), 20);
        EXPECT_FALSE(frames[n].SamePaletteAs(title));
        EXPECT_EQ(TickCountGlyph(frames[n]), one);
    }
    // The tunnel moves from frame to frame.
    EXPECT_FALSE(frames[29].SamePixelsAs(frames[28]));
}

// The whole programme is checked frame by frame in process (the headless run
// tests); here the process ends by itself once the programme has played
// through, with a second Space skipping the main scene after 20 frames.
TEST_F(QuilRenderTest, TheRunEndsByItselfTwoSecondsIntoTheEnding) {
    // Raw frames of the run, written nowhere.
    ASSERT_TRUE(QFile::link("/dev/null", Out("discarded.raw")));
    const RenderResult run = Render(
        {"--fps", "62.5", "--key", "0:space", "--key", "320:space", "--out", Out("discarded.raw")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The first frames of the main scene, then two seconds (125 frames) of the ending.
    EXPECT_EQ(run.Summary(), "frames 144 ticks 144 scenes title,main,ending");
    EXPECT_EQ(run.err, "");
}

TEST_F(QuilRenderTest, TheClockAdvancesByTheFrameTimeWithItsFractions) {
    struct Case {
        const char* fps;
        int frames;
        const char* summary;
    };
    const Case cases[] = {
        {"62.5", 10, "frames 10 ticks 10 scenes title"},
        {"31.25", 10, "frames 10 ticks 20 scenes title"},  // two ticks a frame
        {"60", 24, "frames 24 ticks 25 scenes title"},     // 400 ms: 25 ticks
        {"125", 10, "frames 10 ticks 10 scenes title"},    // every other DoFrame has a tick due
        {"5", 3, "frames 3 ticks 30 scenes title"},        // 12 ticks due, 10 run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        const RenderResult run = Render(
            {"--fps", c.fps, "--frames", QString::number(c.frames), "--out", Out("clock.raw")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.Summary(), c.summary);
    }
    // The frame count printed is that of the frame's own ticks.
    const QByteArray twoRaw = RenderRaw({"--fps", "31.25", "--frames", "1"});
    const QByteArray oneRaw = RenderRaw({"--fps", "62.5", "--frames", "1"});
    const auto two = FramesOf(twoRaw);
    const auto one = FramesOf(oneRaw);
    ASSERT_EQ(two.size(), 1u);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(TickCountGlyph(two[0]), TickCountGlyph(one[0]));
}

TEST_F(QuilRenderTest, SameSeedGivesTheSameFramesAndAnotherSeedOtherDiscs) {
    const QStringList run = {"--fps", "62.5", "--frames", "40", "--key", "200:space"};
    const QByteArray first = RenderRaw(run + QStringList{"--seed", "7"});
    const QByteArray again = RenderRaw(run + QStringList{"--seed", "7"});
    const QByteArray other = RenderRaw(run + QStringList{"--seed", "8"});
    ASSERT_EQ(first.size(), 40 * kRawFrameBytes);
    EXPECT_TRUE(first == again);
    ASSERT_EQ(other.size(), first.size());
    // Twelve title frames, the same for every seed; then the discs differ.
    const qsizetype titleBytes = 12 * kRawFrameBytes;
    EXPECT_EQ(first.left(titleBytes), other.left(titleBytes));
    EXPECT_GE(GradientRows(FramesOf(first)[11]), kHeight);
    EXPECT_NE(first.right(kRawFrameBytes), other.right(kRawFrameBytes));
}

TEST_F(QuilRenderTest, EveryDisplayShowsTheSameFramesInItsRowOrder) {
    struct Case {
        const char* system;
        bool window;    // P and F4 first: back to the window
        bool bottomUp;  // the frame buffer stores its bottom row first
    };
    const Case cases[] = {
        {"modes=640x480x8", false, false},  // the picture centred on a larger page
        {"", true, true},                   // DIB section
        {"no-dibsection", true, false},     // WinG, top-down as it recommends
        {"no-ddraw", false, true},          // full screen fails: the DIB section stays
    };
    const QStringList run = {"--fps", "62.5", "--frames", "12", "--key", "17:space"};
    const QByteArray referenceRaw = RenderRaw(run);
    const auto reference = FramesOf(referenceRaw);
    ASSERT_EQ(reference.size(), 12u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + (c.window ? " windowed" : ""));
        QStringList args = run;
        if (c.window)
            args << "--key"
                 << "0:p"
                 << "--key"
                 << "0:f4";
        const QByteArray raw = RenderRaw(args, c.system);
        const auto frames = FramesOf(raw);
        ASSERT_EQ(frames.size(), 12u);
        // The title is drawn in either row order the right way up.
        EXPECT_EQ(raw.left(kRawFrameBytes), referenceRaw.left(kRawFrameBytes));
        // The screen map fills memory rows in order, so a bottom-up frame shows
        // the tunnel upside down; the tick count stays upright.
        for (std::size_t n = 1; n < 12; ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            EXPECT_TRUE(frames[n].SamePaletteAs(reference[n]));
            int differing = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const int shownY = c.bottomUp ? kHeight - 1 - y : y;
                    const bool tickCell = x < 8 && (y >= kHeight - 8 || shownY >= kHeight - 8);
                    if (!tickCell)
                        differing += frames[n].Index(x, shownY) != reference[n].Index(x, y);
                }
            EXPECT_EQ(differing, 0);
            EXPECT_EQ(TickCountGlyph(frames[n]), TickCountGlyph(reference[n]));
        }
    }
}

TEST_F(QuilRenderTest, KeysActAsTheyDoInFullScreen) {
    struct Case {
        QStringList args;
        const char* summary;
    };
    const Case cases[] = {
        // Start, skip the main scene, start again; F2 is Start too.
        {{"--key", "0:space", "--key", "100:space", "--key", "200:f2", "--frames", "20"},
         "frames 20 ticks 20 scenes title,main,ending,main"},
        // Esc and Alt+F4 end the program before the frame at 64 ms.
        {{"--key", "50:esc"}, "frames 3 ticks 3 scenes title"},
        {{"--key", "50:Alt+F4"}, "frames 3 ticks 3 scenes title"},
        // With LOOP, skipping the main scene starts it again.
        {{"--option", "LOOP", "--key", "0:space", "--key", "100:Space", "--frames", "10"},
         "frames 10 ticks 10 scenes title,main,main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const RenderResult run =
            Render(QStringList{"--fps", "62.5", "--out", Out("keys.raw")} + c.args);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.Summary(), c.summary);
    }

    // F4 alone and F9 do nothing in full screen; F11 and the Bright UP box
    // brighten the same palette.
    const QStringList tunnel = {"--fps", "62.5", "--frames", "6", "--key", "0:space"};
    const QByteArray plain = RenderRaw(tunnel);
    EXPECT_TRUE(RenderRaw(tunnel + QStringList{"--key", "32:f4", "--key", "48:f9"}) == plain);
    const QByteArray brightened = RenderRaw(tunnel + QStringList{"--key", "0:f11"});
    EXPECT_TRUE(RenderRaw(tunnel + QStringList{"--option", "bright"}) == brightened);
    const auto plainFrames = FramesOf(plain);
    const auto brightFrames = FramesOf(brightened);
    ASSERT_EQ(brightFrames.size(), 6u);
    EXPECT_TRUE(brightFrames[5].SamePixelsAs(plainFrames[5]));
    for (int i = 10; i < 234; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(brightFrames[5].Colour(i)[c],
                      ScreenManager::BrightenComponent(std::uint8_t(plainFrames[5].Colour(i)[c])))
                << i;
    EXPECT_FALSE(brightFrames[5].SamePaletteAs(plainFrames[5]));

    // P then F4 returns to the window, which presents the same picture.
    const QByteArray windowedRaw =
        RenderRaw(tunnel + QStringList{"--key", "40:p", "--key", "40:f4"});
    const auto windowed = FramesOf(windowedRaw);
    ASSERT_EQ(windowed.size(), 6u);
    EXPECT_TRUE(windowed[5].SamePaletteAs(plainFrames[5]));
}

TEST_F(QuilRenderTest, OptionsWithoutAVisibleEffectLeaveTheFramesAlone) {
    // WAIT VSYNC does not wait on the virtual clock; NEC PC-9800 acts at the
    // next entry into full screen; HIGH SPEED changes nothing the scenes draw.
    const QStringList tunnel = {"--fps", "62.5", "--frames", "8", "--key", "17:space"};
    const QByteArray plain = RenderRaw(tunnel);
    for (const char* option : {"waitvsync", "nec98", "highspeed"}) {
        SCOPED_TRACE(option);
        EXPECT_TRUE(RenderRaw(tunnel + QStringList{"--option", option}) == plain);
    }
    // Full screen at 640 x 400 after a round trip shows the same picture.
    const QStringList roundTrip = {"--key", "17:p", "--key", "17:f4", "--key", "30:f4"};
    const QByteArray necRaw = RenderRaw(tunnel + roundTrip + QStringList{"--option", "nec98"});
    const QByteArray mcgaRaw = RenderRaw(tunnel + roundTrip);
    const auto nec = FramesOf(necRaw);
    const auto mcga = FramesOf(mcgaRaw);
    ASSERT_EQ(nec.size(), 8u);
    ASSERT_EQ(mcga.size(), 8u);
    for (int n = 4; n < 8; ++n) EXPECT_TRUE(nec[n].SamePixelsAs(mcga[n])) << "frame " << n;
}

TEST_F(QuilRenderTest, Y4mAndPngShowTheRawFramesEnlarged) {
    const QStringList run = {"--fps", "62.5", "--frames", "3"};
    const auto raw = RenderRaw(run);
    const auto frames = FramesOf(raw);
    ASSERT_EQ(frames.size(), 3u);

    const RenderResult y4m = Render(run + QStringList{"--scale", "2", "--out", Out("v.y4m")});
    ASSERT_EQ(y4m.status, 0) << y4m.err.toStdString();
    const QByteArray video = ReadAll(Out("v.y4m"));
    const QByteArray header = "YUV4MPEG2 W640 H400 F125:2 Ip A1:1 C444\n";
    ASSERT_TRUE(video.startsWith(header));
    const qsizetype plane = 640 * 400;
    const qsizetype frameBytes = 6 + 3 * plane;
    ASSERT_EQ(video.size(), header.size() + 3 * frameBytes);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const char* frame = video.constData() + header.size() + n * frameBytes;
        ASSERT_EQ(QByteArray(frame, 6), "FRAME\n");
        const auto* y = reinterpret_cast<const std::uint8_t*>(frame + 6);
        // Studio-range luma; pixels of one index have one luma, doubled.
        for (int py = 0; py < 400; py += 7)
            for (int px = 0; px < 640; px += 5) {
                const std::uint8_t luma = y[py * 640 + px];
                ASSERT_GE(luma, 16);
                ASSERT_LE(luma, 235);
                const int sx = px / 2 * 2, sy = py / 2 * 2;
                ASSERT_EQ(luma, y[sy * 640 + sx]) << px << "," << py;
            }
    }
    // The tick count's grey (192, 192, 192) is studio-range luma 181 without colour.
    const auto* title =
        reinterpret_cast<const std::uint8_t*>(video.constData() + header.size() + 6);
    const std::set<int> glyph = TickCountGlyph(frames[0]);
    ASSERT_FALSE(glyph.empty());
    for (int pixel : glyph) {
        const qsizetype at = 2 * (pixel / kWidth) * 640 + 2 * (pixel % kWidth);
        EXPECT_EQ(title[at], 181);
        EXPECT_EQ(title[plane + at], 128);
        EXPECT_EQ(title[2 * plane + at], 128);
    }
    // The stream's rate is the one asked for, as an exact fraction.
    for (const auto& [fps, rate] : {std::pair{"60", "F60:1"}, std::pair{"29.97", "F2997:100"}}) {
        const RenderResult other = Render({"--fps", fps, "--frames", "1", "--out", Out("r.y4m")});
        ASSERT_EQ(other.status, 0) << other.err.toStdString();
        EXPECT_TRUE(ReadAll(Out("r.y4m")).startsWith(QByteArray("YUV4MPEG2 W320 H200 ") + rate))
            << fps;
    }

    const RenderResult png =
        Render(run + QStringList{"--scale", "3", "--out", Out("shot-%04d.png")});
    ASSERT_EQ(png.status, 0) << png.err.toStdString();
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const QImage image(Out(QString("shot-%1.png").arg(n, 4, 10, QChar('0'))));
        ASSERT_EQ(image.size(), QSize(960, 600));
        for (int py = 0; py < 600; py += 3)
            for (int px = 0; px < 960; px += 4)
                ASSERT_EQ(image.pixel(px, py) | 0xFF000000u, frames[n].Rgb(px / 3, py / 3))
                    << px << "," << py;
    }
    EXPECT_FALSE(QFile::exists(Out("shot-0003.png")));
}

TEST_F(QuilRenderTest, BadArgumentsAndUnwritableOutputExitWithTwoAndOneLine) {
    QFile blocker(Out("a-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::vector<QStringList> cases = {
        {},
        {"--bogus", "--out", Out("x.raw")},
        {Out("x.raw")},
        {"--out"},
        {"--out", Out("x.gif")},
        {"--out", Out("x.png")},
        {"--out", Out("x%d%d.png")},
        {"--out", Out("x%s.png")},
        {"--frames", "0", "--out", Out("x.raw")},
        {"--frames", "ten", "--out", Out("x.raw")},
        {"--scale", "0", "--out", Out("x.y4m")},
        {"--scale", "2", "--out", Out("x.raw")},
        {"--seed", "4294967296", "--out", Out("x.raw")},
        {"--fps", "0", "--out", Out("x.raw")},
        {"--fps", "1001", "--out", Out("x.raw")},
        {"--fps", "6.", "--out", Out("x.raw")},
        {"--fps", "-60", "--out", Out("x.raw")},
        {"--key", "space", "--out", Out("x.raw")},
        {"--key", "-1:space", "--out", Out("x.raw")},
        {"--key", "0:enter", "--out", Out("x.raw")},
        {"--option", "fast", "--out", Out("x.raw")},
        {"--out", Out("no-such-folder/x.raw")},
        {"--out", Out("a-file/x.y4m")},
        {"--out", Out("no-such-folder/f%05d.png")},
    };
    for (const QStringList& args : cases) {
        const RenderResult run = Render(args);
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("quil-render: ")) << run.err.toStdString();
    }
}

TEST_F(QuilRenderTest, MessageBoxesGoToStandardErrorLineByLine) {
    // Full screen cannot be set: the program says so and stays in its window.
    const RenderResult run =
        Render({"--fps", "62.5", "--frames", "2", "--out", Out("x.raw")}, BinaryDir(), "no-ddraw");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "Failed to set full screen mode.\nInstall DirectX correctly.\n"
              "And delete fake ddraw.dll\n");
    EXPECT_EQ(run.Summary(), "frames 2 ticks 2 scenes title");
}

TEST_F(QuilRenderTest, MissingDataEndsWithOneAndTheProgramsMessage) {
    // A folder without quil.dat in a parent without one either, a copy of the
    // renderer installed without its data, and empty data folders.
    QTemporaryDir empty;
    QDir(empty.path()).mkdir("run");
    QDir(empty.path()).mkdir("bin");
    const QString renderer = empty.filePath("bin/quil-render");
    ASSERT_TRUE(QFile::copy(BinaryDir() + "/quil-render", renderer));
    QProcess process;
    process.setWorkingDirectory(empty.filePath("run"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", empty.path());
    environment.insert("XDG_DATA_DIRS", empty.path());
    process.setProcessEnvironment(environment);
    process.start(renderer, {"--frames", "2", "--out", Out("x.raw")});
    ASSERT_TRUE(process.waitForFinished(300000));
    EXPECT_EQ(process.exitCode(), 1);
    // The note of the folders searched, then the box answered.
    const QString searched = QStringList{empty.filePath("run"), empty.path(), empty.filePath("bin"),
                                         empty.filePath("share/quil"), empty.filePath("quil")}
                                 .join(", ");
    EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
              "quil.dat\nload error.\nquil.dat was looked for in " + searched +
                  ".\nquil.dat\nload error.\n");
    const RenderResult run{1, QString::fromLocal8Bit(process.readAllStandardOutput()), {}};
    EXPECT_EQ(run.Summary().rfind("frames 0 ticks 0", 0), 0u) << run.out.toStdString();
}

TEST_F(QuilRenderTest, MainSceneWithoutItsDataEndsTheRunAfterTheTitle) {
    // quil.dat is no pack there; DAT holds what the title screen needs.
    QTemporaryDir data;
    QDir(data.path()).mkdir("DAT");
    QFile notAPack(data.filePath("quil.dat"));
    ASSERT_TRUE(notAPack.open(QIODevice::WriteOnly));
    notAPack.write("no pack here");
    notAPack.close();
    PackArchive pack;
    ASSERT_TRUE(pack.Open((BinaryDir() + "/quil.dat").toLocal8Bit().constData(), CFile::modeRead));
    for (const char* name : {"FONT8.BMP", "FONT16.FNT", "STARTUP.BMP"}) {
        const int entry = pack.OpenEntry((std::string("DAT\\") + name).c_str());
        ASSERT_GE(entry, 0) << name;
        CFileStatus status;
        ASSERT_TRUE(pack.GetEntryStatus(entry, status));
        QByteArray bytes(qsizetype(status.m_size), 0);
        ASSERT_EQ(pack.ReadEntry(entry, bytes.data(), UINT(bytes.size())), UINT(bytes.size()));
        pack.CloseEntry(entry);
        QFile file(data.filePath(QString("DAT/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    const RenderResult run =
        Render({"--fps", "62.5", "--frames", "5", "--key", "17:space", "--out", Out("x.raw")},
               data.path());
    EXPECT_EQ(run.status, 1);
    const QStringList lines = run.err.split('\n');
    ASSERT_EQ(lines.size(), 3) << run.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith("DAT\\NEL")) << run.err.toStdString();
    EXPECT_EQ(lines[1], "load error.");
    // The title frame was written before Start failed to run the main scene.
    EXPECT_EQ(ReadAll(Out("x.raw")).size(), kRawFrameBytes);
    EXPECT_EQ(run.Summary(), "frames 1 ticks 1 scenes title");
}

}  // namespace
