// The headless renderer run as a program on the build's quil.dat: what the
// frames show, the virtual clock, the seed, the output formats and the exit
// status of bad arguments and missing data.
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

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kPixels = kWidth * kHeight;
constexpr int kRawFrameBytes = kPixels + 768;

struct RenderResult {
    int status = -1;
    QString err;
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
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One raw frame: 64000 indices, top row first, then 256 RGB triples.
struct RawFrame {
    const std::uint8_t* bytes;
    int Index(int x, int y) const { return bytes[y * kWidth + x]; }
    std::array<int, 3> Colour(int index) const {
        const std::uint8_t* c = bytes + kPixels + 3 * index;
        return {c[0], c[1], c[2]};
    }
    QRgb Rgb(int x, int y) const {
        const auto c = Colour(Index(x, y));
        return qRgb(c[0], c[1], c[2]);
    }
    bool SamePaletteAs(const RawFrame& other) const {
        return std::equal(bytes + kPixels, bytes + kRawFrameBytes, other.bytes + kPixels);
    }
};

std::vector<RawFrame> Frames(const QByteArray& raw) {
    std::vector<RawFrame> frames;
    for (qsizetype at = 0; at + kRawFrameBytes <= raw.size(); at += kRawFrameBytes)
        frames.push_back({reinterpret_cast<const std::uint8_t*>(raw.constData() + at)});
    return frames;
}

// The background colour of row y of the title and ending screens: 10 on the
// bottom row rising to 19 ten rows up, then 20 rising to 41 on the top row.
int GradientIndex(int y) {
    if (y >= kHeight - 10) return 10 + (kHeight - 1 - y);
    const int k = kHeight - 11 - y;
    return 20 + 22 * k / (kHeight - 10);
}

// Rows whose right end (columns 305 on: no text reaches them) is the title
// gradient.
int GradientRows(const RawFrame& frame) {
    int rows = 0;
    for (int y = 0; y < kHeight; ++y) {
        bool plain = true;
        for (int x = 305; x < kWidth; ++x) plain = plain && frame.Index(x, y) == GradientIndex(y);
        rows += plain;
    }
    return rows;
}

// The pixels of colour 7 in the bottom-left character cell: the glyph of the
// tick count the frame clock prints (the scenes never draw colour 7 there).
std::set<int> TickCountGlyph(const RawFrame& frame) {
    std::set<int> pixels;
    for (int y = kHeight - 8; y < kHeight; ++y)
        for (int x = 0; x < 8; ++x)
            if (frame.Index(x, y) == 7) pixels.insert(y * kWidth + x);
    return pixels;
}

class QuilRenderTest : public ::testing::Test {
protected:
    QString Out(const QString& name) const { return m_dir.filePath(name); }

    // The raw frames of a run, or nothing when it failed.
    QByteArray RenderRaw(QStringList args, const QString& name = "frames.raw",
                         const QString& system = QString()) {
        args << "--format"
             << "raw" << Out(name);
        const RenderResult run = Render(args, BinaryDir(), system);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return ReadAll(Out(name));
    }

