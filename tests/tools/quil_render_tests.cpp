// The headless renderer run as a program on the build's quil.dat: what the
// frames show, the virtual clock and its keys, the options, the seed, the
// output formats, the summary line and the exit status.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/pack_archive.h"
#include "display/screen_manager.h"
#include "tests/support/build_folder.h"
#include "tests/support/demo_colours.h"
#include "tests/tools/render_process.h"
#include "tests/tools/rendered_frames.h"

namespace {

using namespace rendered;

// What a bad command line ends with.
constexpr char kHelpHint[] = "\nTry 'quil-render --help' for more information.\n";

// The closing line of a successful run that wrote frames to name.
QString ClosingLine(const QString& name, int frames, const char* seconds) {
    return QString("quil-render: wrote %1: %2 frames, %3 s\n").arg(name).arg(frames).arg(seconds);
}

// What ffprobe says about the first video stream of a file, or of its
// standard input ("-") when feeder is given: feeder is then started with
// feederArgs in the build folder, its output piped to ffprobe.
QMap<QString, QString> Probe(const QString& path, QProcess* feeder = nullptr,
                             const QStringList& feederArgs = {}) {
    QProcess probe;
    if (feeder != nullptr) feeder->setStandardOutputProcess(&probe);
    probe.start("ffprobe",
                {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                 "stream=codec_name,profile,pix_fmt,width,height,sample_aspect_ratio,"
                 "display_aspect_ratio,"
                 "r_frame_rate,nb_read_frames,color_range,color_space,color_transfer,"
                 "color_primaries",
                 "-of", "default=noprint_wrappers=1", path});
    if (feeder != nullptr) {
        feeder->setWorkingDirectory(BinaryDir());
        feeder->start(BinaryDir() + "/quil-render", feederArgs);
        feeder->waitForFinished(120000);
    }
    QMap<QString, QString> entries;
    if (!probe.waitForFinished(120000)) return entries;
    for (const QString& line : QString::fromLocal8Bit(probe.readAllStandardOutput()).split('\n'))
        if (line.contains('=')) entries[line.section('=', 0, 0)] = line.section('=', 1);
    return entries;
}

// The frames of a video file decoded by ffmpeg to red, green, blue bytes.
QByteArray DecodeToRgb(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    if (!ffmpeg.waitForFinished(120000)) return {};
    return ffmpeg.readAllStandardOutput();
}

// The last frame of a video file as a colour-managed decoder shows it:
// FFmpeg's zscale from the file's own colour tags to a BT.709 screen's
// colours, or mpv's image output.
enum class Decoder { FFmpeg, Mpv };

QImage LastFrameShown(const QString& path, Decoder decoder, const QString& folder) {
    QProcess process;
    if (decoder == Decoder::FFmpeg) {
        process.start("ffmpeg",
                      {"-v", "error", "-i", path, "-vf", "zscale=p=709:t=709:r=full,format=gbrp",
                       "-update", "1", "-y", folder + "/last.png"});
    } else {
        process.start("mpv", {"--no-config", "--really-quiet", "--no-audio", "--vo=image",
                              "--vo-image-format=png", "--vo-image-outdir=" + folder, path});
    }
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
    QStringList files = QDir(folder).entryList({"*.png"}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QImage() : QImage(folder + "/" + files.last());
}

// The raw frame enlarged by scale, as red, green, blue bytes.
QByteArray EnlargedRgb(const Frame& frame, int scale) {
    const QByteArray rgb = frame.RgbBytes();
    QByteArray enlarged(rgb.size() * scale * scale, 0);
    for (int y = 0; y < kHeight * scale; ++y)
        for (int x = 0; x < kWidth * scale; ++x)
            for (int c = 0; c < 3; ++c)
                enlarged[3 * (y * kWidth * scale + x) + c] =
                    rgb[3 * ((y / scale) * kWidth + x / scale) + c];
    return enlarged;
}

// How far frame n of a video decoded at 2 x 2 pixels (`DecodeToRgb`) is from
// the frame it was made of: the mean difference per colour sample (of 255),
// and the samples off by more than 32.
struct LossyError {
    double mean;
    int far;
};

LossyError ErrorOfFrame(const QByteArray& video, int n, const Frame& frame) {
    const QByteArray expected = EnlargedRgb(frame, 2);
    const auto* decoded =
        reinterpret_cast<const std::uint8_t*>(video.constData()) + n * expected.size();
    double total = 0;
    int far = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const int error = std::abs(int(decoded[i]) - int(std::uint8_t(expected[i])));
        total += error;
        far += error > 32;
    }
    return {total / double(expected.size()), far};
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

// The whole programme as the process writes it to a pipe: byte for byte the
// frames the program has always shown (the in-process headless run checks
// them frame by frame), ending by itself two seconds into the ending.
TEST_F(QuilRenderTest, TheWholeProgrammePlaysThroughToTwoSecondsOfTheEnding) {
    // Raw frames of the whole run at the default rate, through standard
    // output; the summary then comes on standard error.
    QProcess process;
    process.setWorkingDirectory(BinaryDir());
    process.start(BinaryDir() + "/quil-render",
                  {"--key", "0:space", "--out", "-", "--format", "raw"});
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 bytes = 0;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        process.waitForReadyRead(1000);
        const QByteArray chunk = process.readAllStandardOutput();
        bytes += chunk.size();
        hash.addData(chunk);
    }
    process.waitForFinished();
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(bytes, 4553LL * kRawFrameBytes);
    EXPECT_EQ(hash.result().toHex().toStdString(),
              "678dc6aebfd20d323eb733ef6093c99194557e74ffa3aaeebdbc818cea6dd4b2");
    EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
              ClosingLine("standard output", 4553, "72.848") +
                  "frames 4553 ticks 4553 scenes title,main,ending\n");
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
        {"125", 10, "frames 10 ticks 10 scenes title"},    // every other `DoFrame` has a tick due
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
    EXPECT_TRUE(RenderRaw(tunnel + QStringList{"--option", "bright-up"}) == brightened);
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
    for (const char* option : {"wait-vsync", "nec", "high-speed"}) {
        SCOPED_TRACE(option);
        EXPECT_TRUE(RenderRaw(tunnel + QStringList{"--option", option}) == plain);
    }
    // Full screen at 640 x 400 after a round trip shows the same picture.
    const QStringList roundTrip = {"--key", "17:p", "--key", "17:f4", "--key", "30:f4"};
    const QByteArray necRaw = RenderRaw(tunnel + roundTrip + QStringList{"--option", "nec"});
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
    // Square pixels in the file, shown 5 wide by 6 high: a 4:3 picture.
    const QByteArray header = "YUV4MPEG2 W640 H400 F125:2 Ip A5:6 C444 XCOLORRANGE=LIMITED\n";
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

