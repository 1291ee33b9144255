// The Qt host's answer to where the program is installed.
#include "platform/install_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

InstallFolders HostInstallFolders() {
    InstallFolders folders;
    folders.executableFolder = QCoreApplication::applicationDirPath().toStdString();
    // Qt applies the XDG defaults; the XDG rules also say that relative
    // folders are to be ignored, so a relative home falls back to its default.
    QStringList dataFolders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (!dataFolders.isEmpty() && QDir::isRelativePath(dataFolders.front()))
        dataFolders.front() = QDir::homePath() + QStringLiteral("/.local/share");
    for (const QString& folder : dataFolders)
        if (QDir::isAbsolutePath(folder)) folders.dataFolders.push_back(folder.toStdString());
    return folders;
}
