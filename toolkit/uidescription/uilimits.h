// The bounds of the values a UI description may give. The description is a file users may edit:
// a value that drives a loop, an allocation, a size or a conversion to an integer or a float is held
// to a range generous for real use, and a value beyond it is reported and leaves the default, as
// any value that cannot be read.
#pragma once

#include <cstddef>

namespace VSTGUI {
namespace UILimits {

// A view's (and so the editor's) width and height, in description units: 8192 is four full HD
// screens side by side, and an editor of that size still draws into 256 MB at scale 1.
constexpr double kMaxExtent = 8192.;
// A view's origin, an inset or an offset: from -kMaxCoordinate to kMaxCoordinate.
constexpr double kMaxCoordinate = 8192.;
// Line and frame widths, radii, label widths: from 0 to kMaxExtent.

// Font sizes in points.
constexpr double kMinFontSize = 1.;
constexpr double kMaxFontSize = 512.;

// A control's values (minimum, maximum, default, wheel step): within single precision's exact
// range of integers, so that differences of them stay finite and meaningful.
constexpr double kMaxControlValue = 1e6;
// A slider's zoom factor (the fine-adjustment ratio).
constexpr double kMinZoomFactor = 0.01;
constexpr double kMaxZoomFactor = 1000.;
// Digits after the decimal point of a value display.
constexpr double kMaxPrecision = 12.;

// A scale's values and its lines.
constexpr double kMaxScaleValue = 1e6;
constexpr size_t kMaxScaleLines = 64;

// Bitmaps: CBitmap::kMaxSide and kMaxPixels.

} // namespace UILimits
} // namespace VSTGUI
