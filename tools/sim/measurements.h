#pragma once
// Plausible, slowly changing sensor values for reports and test measurements. Deterministic for
// a seed, so tests and repeated runs see the same sequence.
#include <cstdint>
#include <random>

namespace tarnwick::sim {

class Measurements {
 public:
  explicit Measurements(std::uint32_t seed) : rng_(seed) {}

  // Moves every value one step on; called once per report.
  void Advance() { ++step_; }

  [[nodiscard]] std::uint16_t BatteryDecivolts() const;  // 0.1 V
  [[nodiscard]] std::int16_t TemperatureDecidegrees();   // 0.1 °C, may be below zero
  [[nodiscard]] std::uint16_t HumidityPermille();        // 0.1 %RH, 0..1000
  [[nodiscard]] std::uint16_t LevelMillimetres();        // 0.001 m
  [[nodiscard]] std::uint16_t TiltValue();               // unitless, small
  [[nodiscard]] std::int16_t AngleDegrees();             // signed, around a few degrees
  [[nodiscard]] std::uint8_t SignalStrength();           // 0..31, as a modem reports it

 private:
  int Noise(int spread);

  std::mt19937 rng_;
  std::uint32_t step_ = 0;
  int signal_ = 22;
};

}  // namespace tarnwick::sim
