// How a double becomes digits: fixed or scientific text, trimmed and
// localised, whole numbers with fractions. Internal text uses "." as the
// decimal point and "," as the thousands separator; localising replaces them
// by the system's separators, read at start-up from the user's regional
// settings.
#pragma once

#include <string>

struct TNumberSeparators {
  char decimal = '.';
  char thousands = ',';
};
// The separators in force; ReadSystemNumberSeparators takes them from the
// locale the environment names (the application calls it at start-up).
TNumberSeparators& SystemNumberSeparators();
void ReadSystemNumberSeparators();

// Fixed notation (mode 1) or scientific notation (any other mode) with the
// given precision, as the standard stream formatting writes it, whatever
// the program's C locale; cut at 32 characters.
std::string FormatReal(int mode, int digits, double value);

// Every "," becomes the system's thousands separator and every "." its
// decimal separator.
void LocaliseSeparators(std::string* text);
void CommaToPoint(std::string* text);
// A "," before every group of three digits of the first run of digits,
// counted from the end of the run.
void InsertThousandsSeparators(std::string* text);

// 1, 2, 4, 8, 16, 32, 64 give 0 to 6; any other denominator 13.
int DenominatorIndex(long denominator);
// The digits before the point of a magnitude (1 for values below 10).
int IntegerDigits(double magnitude);
// 13 - (digits before the point), 0 when that is negative.
int DecimalsAvailable(double value);

// The tolerance within which a fractional part snaps to a whole number:
// relative 1e-13, never more than 1e-9.
double SnapTolerance(double value);
// The whole part of value x s + 0.5 (a fractional part within 1e-13 of 1
// snaps up), divided by s: rounding to steps of 1/s.
double RoundToSteps(double value, double steps);

// "2 9/16", "1/2", "3": the value in 1/denominator, reduced by 2.
std::string FormatFraction(long denominator, double value);
