// quil-render run as a program by the tests, and what it leaves behind.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

#include "tests/support/build_folder.h"

struct RenderResult {
    int status = -1;
    QString out;
    QString err;

    // The summary the renderer ends its output with.
    std::string Summary() const { return out.trimmed().section('\n', -1).toStdString(); }
};

// Runs quil-render in the build folder (beside quil.dat) or in `workDir`, on
// the emulated system the QUIL_SYSTEM words describe.
inline RenderResult Render(const QStringList& args, const QString& workDir = BinaryDir(),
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

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
