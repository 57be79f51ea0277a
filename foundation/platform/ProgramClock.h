// Seconds since the program's start time: the moment start-up records it
// (program load until then).
#pragma once

// Records now as the start time and answers it in microseconds of the
// monotonic clock; start-up calls it right after starting the clock.
double RecordStartTime();
double SecondsSinceStart();
// The same clock under the name the object model and the request dispatcher use.
double GetElapsedSeconds();
