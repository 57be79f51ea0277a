// The factors between the program's inches and the metric units: the two
// stored factors and the ones derived from them (each derived factor is the
// product as computed, so it equals the stored factor times its power of ten
// bit for bit).
#pragma once

inline constexpr double kInchesPerMetre = 39.370078740157496;
inline constexpr double kSquareInchesPerSquareMetre = 1550.0031000062002;
inline constexpr double kInchesPerKilometre = kInchesPerMetre * 1000.0;
inline constexpr double kSquareInchesPerSquareKilometre = kSquareInchesPerSquareMetre * 1000000.0;
inline constexpr double kSquareInchesPerHectare = kSquareInchesPerSquareMetre * 10000.0;
