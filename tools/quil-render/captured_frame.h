// A captured frame as Qt colours and pictures, for the files the renderer
// writes.
#pragma once

#include <QImage>
#include <QRgb>
#include <array>

#include "tools/headless-run/captured_frame.h"

// The frame's palette as opaque Qt colours.
std::array<QRgb, 256> RgbColours(const CapturedFrame& frame);

// The frame as an 8-bit palette image with the frame's palette, each pixel
// enlarged to `scaleX` x `scaleY`.
QImage IndexedImage(const CapturedFrame& frame, int scaleX, int scaleY);
