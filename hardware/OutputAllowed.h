#pragma once

// Whether an output file of a read may be written: not when the platform
// works on it itself (an image of the virtual board), which writing it would
// destroy. A refused file is reported.
bool OutputAllowed(const char* fileName);
