#include "sim/measurements.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::sim {

int Measurements::Noise(int spread) {
  return std::uniform_int_distribution<int>(-spread, spread)(rng_);
}

std::uint16_t Measurements::BatteryDecivolts() const {
  // Drains from 3.6 V by 0.1 V every 20 reports, and a fresh battery goes in below 3.0 V.
  return static_cast<std::uint16_t>(36 - (step_ / 20) % 7);
}

std::int16_t Measurements::TemperatureDecidegrees() {
  // Swings between about -6 and 30 °C, so both signs of the encoding turn up.
  const double wave = std::sin(step_ / 10.0);
  return static_cast<std::int16_t>(120 + std::lround(180 * wave) + Noise(5));
}

std::uint16_t Measurements::HumidityPermille() {
  const double wave = std::sin(step_ / 7.0);
  return static_cast<std::uint16_t>(
      std::clamp(550 + static_cast<int>(std::lround(200 * wave)) + Noise(10), 0, 1000));
}

std::uint16_t Measurements::LevelMillimetres() {
  const double wave = std::sin(step_ / 12.0);
  return static_cast<std::uint16_t>(1500 + std::lround(400 * wave) + Noise(20));
}

std::uint16_t Measurements::TiltValue() {
  return static_cast<std::uint16_t>(std::max(0, 3 + Noise(3)));
}

std::int16_t Measurements::AngleDegrees() {
  const double wave = std::sin(step_ / 9.0);
  return static_cast<std::int16_t>(std::lround(8 * wave) + Noise(1));
}

std::uint8_t Measurements::SignalStrength() {
  signal_ = std::clamp(signal_ + Noise(2), 8, 31);
  return static_cast<std::uint8_t>(signal_);
}

}  // namespace tarnwick::sim