    QTemporaryDir m_dir;
};

TEST_F(QuilRenderTest, TitleFrameThenTunnelFramesEachOfOneTick) {
    const QByteArray raw = RenderRaw({"--frames", "30"});
    ASSERT_EQ(raw.size(), 30 * kRawFrameBytes);
    const auto frames = Frames(raw);
    const RawFrame& title = frames[0];

    // Every row of the title screen's background has its gradient colour.
    EXPECT_EQ(GradientRows(title), kHeight);
    // The working palette keeps the system's colours around the pictures'.
    EXPECT_EQ(title.Colour(0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(title.Colour(7), (std::array<int, 3>{192, 192, 192}));
    EXPECT_EQ(title.Colour(255), (std::array<int, 3>{255, 255, 255}));

    const std::set<int> one = TickCountGlyph(title);
    ASSERT_FALSE(one.empty());
    for (std::size_t n = 1; n < frames.size(); ++n) {
        SCOPED_TRACE("frame " + std::to_string(n + 1));
        // Start was pressed after the title frame: the tunnel in its own palette.
        EXPECT_LT(GradientRows(frames[n]), 20);
        EXPECT_FALSE(frames[n].SamePaletteAs(title));
        // Each frame ran exactly one tick: the clock prints 1 every time.
        EXPECT_EQ(TickCountGlyph(frames[n]), one);
    }
    // The tunnel moves from frame to frame.
    EXPECT_NE(raw.mid(29 * kRawFrameBytes, kPixels), raw.mid(28 * kRawFrameBytes, kPixels));
}

TEST_F(QuilRenderTest, SameSeedGivesTheSameFramesAndAnotherSeedOtherDiscs) {
    const QByteArray first = RenderRaw({"--frames", "30", "--seed", "7"}, "a.raw");
    const QByteArray again = RenderRaw({"--frames", "30", "--seed", "7"}, "b.raw");
    const QByteArray other = RenderRaw({"--frames", "30", "--seed", "8"}, "c.raw");
    ASSERT_EQ(first.size(), 30 * kRawFrameBytes);
    EXPECT_TRUE(first == again);
    ASSERT_EQ(other.size(), first.size());
    // The title does not depend on the seed; the discs do.
    EXPECT_EQ(first.left(kRawFrameBytes), other.left(kRawFrameBytes));
    EXPECT_NE(first.right(kRawFrameBytes), other.right(kRawFrameBytes));
}

TEST_F(QuilRenderTest, EveryDisplayShowsTheSameFramesInItsRowOrder) {
    struct Case {
        const char* system;
        bool window;
        bool bottomUp;  // the frame buffer stores its bottom row first
    };
    const Case cases[] = {
        {"modes=640x480x8", false, false},  // the picture centred on a larger page
        {"", true, true},                   // DIB section
        {"no-dibsection", true, false},     // WinG, top-down as it recommends
        {"no-ddraw", false, true},          // full screen fails: the DIB section stays
    };
    const QByteArray referenceRaw = RenderRaw({"--frames", "12"}, "reference.raw");
    const auto reference = Frames(referenceRaw);
    ASSERT_EQ(reference.size(), 12u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + (c.window ? " --window" : ""));
        QStringList args = {"--frames", "12"};
        if (c.window) args << "--window";
        const QByteArray raw = RenderRaw(args, "case.raw", c.system);
        const auto frames = Frames(raw);
        ASSERT_EQ(frames.size(), 12u);
        // The title is drawn in either row order the right way up.
        EXPECT_EQ(raw.left(kRawFrameBytes), referenceRaw.left(kRawFrameBytes));
        // The screen map fills memory rows in order, so a bottom-up frame shows
        // the tunnel upside down; the tick count stays upright.
        for (std::size_t n = 1; n < 12; ++n) {
            SCOPED_TRACE("frame " + std::to_string(n + 1));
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

TEST_F(QuilRenderTest, StartAtChosenFramesLeadsThroughTheMainSceneToTheEnding) {
    // Start after frame 2 and again after frame 5: title, title, main scene
    // for three frames, then the ending screen in the title's palette.
    const QByteArray raw = RenderRaw({"--frames", "8", "--start-at", "2", "--start-at", "5"});
    ASSERT_EQ(raw.size(), 8 * kRawFrameBytes);
    const auto frames = Frames(raw);
    EXPECT_EQ(GradientRows(frames[1]), kHeight);
    for (int n : {2, 3, 4}) EXPECT_LT(GradientRows(frames[n]), 20) << "frame " << n + 1;
    for (int n : {5, 6, 7}) {
        EXPECT_EQ(GradientRows(frames[n]), kHeight) << "frame " << n + 1;
        EXPECT_TRUE(frames[n].SamePaletteAs(frames[0])) << "frame " << n + 1;
    }
    // The ending screen is another layout than the title screen.
    EXPECT_NE(raw.mid(5 * kRawFrameBytes, kPixels), raw.left(kPixels));

    // Start before the first frame: the title is never shown.
    const QByteArray startedRaw = RenderRaw({"--frames", "1", "--start-at", "0"}, "zero.raw");
    const auto started = Frames(startedRaw);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_LT(GradientRows(started[0]), 20);
}

TEST_F(QuilRenderTest, WithoutAFrameCountTheRunEndsAWhileIntoTheEnding) {
    // Skipping the main scene after its first frame reaches the ending at
    // frame 3; the run then lasts two seconds of the ending screen.
    const QByteArray raw = RenderRaw({"--start-at", "1", "--start-at", "2"});
    EXPECT_EQ(raw.size(), (2 + 125) * kRawFrameBytes);
}

TEST_F(QuilRenderTest, Y4mAndPngShowTheRawFramesEnlarged) {
    const auto raw = RenderRaw({"--frames", "3"});
    const auto frames = Frames(raw);
    ASSERT_EQ(frames.size(), 3u);

    const RenderResult y4m =
        Render({"--frames", "3", "--format", "y4m", "--scale", "2", Out("v.y4m")});
    ASSERT_EQ(y4m.status, 0) << y4m.err.toStdString();
    const QByteArray video = ReadAll(Out("v.y4m"));
    const QByteArray header = "YUV4MPEG2 W640 H400 F125:2 Ip A1:1 C444\n";
    ASSERT_TRUE(video.startsWith(header));
    const qsizetype plane = 640 * 400;
    const qsizetype frameBytes = 6 + 3 * plane;
    ASSERT_EQ(video.size(), header.size() + 3 * frameBytes);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n + 1));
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

    const RenderResult png = Render({"--frames", "3", "--scale", "3", Out("png")});
    ASSERT_EQ(png.status, 0) << png.err.toStdString();
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n + 1));
        const QImage image(Out(QString("png/frame-%1.png").arg(n + 1, 6, 10, QChar('0'))));
        ASSERT_EQ(image.size(), QSize(960, 600));
        for (int py = 0; py < 600; py += 3)
            for (int px = 0; px < 960; px += 4)
                ASSERT_EQ(image.pixel(px, py) | 0xFF000000u, frames[n].Rgb(px / 3, py / 3))
                    << px << "," << py;
    }
    EXPECT_FALSE(QFile::exists(Out("png/frame-000004.png")));
}

