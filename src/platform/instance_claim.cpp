// How a start learns whether another copy of its executable runs, and reaches it.
#include "platform/instance_claim.h"

namespace veltrum {
namespace {

// The running copy's receiver: named by the section once that copy listens, else looked for
// among the windows; waited for while that copy still starts.
WindowHandle runningReceiver(InstanceObjects& objects, bool section) {
    for (;;) {
        const WindowHandle receiver =
            section ? objects.sectionReceiver() : objects.findReceiver();
        if (receiver != 0) return receiver;
        if (!objects.waitForStart()) return 0;
    }
}

}  // namespace

Claim claimInstance(InstanceObjects& objects, std::string_view command) {
    const NamedMutex mutex = objects.createMutex();
    // The section is created by the first copy too, so a later start finds it.
    const bool section = objects.openSection();
    if (mutex == NamedMutex::Created || mutex == NamedMutex::Failed) return Claim::Ours;

    if (!command.empty()) {
        const WindowHandle receiver = runningReceiver(objects, section);
        if (receiver == 0) return Claim::NotHandedOver;
        objects.allowForeground(receiver);
        return objects.handOver(receiver, command) ? Claim::HandedOver : Claim::NotHandedOver;
    }
    const WindowHandle window = section ? objects.sectionWindow() : objects.findWindow();
    if (window != 0) objects.bringToFront(window);
    return Claim::BroughtToFront;
}

}  // namespace veltrum
