#pragma once
// The audio units of the media graph and what the engine takes for them.

#include <cstdint>

namespace media {

constexpr int32_t kSilentVolume = -10000; // hundredths of a decibel
constexpr int32_t kFullVolume = 0;
constexpr int32_t kBalanceLeftOnly = -10000;
constexpr int32_t kBalanceRightOnly = 10000;

// The linear gain of a volume: 10^(v / 2000).
double LinearGain(int32_t hundredthsOfDecibel);

// The engine's panorama (-1 left only .. 1 right only) for a balance: the quieter channel is
// attenuated by |balance| hundredths of a decibel, so a panorama of p keeps (1 - |p|) of it.
double PanoramaForBalance(int32_t balance);

} // namespace media
