// SPDX-License-Identifier: GPL-3.0-or-later
// Window and control sizes are given in twips: 15 twips make one pixel.
#pragma once

#include <QRect>
#include <QWidget>

namespace korvane {

inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(double twips) { return static_cast<int>(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
constexpr double PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Places `widget` at left, top with width x height, all in twips.
inline void PlaceInTwips(QWidget& widget, int left, int top, int width, int height)
{
    widget.setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace korvane
