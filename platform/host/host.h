// The host: everything the Windows-named layer of platform/ needs from the
// desktop (or page) it runs on, behind one narrow interface of our own. The
// Windows names above it (framework classes, USER, GDI, WinG, DirectDraw,
// the clock) keep the semantics of each call and reach the machine only
// through these headers; no header here names a type of any toolkit.
//
// Adding a host: write a folder beside platform/qt/ and platform/web/ whose
// library defines `TheHost()` and implements Host, `HostWindow`, `HostToolBar`,
// `HostStatusBar`, `HostDialog` and `HostFont`; give its CMakeLists.txt the
// library target quil_host_<name>; then configure with -DQUIL_HOST=<name>.
// Nothing else changes. Tests and the headless exporter run the real Qt host
// on its offscreen platform, so the code users run is the code tested.
//
// Everything runs on the user-interface thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_dialog.h"
#include "platform/host/host_font.h"
#include "platform/host/host_image.h"
#include "platform/host/host_window.h"
#include "platform/host/resource_records.h"

class Host {
public:
    virtual ~Host() = default;

    // Makes the host's application from the command line, runs program in
    // it and returns program's result (the process exit code).
    virtual int RunProgram(int argc, char** argv, const std::function<int()>& program) = 0;
    // Whether argument is an option of the host's own, which `RunProgram`
    // takes out of the command line: how many of the following arguments
    // (there are following of them) it takes as its values, or nothing when
    // the host has no such option. Answers before `RunProgram` too.
    virtual std::optional<std::size_t> OptionValues(const std::string& argument,
                                                    std::size_t following) const = 0;
    // The arguments of the command line, the program's name first; empty
    // before `RunProgram` (or its stand-in in tests) made the application.
    virtual std::vector<std::string> Arguments() const = 0;
    // The absolute path of the running executable.
    virtual std::string ProgramPath() const = 0;
    // The desktop's data folders, absolute, in the order they are searched:
    // the user's own first, then the system's ($XDG_DATA_HOME, $XDG_DATA_DIRS
    // and their defaults on a Linux desktop).
    virtual std::vector<std::string> DataFolders() const = 0;

    // A new hidden top-level window that reports to events, which must outlive it.
    virtual std::unique_ptr<HostWindow> CreateWindow(HostWindowEvents& events) = 0;
    // The events of the active top-level window made here, or null.
    virtual HostWindowEvents* ActiveWindow() const = 0;
    // Whether a window of the program (a dialog or box included) has the
    // desktop's keyboard focus: false once another program has it.
    virtual bool ProgramActive() const = 0;
    // The space the primary screen leaves for windows.
    virtual HostSize AvailableScreenSize() const = 0;
    // The lock keys that are on now (`kLock*` bits), as the desktop tells
    // them; 0 for those it does not.
    virtual unsigned LockedKeys() const = 0;
    // Refresh rate in Hz of the screen window is on (null: the primary
    // screen); 0 when the host does not know.
    virtual double RefreshRate(const HostWindow* window) const = 0;

    // A dialog laid out as layout, modal over owner (null: none), reporting
    // to events, which must outlive it. Without a running application there
    // is nobody to ask: its RunModal ends at once with the default button.
    virtual std::unique_ptr<HostDialog> CreateDialog(const HostDialogLayout& layout,
                                                     HostWindow* owner,
                                                     HostDialogEvents& events) = 0;

    // A font for request; never null (the desktop substitutes a face).
    virtual std::unique_ptr<HostFont> CreateFont(const HostFontRequest& request) = 0;

    // The event pump: dispatches every event waiting now (paints, input,
    // timers, posted calls) without waiting; true when it dispatched any. An
    // exception that a handler threw meanwhile is thrown from here (and from
    // a dialog's `RunModal`), never through the host.
    virtual bool ProcessEvents() = 0;
    // Gives the processor away until an event arrives or the moment until
    // (of the steady clock) has come, dispatching what arrived; true when it
    // dispatched any. `time_point::max()` waits for an event alone. A host that
    // cannot block (a page called back once a frame) returns false at once.
    virtual bool WaitForEvents(std::chrono::steady_clock::time_point /*until*/) { return false; }
    // Runs deleter (once) from the event pump, at the point where the host
    // deletes its own objects scheduled for deletion, or at
    // `DeleteScheduledObjects`, whichever comes first.
    virtual void DeleteLater(std::function<void()> deleter) = 0;
    virtual void DeleteScheduledObjects() = 0;
    // Sleeps until the moment (a short wait: a refresh interval).
    virtual void WaitUntil(std::chrono::steady_clock::time_point moment) = 0;

    // Opens a local file in the desktop's browser (a page: the file of that
    // name beside the page); false when there is no such file or it could
    // not be opened.
    virtual bool OpenFile(const std::string& path) = 0;
    // A setting that the desktop keeps for organisation/application; empty
    // when there is none.
    virtual std::string ReadSetting(const std::string& organisation, const std::string& application,
                                    const std::string& key) = 0;
};

// The host the program was built with (QUIL_HOST); it lives for the whole run.
Host& TheHost();
