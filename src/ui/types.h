// Plain types of the form toolkit: colours, fonts, mouse buttons.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"

namespace veltrum::ui {

// A Windows colour value, 0x00BBGGRR.
using Color = uint32_t;
constexpr Color rgb(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t{b} << 16); }
namespace colors {
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kGray = 0x808080;
inline constexpr Color kSilver = 0xC0C0C0;
inline constexpr Color kFuchsia = 0xFF00FF;
inline constexpr Color kBtnFace = 0xF0F0F0;
}  // namespace colors

struct Font {
    std::string family = "Tahoma";
    int height = 13;  // pixels at 96 DPI
    bool bold = false;
    Color color = colors::kBlack;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class MouseButton { Left, Right, Middle };
// The mouse pointer's shape over a control: the system's standard shapes. Default is the shape
// of the window the control lies in (the arrow).
enum class Cursor { Default, Arrow, Cross, Hand, IBeam, Wait, SizeAll, No };
enum class Align { None, Top, Bottom, Client };
enum class TextAlign { Left, Center, Right };

// Virtual-key codes the toolkit itself acts on.
namespace keys {
inline constexpr int kReturn = 0x0D;
inline constexpr int kEscape = 0x1B;
inline constexpr int kTab = 0x09;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
}  // namespace keys

// Modal results.
inline constexpr int kModalNone = 0;
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

inline bool contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace veltrum::ui
