// The sine of an angle in degrees from a table of the whole degrees 0 to 359,
// interpolated linearly between neighbouring degrees. Revolved shapes use it
// so that the same angle always gives the same point.
#pragma once

// The angle is first brought into 0 to 360; a non-finite angle gives 0.
double SineDegrees(double degrees);
