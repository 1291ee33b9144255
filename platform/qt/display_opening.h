// Opening the display when the Qt application is made. Without one Qt ends
// the process with an abort and a page about reinstalling; the program says
// instead in one line which platform it tried and exits with status 1.
#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>
#include <vector>

// Lives while the QApplication is constructed: Qt's messages are held back,
// a fatal one ends the program with the one line, and `Opened()` passes the
// held messages on once the display is open.
class DisplayOpening {
public:
    explicit DisplayOpening(const char* programPath);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

    void Opened();
    // Forgets what an application made before the program's own reported:
    // the program's application reports the same again.
    void ForgetEarlierApplication();

private:
    struct HeldMessage {
        QtMsgType type;
        QString category;
        QString text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void Release();

    QString m_programName;
    // The platforms Qt reported it could not load, in the order tried.
    QStringList m_platforms;
    std::vector<HeldMessage> m_held;
    QtMessageHandler m_previous = nullptr;
    bool m_bHolding = true;
};
