// Seconds since the program's clock started (the first call, or program load).
#pragma once

double SecondsSinceStart();
// The same clock under the name the object model and the request dispatcher use.
double GetElapsedSeconds();
