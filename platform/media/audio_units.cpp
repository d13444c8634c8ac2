/*
 * Converts hundredths of a decibel into linear factors for the engine.
 */
#include "platform/media/audio_units.h"

#include <cmath>

namespace media {

double LinearGain(int32_t hundredthsOfDecibel) {
    return std::pow(10.0, static_cast<double>(hundredthsOfDecibel) / 2000.0);
}

double PanoramaForBalance(int32_t balance) {
    // A balance of -2000 keeps 10^-1 = 0.1 of the right channel, so the panorama is -0.9.
    const double kept = LinearGain(-std::abs(balance));
    const double panorama = 1.0 - kept;
    return balance < 0 ? -panorama : panorama;
}

} // namespace media
