/*
 * Builds the program's data files in memory from two console fonts and writes them below an output
 * directory. LoadConsoleFonts must succeed first, since its fonts feed BuildAssets, whose list
 * WriteAssets then stores. Failures come back as a message that starts with the path concerned.
 */
#include "tools/quil-assets/asset_set.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "tools/quil-assets/font_assets.h"
#include "tools/quil-assets/palette_pictures.h"
#include "tools/quil-assets/tunnel_map.h"

std::optional<ConsoleFonts> LoadConsoleFonts(const std::string& consoleFontDir,
                                             std::string& error) {
    const std::string font8Path = consoleFontDir + "/Lat15-VGA8.psf.gz";
    const std::string font16Path = consoleFontDir + "/Lat15-VGA16.psf.gz";
    const auto font8 = PsfFont::LoadGzip(font8Path);
    // The size test also guards against a readable font of other dimensions.
    if (!font8 || font8->Width() != 8 || font8->Height() != 8) {
        error = font8Path + ": not an 8 x 8 console font";
        return std::nullopt;
    }
    const auto font16 = PsfFont::LoadGzip(font16Path);
    if (!font16 || font16->Width() != 8 || font16->Height() != 16) {
        error = font16Path + ": not an 8 x 16 console font";
        return std::nullopt;
    }
    return ConsoleFonts{*font8, *font16};
}

std::vector<AssetFile> BuildAssets(const ConsoleFonts& fonts) {
    return {
        {"DAT/FONT8.BMP", BuildFont8Bmp(fonts.font8x8)},
        {"DAT/FONT16.FNT", BuildFont16Fnt(fonts.font8x16)},
        {"DAT/STARTUP.BMP", BuildStartupBmp()},
        {"DAT/NELPAL.BMP", BuildNelpalBmp()},
        {"DAT/NELSCRN.MAP", BuildScreenMapFile()},
    };
}

bool WriteAssets(const std::string& outDir, const std::vector<AssetFile>& files,
                 std::string& error) {
    const QDir root(QString::fromStdString(outDir));
    for (const AssetFile& asset : files) {
        const QString path = root.filePath(QString::fromStdString(asset.path));
        QSaveFile file(path);
        const auto size = qint64(asset.bytes.size());
        // The order matters: the directory must exist before the file opens, and QSaveFile puts
        // the file under its final name only at commit. A failure leaves the files committed
        // earlier in the loop in place.
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(asset.bytes.data()), size) != size ||
            !file.commit()) {
            error = path.toStdString() + ": cannot be written";
            return false;
        }
    }
    return true;
}