TEST_F(QuilRenderTest, BadArgumentsAndUnwritableOutputExitWithTwoAndOneLine) {
    QFile blocker(Out("a-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::vector<QStringList> cases = {
        {},
        {"--bogus", Out("x.raw")},
        {"--frames", "0", Out("x")},
        {"--frames", "ten", Out("x")},
        {"--frames"},
        {"--format", "gif", Out("x")},
        {"--scale", "0", Out("x")},
        {"--format", "raw", "--scale", "2", Out("x.raw")},
        {"--start-at", "-1", Out("x")},
        {"--seed", "4294967296", Out("x")},
        {Out("x"), Out("y")},
        {"--format", "png", "-"},
        {"--format", "raw", Out("no-such-folder/x.raw")},
        {"--format", "y4m", Out("a-file/x.y4m")},
        {Out("a-file")},
    };
    for (const QStringList& args : cases) {
        const RenderResult run = Render(args);
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("quil-render: ")) << run.err.toStdString();
    }
}

TEST_F(QuilRenderTest, MissingDataEndsWithOneAndTheProgramsMessage) {
    // A folder without quil.dat in a parent without one either.
    QTemporaryDir empty;
    QDir(empty.path()).mkdir("run");
    const RenderResult run =
        Render({"--frames", "2", "--format", "raw", Out("x.raw")}, empty.filePath("run"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quil-render: quil.dat load error.\n");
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
        Render({"--frames", "5", "--format", "raw", Out("x.raw")}, data.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("quil-render: DAT\\NEL")) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(" load error.\n")) << run.err.toStdString();
    // The title frame was written before Start failed to run the main scene.
    EXPECT_EQ(ReadAll(Out("x.raw")).size(), kRawFrameBytes);
}

}  // namespace
