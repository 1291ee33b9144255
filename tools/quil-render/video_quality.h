// The quality the lossy video files are encoded at: constant rate factors
// (lower is better) near-transparent for these pictures.
#pragma once

constexpr int kH264Crf = 16;
constexpr int kVp9Crf = 20;
