// quil-assets OUTDIR               writes the five data files under OUTDIR/DAT
// quil-assets --preview FILE.png   a picture of the fonts, palettes and map
// quil-assets --tunnel FILE.png [DIR]
//                                  frames of the tunnel from the files in DIR
//                                  (freshly built ones when DIR is missing)
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "tools/quil-assets/asset_set.h"
#include "tools/quil-assets/preview.h"
#include "tools/quil-assets/tunnel_view.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "quil-assets: %s\n", message.c_str());
    return 1;
}

int Usage() {
    return Fail("usage: quil-assets OUTDIR | --preview FILE.png | --tunnel FILE.png [DIR]");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string first = argv[1];
    std::string error;
    const auto fonts = LoadConsoleFonts(kConsoleFontDir, error);
    if (!fonts) return Fail(error);
    if (first == "--preview") {
        if (argc != 3) return Usage();
        if (!WritePreview(*fonts, argv[2]))
            return Fail(std::string(argv[2]) + ": cannot be written");
        return 0;
    }
    if (first == "--tunnel") {
        if (argc != 3 && argc != 4) return Usage();
        QTemporaryDir built;
        std::string assetDir;
        if (argc == 4) {
            assetDir = argv[3];
        } else {
            if (!built.isValid()) return Fail("no temporary folder for the built files");
            assetDir = built.path().toStdString();
            if (!WriteAssets(assetDir, BuildAssets(*fonts), error)) return Fail(error);
        }
        if (!WriteTunnelView(assetDir, argv[2], error)) return Fail(error);
        return 0;
    }
    if (argc != 2 || first.starts_with("--")) return Usage();
    if (!WriteAssets(first, BuildAssets(*fonts), error)) return Fail(error);
    return 0;
}