    // With a 4:3 shape every pixel is 5 x 6 square output pixels.
    const RenderResult fourThree =
        Render({"--frames", "1", "--aspect", "4:3", "--out", Out("wide.y4m")});
    ASSERT_EQ(fourThree.status, 0) << fourThree.err.toStdString();
    EXPECT_TRUE(ReadAll(Out("wide.y4m"))
                    .startsWith("YUV4MPEG2 W1600 H1200 F125:2 Ip A1:1 C444 XCOLORRANGE=LIMITED\n"));

    // PNG frames are palette images with the frame's own indices and palette.
    const RenderResult png =
        Render(run + QStringList{"--scale", "3", "--out", Out("shot-%04d.png")});
    ASSERT_EQ(png.status, 0) << png.err.toStdString();
    EXPECT_EQ(png.err,
              ClosingLine(Out("shot-0000.png") + " to " + Out("shot-0002.png"), 3, "0.048"));
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const QImage image(Out(QString("shot-%1.png").arg(n, 4, 10, QChar('0'))));
        ASSERT_EQ(image.size(), QSize(960, 600));
        ASSERT_EQ(image.format(), QImage::Format_Indexed8);
        ASSERT_EQ(image.colorCount(), 256);
        for (int i = 0; i < 256; ++i) {
            const auto c = frames[n].Colour(i);
            ASSERT_EQ(image.color(i), qRgb(c[0], c[1], c[2])) << i;
        }
        for (int py = 0; py < 600; ++py)
            for (int px = 0; px < 960; ++px)
                ASSERT_EQ(image.pixelIndex(px, py), frames[n].Index(px / 3, py / 3))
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
        {"--aspect", "wide", "--out", Out("x.y4m")},
        {"--aspect", "4:3", "--out", Out("x.raw")},
        {"--aspect", "4:3", "--scale", "11", "--out", Out("x.y4m")},
        {"--format", "raw", "--out", Out("x.y4m")},
        {"--format", "png", "--out", "-"},
        {"--out", "-", "extra"},
    };
    for (const QStringList& args : cases) {
        const RenderResult run = Render(args);
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(run.status, 2);
        // A bad command line adds the hint at --help.
        EXPECT_EQ(run.err.count('\n'), run.err.endsWith(kHelpHint) ? 2 : 1)
            << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("quil-render: ")) << run.err.toStdString();
    }
}

