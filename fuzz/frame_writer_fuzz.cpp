// Fuzzes quil-render's output: the input is split at zero bytes into
// arguments, every --out name is put inside a scratch folder of the
// fuzzer's own, and the options the parser accepts are written as two
// frames made of the input's bytes (small scales only, so that each input
// runs fast). A writer that opens must write the frames and leave exactly
// its output file (or its frames' files) of the size the format gives; one
// that fails must say why and leave nothing but whole frames, and no
// temporary file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/zero_separated.h"
#include "tools/quil-render/frame_writers.h"
#include "tools/quil-render/render_options.h"

namespace {

namespace fs = std::filesystem;

// Enlargements beyond this many output pixels a picture pixel only cost time.
constexpr int kMaxPixelArea = 4;
constexpr int kFrames = 2;

fs::path folder;

void RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

fuzz::Seeds MakeSeeds() {
    return {
        {"raw.args", fuzz::JoinWithZeros({"--out", "frames.raw"})},
        {"y4m.args", fuzz::JoinWithZeros({"--scale", "2", "--out=v.y4m"})},
        {"png.args", fuzz::JoinWithZeros({"--out", "f%03d.png"})},
        {"mkv.args", fuzz::JoinWithZeros({"--out", "master.mkv"})},
        {"mp4.args", fuzz::JoinWithZeros({"--scale", "1", "--out", "site.mp4"})},
        {"webm.args", fuzz::JoinWithZeros({"--scale", "1", "--out", "site.webm"})},
        {"folder.args", fuzz::JoinWithZeros({"--out", "missing/x.y4m"})},
    };
}

// The --out value inside the scratch folder; false for one that would
// leave it.
bool PutInFolder(std::string& name) {
    while (!name.empty() && name.front() == '/') name.erase(0, 1);
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    name = (folder / name).string();
    return true;
}

// Everything the folder holds, by name.
std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    const char* base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string name = std::string(base) + "/quil-frame-writer-fuzz-XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    folder = name;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args = fuzz::SplitAtZeros(data, size);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            if (!PutInFolder(args[++i])) return 0;
        } else if (args[i].starts_with("--out=")) {
            std::string name = args[i].substr(6);
            if (!PutInFolder(name)) return 0;
            args[i] = "--out=" + name;
        }
    }
    std::string error;
    const auto options = ParseRenderOptions(args, &error);
    if (!options || options->request != RenderRequest::Render) return 0;
    if (!options->out.starts_with(folder.string() + "/")) std::abort();
    if (options->ScaleX() * options->ScaleY() > kMaxPixelArea) return 0;

    CapturedFrame frame;
    for (std::size_t i = 0; i < frame.indices.size(); ++i) frame.indices[i] = data[i % size];
    for (std::size_t i = 0; i < frame.palette.size(); ++i)
        frame.palette[i] = std::uint8_t(data[(i * 7) % size] + i);

    const auto writer = OpenFrameWriter(*options, &error);
    int written = 0;
    bool finished = false;
    if (writer) {
        while (written < kFrames && writer->Write(frame)) ++written;
        finished = written == kFrames && writer->Finish();
        if (!finished) {
            if (writer->Error().empty()) std::abort();
            writer->Abandon();
        }
    } else if (error.empty()) {
        std::abort();
    }

    const std::vector<std::string> entries = Entries();
    std::vector<std::string> expected;
    if (options->format == FrameFormat::Png) {
        for (int n = 0; n < written; ++n) expected.push_back(options->pngNames.NameOf(n));
    } else if (finished) {
        expected.push_back(options->out);
    }
    // What is left is exactly the output; nested names each make one entry.
    if (entries.size() != expected.size()) std::abort();
    for (const std::string& path : expected)
        if (SizeOf(path) == 0) std::abort();
    const std::uintmax_t pixels =
        std::uintmax_t(kFramePixels) * options->ScaleX() * options->ScaleY();
    if (finished && options->format == FrameFormat::Raw &&
        SizeOf(options->out) != kFrames * (kFramePixels + 768u))
        std::abort();
    if (finished && options->format == FrameFormat::Y4m &&
        SizeOf(options->out) <= kFrames * (6 + 3 * pixels))
        std::abort();

    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    return 0;
}
