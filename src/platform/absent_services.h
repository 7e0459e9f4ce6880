// The services a platform does not have, said once: a platform without them hands these to the
// program, which then goes without what needs them (a lock without the hold-to-free key, no
// monitors numbered by display device). Each answers as the contract says for "not there".
#pragma once

#include "platform/display_devices.h"
#include "platform/keyboard.h"

namespace veltrum {

// No watch over a key: every start is refused.
class AbsentKeyWatch final : public KeyWatch {
public:
    bool start(unsigned, std::function<void(bool)>) override { return false; }
    void followMoves(std::function<void()>) override {}
    void stopFollowingMoves() override {}
    void stop() override {}
    bool isDown(unsigned) override { return false; }
};

// No display devices: no monitor can be numbered, so a lock to numbered monitors is refused.
class AbsentDisplays final : public DisplayDevices {
public:
    std::optional<DisplayDevice> device(int) override { return std::nullopt; }
    std::optional<DisplayMode> currentMode(const std::string&) override { return std::nullopt; }
    std::vector<DisplayMonitor> monitors() override { return {}; }
};

}  // namespace veltrum