// The command line as GNU programs have it: the status and the first line.
TEST_F(QuilRenderTest, CommandLinesGiveTheirStatusAndFirstLine) {
    struct Case {
        QStringList args;
        int status;
        const char* firstLine;  // of standard output for 0, of standard error for 2
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: quil-render [options]"},
        {{"-h"}, 0, "Usage: quil-render [options]"},
        {{"--version"}, 0, "quil-render " QUIL_TEST_VERSION},
        {{"--bogus", "--out", "x.raw"}, 2, "quil-render: unrecognized option '--bogus'"},
        {{"-v"}, 2, "quil-render: invalid option -- 'v'"},
        {{"--out", "-", "extra"}, 2, "quil-render: unexpected argument 'extra'"},
        {{}, 2, "quil-render: no --out given"},
    };
    for (const Case& c : cases) {
        const RenderResult run = Render(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(run.status, c.status);
        const QString shown = c.status == 0 ? run.out : run.err;
        EXPECT_EQ(shown.section('\n', 0, 0), c.firstLine);
        if (c.status == 2) {
            EXPECT_TRUE(run.err.endsWith(kHelpHint)) << run.err.toStdString();
        }
        if (c.status == 0) {
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST_F(QuilRenderTest, MessageBoxesGoToStandardErrorLineByLine) {
    // Full screen cannot be set: the program says so and stays in its window.
    const RenderResult run =
        Render({"--fps", "62.5", "--frames", "2", "--out", Out("x.raw")}, BinaryDir(), "no-ddraw");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "Failed to set full screen mode.\nInstall DirectX correctly.\n"
              "And delete fake ddraw.dll\n" +
                  ClosingLine(Out("x.raw"), 2, "0.032"));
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
    // The program's line, then the box answered: its two lines, then the
    // folders searched.
    const QStringList folders{empty.filePath("run"), empty.path(), empty.filePath("bin"),
                              empty.filePath("share/quil"), empty.filePath("quil")};
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(err.startsWith("quil.dat: load error; looked for in " + folders.join(", ") +
                               "\nquil.dat\nload error.\n\nquil.dat was looked for in:\n" +
                               folders.join("\n") + "\n"))
        << err.toStdString();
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

TEST_F(QuilRenderTest, VideoFilesStateTheirRateShapeAndColours) {
    struct Case {
        QStringList args;
        const char* file;
        QMap<QString, QString> expected;
    };
    // sRGB's colours at every size, converted with BT.601's coefficients
    // below high definition.
    const QMap<QString, QString> bt601 = {{"color_range", "tv"},
                                          {"color_space", "smpte170m"},
                                          {"color_transfer", "bt709"},
                                          {"color_primaries", "bt709"}};
    const Case cases[] = {
        // The lossless master: the picture's own size and RGB.
        {{},
         "master.mkv",
         {{"codec_name", "ffv1"},
          {"pix_fmt", "bgr0"},
          {"width", "320"},
          {"height", "200"},
          {"sample_aspect_ratio", "5:6"}}},
        // H.264 every player takes, each pixel 2 x 2 unless asked otherwise.
        {{},
         "site.mp4",
         {{"codec_name", "h264"},
          {"profile", "High"},
          {"pix_fmt", "yuv420p"},
          {"width", "640"},
          {"height", "400"},
          {"sample_aspect_ratio", "5:6"}}},
        // Taller than standard definition: BT.709 conversion and tags.
        {{"--scale", "3"},
         "tall.mp4",
         {{"width", "960"},
          {"height", "600"},
          {"color_space", "bt709"},
          {"color_transfer", "bt709"},
          {"color_primaries", "bt709"},
          {"color_range", "tv"}}},
        // Square output pixels for sites that ignore the sample aspect.
        {{"--aspect", "4:3"},
         "square.mp4",
         {{"width", "1600"},
          {"height", "1200"},
          {"sample_aspect_ratio", "1:1"},
          {"color_space", "bt709"}}},
        // WebM's display size in whole pixels, of exactly 4:3.
        {{},
         "site.webm",
         {{"codec_name", "vp9"},
          {"pix_fmt", "yuv420p"},
          {"width", "640"},
          {"height", "400"},
          {"display_aspect_ratio", "4:3"}}},
        {{"--scale", "1"}, "small.webm", {{"width", "320"}, {"display_aspect_ratio", "4:3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const RenderResult run =
            Render(QStringList{"--frames", "8", "--key", "0:space", "--out", Out(c.file)} + c.args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, ClosingLine(Out(c.file), 8, "0.128"));
        const auto probed = Probe(Out(c.file));
        EXPECT_EQ(probed.value("nb_read_frames"), "8");
        EXPECT_EQ(probed.value("r_frame_rate"), "125/2");
        QMap<QString, QString> expected = c.expected;
        if (!QString(c.file).endsWith(".mkv") && !expected.contains("color_space"))
            expected.insert(bt601);
        for (auto entry = expected.begin(); entry != expected.end(); ++entry)
            EXPECT_EQ(probed.value(entry.key()).toStdString(), entry.value().toStdString())
                << entry.key().toStdString();
    }
}

// The palette as the master has it, shown by players that manage colour:
// each disc colour of a large disc, in the disc's middle, where neither
// the halved colour planes nor coding reach, within 3 levels of the master
// in MP4 and WebM, at standard and at high definition. (The middles of
// small discs at 320 x 200 carry the coding's own loss, up to 8 levels.)
TEST_F(QuilRenderTest, ColourManagedPlayersShowTheDiscsTrueAtEverySize) {
    if (QStandardPaths::findExecutable("mpv").isEmpty())
        GTEST_SKIP() << "mpv is missing; scripts/setup-debian.sh --tests installs it";
    const QStringList run = {"--frames", "4", "--key", "0:space"};
    const QByteArray raw = RenderRaw(run);
    const auto frames = FramesOf(raw);
    ASSERT_EQ(frames.size(), 4u);
    const QByteArray rgb = frames.back().RgbBytes();
    const QImage master(reinterpret_cast<const uchar*>(rgb.constData()), kWidth, kHeight,
                        3 * kWidth, QImage::Format_RGB888);
    // The middles of the discs: pixels whose 7 x 7 block is all one disc
    // colour, out of reach of the colours around in the halved colour planes.
    constexpr int kReach = 3;
    std::map<QRgb, std::vector<QPoint>> middles;
    for (int y = kReach; y < kHeight - kReach; ++y)
        for (int x = kReach; x < kWidth - kReach; ++x) {
            const QRgb colour = master.pixel(x, y);
            bool inside = IsDiscColour(colour);
            for (int dy = -kReach; inside && dy <= kReach; ++dy)
                for (int dx = -kReach; inside && dx <= kReach; ++dx)
                    inside = master.pixel(x + dx, y + dy) == colour;
            if (inside) middles[colour].push_back(QPoint(x, y));
        }
    const std::size_t large_disc = 400;  // middle pixels
    std::erase_if(middles,
                  [large_disc](const auto& middle) { return middle.second.size() < large_disc; });
    ASSERT_GE(middles.size(), 2) << "too few large discs to compare";

    struct Case {
        const char* file;
        int scale;
        Decoder decoder;
    };
    const Case cases[] = {
        {"sd.mp4", 1, Decoder::FFmpeg},  {"sd.mp4", 1, Decoder::Mpv},
        {"hd.mp4", 3, Decoder::FFmpeg},  {"hd.mp4", 3, Decoder::Mpv},
        {"sd.webm", 1, Decoder::FFmpeg}, {"sd.webm", 1, Decoder::Mpv},
        {"hd.webm", 3, Decoder::FFmpeg}, {"hd.webm", 3, Decoder::Mpv},
    };
    for (const Case& c : cases) {
        const std::string shown =
            std::string(c.file) + (c.decoder == Decoder::Mpv ? " in mpv" : " in zscale");
        SCOPED_TRACE(shown);
        if (!QFileInfo::exists(Out(c.file))) {
            ASSERT_EQ(
                Render(run + QStringList{"--scale", QString::number(c.scale), "--out", Out(c.file)})
                    .status,
                0);
        }
        const QString folder = Out(QString::fromStdString(shown).replace(' ', '-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QImage decoded = LastFrameShown(Out(c.file), c.decoder, folder);
        // mpv shows the picture at its 4:3 shape.
        ASSERT_TRUE(decoded.size() == QSize(kWidth * c.scale, kHeight * c.scale) ||
                    decoded.size() == QSize(kWidth * c.scale, kHeight * c.scale * 6 / 5))
            << decoded.width() << " x " << decoded.height();
        for (auto middle = middles.begin(); middle != middles.end(); ++middle) {
            double sum[3] = {};
            for (const QPoint& at : middle->second) {
                const QRgb pixel =
                    decoded.pixel((2 * at.x() + 1) * decoded.width() / (2 * kWidth),
                                  (2 * at.y() + 1) * decoded.height() / (2 * kHeight));
                sum[0] += qRed(pixel);
                sum[1] += qGreen(pixel);
                sum[2] += qBlue(pixel);
            }
            const QRgb want = middle->first;
            const double n = double(middle->second.size());
            const int wanted[3] = {qRed(want), qGreen(want), qBlue(want)};
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(sum[channel] / n, wanted[channel], 3.0)
                    << "disc colour " << std::hex << (want & 0xFFFFFF) << std::dec << " channel "
                    << channel;
        }
    }
}

TEST_F(QuilRenderTest, VideoFilesDecodeToTheRawFrames) {
    const QStringList run = {"--frames", "12", "--key", "0:space"};
    const QByteArray raw = RenderRaw(run);
    const auto frames = FramesOf(raw);
    ASSERT_EQ(frames.size(), 12u);

    // The master decodes to the very same RGB pixels.
    ASSERT_EQ(Render(run + QStringList{"--out", Out("master.mkv")}).status, 0);
    const QByteArray master = DecodeToRgb(Out("master.mkv"));
    ASSERT_EQ(master.size(), 12 * 3 * kPixels);
    for (int n = 0; n < 12; ++n)
        EXPECT_TRUE(master.mid(n * 3 * kPixels, 3 * kPixels) == frames[n].RgbBytes())
            << "frame " << n;

    // H.264 and VP9 at 2 x 2 pixels: on average within 3.5 of 255 per
    // colour, and fewer than one sample in 200 off by more than 32 (edges of
    // the texture).
    for (const char* file : {"site.mp4", "site.webm"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(Render(run + QStringList{"--out", Out(file)}).status, 0);
        const QByteArray video = DecodeToRgb(Out(file));
        const qsizetype frameBytes = 4 * 3 * kPixels;
        ASSERT_EQ(video.size(), 12 * frameBytes);
        for (int n = 0; n < 12; ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            const LossyError error = ErrorOfFrame(video, n, frames[std::size_t(n)]);
            EXPECT_LT(error.mean, 3.5);
            EXPECT_LT(error.far, 4 * 3 * kPixels / 200);
        }
    }
}

TEST_F(QuilRenderTest, WebmKeyFrameIntervalsCodedAtOnceComeOutInOrder) {
    // 260 frames are two whole intervals of 125 between key frames and a
    // part of one, each coded on an encoder of its own: the frames on both
    // sides of each seam are the run's own.
    const QStringList run = {"--frames", "260", "--key", "0:space"};
    const QByteArray raw = RenderRaw(run);
    const auto frames = FramesOf(raw);
    ASSERT_EQ(frames.size(), 260u);
    ASSERT_EQ(Render(run + QStringList{"--out", Out("long.webm")}).status, 0);
    const QByteArray video = DecodeToRgb(Out("long.webm"));
    ASSERT_EQ(video.size(), 260 * 4 * 3 * kPixels);
    for (const int n : {0, 124, 125, 126, 249, 250, 259}) {
        SCOPED_TRACE("frame " + std::to_string(n));
        EXPECT_LT(ErrorOfFrame(video, n, frames[std::size_t(n)]).mean, 3.5);
    }
}

// The boxes at the top level of an MP4 file, in order.
QStringList TopLevelBoxes(const QByteArray& file) {
    QStringList boxes;
    qsizetype at = 0;
    while (at + 8 <= file.size()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData() + at);
        const qsizetype size =
            qsizetype(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
        boxes << QString::fromLatin1(file.mid(at + 4, 4));
        if (size < 8) break;
        at += size;
    }
    return boxes;
}

// The times, in seconds, of a video's key frames as ffprobe reads them.
std::vector<double> KeyFrameTimes(const QString& path) {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                            "frame=key_frame,pts_time", "-of", "csv=p=0", path});
    std::vector<double> times;
    if (!probe.waitForFinished(120000)) return times;
    for (const QString& line : QString::fromLocal8Bit(probe.readAllStandardOutput()).split('\n'))
        if (line.section(',', 0, 0) == "1") times.push_back(line.section(',', 1, 1).toDouble());
    return times;
}

TEST_F(QuilRenderTest, VideoFilesAreReadyForUpload) {
    // The index comes before the frames, and a key frame every two seconds.
    const QStringList run = {"--frames", "320", "--key", "0:space"};
    ASSERT_EQ(Render(run + QStringList{"--out", Out("site.mp4")}).status, 0);
    EXPECT_EQ(TopLevelBoxes(ReadAll(Out("site.mp4"))).mid(0, 2), QStringList({"ftyp", "moov"}));
    for (const char* file : {"site.mp4", "site.webm"}) {
        SCOPED_TRACE(file);
        if (QString(file).endsWith(".webm")) {
            ASSERT_EQ(Render(run + QStringList{"--out", Out(file)}).status, 0);
        }
        const std::vector<double> keys = KeyFrameTimes(Out(file));
        ASSERT_FALSE(keys.empty());
        EXPECT_DOUBLE_EQ(keys.front(), 0.0);
        // 320 frames are 5.12 s: key frames at 0, 2 and 4 s at least.
        EXPECT_GE(keys.size(), 3u);
        for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_LE(keys[i] - keys[i - 1], 2.0 + 1e-6);
        EXPECT_GE(5.12 - keys.back(), 0.0);
        EXPECT_LE(5.12 - keys.back(), 2.0);
    }

    // PNG frames state the pixel shape in pHYs: a pixel's width to height is
    // dots down to dots across, 5:6 by default and square at --aspect 4:3.
    struct Shape {
        QStringList args;
        int across, down;
    };
    for (const Shape& shape :
         {Shape{{}, 6, 5}, Shape{{"--scale", "2"}, 6, 5}, Shape{{"--aspect", "4:3"}, 1, 1}}) {
        SCOPED_TRACE(shape.args.join(' ').toStdString());
        ASSERT_EQ(Render(QStringList{"--frames", "1", "--out", Out("p%d.png")} + shape.args).status,
                  0);
        const QImage image(Out("p0.png"));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.dotsPerMeterX() * shape.down, image.dotsPerMeterY() * shape.across);
    }
}

TEST_F(QuilRenderTest, StandardOutputCarriesTheStreamForPipes) {
    // ffprobe reads the Y4M stream as it comes.
    QProcess render;
    const auto probed = Probe("-", &render, {"--frames", "5", "--out", "-"});
    EXPECT_EQ(render.exitCode(), 0);
    EXPECT_EQ(probed.value("width"), "320");
    EXPECT_EQ(probed.value("height"), "200");
    EXPECT_EQ(probed.value("sample_aspect_ratio"), "5:6");
    EXPECT_EQ(probed.value("r_frame_rate"), "125/2");
    EXPECT_EQ(probed.value("nb_read_frames"), "5");
    // Studio range, so that what ffmpeg makes of the stream says so.
    EXPECT_EQ(probed.value("color_range"), "tv");
    // The summary moves to standard error, after the closing line.
    EXPECT_EQ(QString::fromLocal8Bit(render.readAllStandardError()),
              ClosingLine("standard output", 5, "0.080") + "frames 5 ticks 5 scenes title\n");
}

TEST_F(QuilRenderTest, ProgressShowsOnlyOnATerminal) {
    const QString out = Out("progress.raw");
    // script runs the renderer on a pseudo-terminal and copies what it writes.
    QProcess script;
    script.setWorkingDirectory(BinaryDir());
    script.start("script",
                 {"-q", "-e", "-c", "./quil-render --frames 5 --out '" + out + "'", "/dev/null"});
    ASSERT_TRUE(script.waitForFinished(120000));
    EXPECT_EQ(script.exitCode(), 0);
    const QString shown = QString::fromLocal8Bit(script.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("\rquil-render: frame 1 of 5 (20 %), ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(" left\x1b[K")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("quil-render: wrote " + out + ": 5 frames, 0.080 s"))
        << shown.toStdString();

    // Without --frames the whole programme's length is known from the keys:
    // the title's two seconds alone, or with Space the whole programme.
    struct Case {
        const char* keys;
        const char* total;
    };
    const Case cases[] = {{"", " of 125 ("}, {"--key 0:space --fps 60", " of 4371 ("}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        script.start("script",
                     {"-q", "-e", "-c", QString("./quil-render %1 --out '%2'").arg(c.keys, out),
                      "/dev/null"});
        ASSERT_TRUE(script.waitForFinished(300000));
        EXPECT_EQ(script.exitCode(), 0);
        const QString whole = QString::fromLocal8Bit(script.readAllStandardOutput());
        EXPECT_TRUE(whole.contains(c.total) && whole.contains(" left\x1b[K"))
            << whole.right(300).toStdString();
    }

    const RenderResult piped = Render({"--frames", "5", "--out", out});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, ClosingLine(out, 5, "0.080"));
}

TEST_F(QuilRenderTest, HelpAndVersionExitWithZero) {
    const RenderResult help = Render({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--aspect <square|4:3>")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--out <FILE>")) << help.out.toStdString();
    EXPECT_EQ(help.err, "");
    const RenderResult version = Render({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("quil-render ")) << version.out.toStdString();
}

TEST_F(QuilRenderTest, OutputsThatFailLeaveNothingBehind) {
    QFile blocker(Out("a-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A full disk: every write fails. The links to the device are the
    // user's, written through and left as they are.
    for (const char* name : {"full.y4m", "full.mkv", "full.mp4", "full.raw"})
        ASSERT_TRUE(QFile::link("/dev/full", Out(name))) << name;
    struct Case {
        QString out;
        QString leftOver;  // what must not exist afterwards
    };
    const Case cases[] = {
        {Out("no-such-folder/x.mkv"), Out("no-such-folder")},
        {Out("a-file/x.mp4"), Out("a-file/x.mp4")},
        {Out("x.gif"), Out("x.gif")},
        {Out("x.avi"), Out("x.avi")},
        {Out("full.y4m"), {}},
        {Out("full.mkv"), {}},
        {Out("full.mp4"), {}},
        {Out("full.raw"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.toStdString());
        const RenderResult run = Render({"--frames", "3", "--out", c.out});
        EXPECT_EQ(run.status, 2);
        // A name the command line cannot take adds the hint at --help.
        EXPECT_EQ(run.err.count('\n'), run.err.endsWith(kHelpHint) ? 2 : 1)
            << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("quil-render: ")) << run.err.toStdString();
        if (!c.leftOver.isEmpty()) {
            EXPECT_FALSE(QFileInfo(c.leftOver).exists() || QFileInfo(c.leftOver).isSymLink());
        }
    }
    // Nothing of the runs' own is left, no temporary file either.
    EXPECT_EQ(QDir(m_dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name),
              QStringList({"a-file", "full.mkv", "full.mp4", "full.raw", "full.y4m"}));
    EXPECT_EQ(QFileInfo(Out("full.raw")).symLinkTarget(), "/dev/full");
}

}  // namespace
