// How a start learns whether another copy of its executable runs, and reaches it: the rule over
// the system's named objects, which sit behind InstanceObjects.
#pragma once

#include <string_view>

#include "platform/desktop.h"

namespace veltrum {

// What creating the copy's named mutex answered.
enum class NamedMutex {
    Created,  // no copy held it: this process is the first
    Existed,  // another copy made it
    Refused,  // it exists, but this process may not open it: a copy whose objects carry rights
              // this token lacks (an elevated copy's default rights) runs
    Failed,   // any other failure: nothing tells of another copy
};

// The named objects of one executable path, and the running copy's windows.
class InstanceObjects {
public:
    virtual ~InstanceObjects() = default;
    virtual NamedMutex createMutex() = 0;
    // Creates or opens the shared section that names the running copy's windows; false when it
    // cannot be opened.
    virtual bool openSection() = 0;
    // The running copy's command receiver and window as the section names them (0 while that copy
    // still starts, or with no section).
    virtual WindowHandle sectionReceiver() = 0;
    virtual WindowHandle sectionWindow() = 0;
    // Without the section: the command receiver and the window of another process of the same
    // executable file in this session, found among the windows (0 when there is none).
    virtual WindowHandle findReceiver() = 0;
    virtual WindowHandle findWindow() = 0;
    // Waits a moment for a copy that is still starting; false once the time for it is over.
    virtual bool waitForStart() = 0;
    // Lets the receiver's process take the foreground: only the process the user started may,
    // and the command it hands over may show a window that needs the keyboard.
    virtual void allowForeground(WindowHandle receiver) = 0;
    virtual bool handOver(WindowHandle receiver, std::string_view command) = 0;
    virtual void bringToFront(WindowHandle window) = 0;
};

// The integrity level of a process's token, as the system's mandatory labels rank them.
enum class Integrity { Untrusted, Low, Medium, High, System };

// Whether a copy's command receiver lets in the commands of processes less trusted than itself:
// only a copy that runs elevated must, to hear its own unelevated starts; any other keeps the
// system's filter, which already lets in the same level.
inline bool opensMessageFilter(bool elevated) { return elevated; }

// Whether a command is taken from a sender: the same executable, and for an elevated copy, whose
// filter is open, a sender of at least the desktop user's level (never a sandboxed process's).
inline bool takesCommandFrom(bool elevated, bool sameExecutable, Integrity sender) {
    return sameExecutable && (!elevated || sender >= Integrity::Medium);
}

// Claims the executable for this process (Claim::Ours), or hands the command to the copy that
// runs, or with no command brings that copy's window to the front.
Claim claimInstance(InstanceObjects& objects, std::string_view command);

}  // namespace veltrum
