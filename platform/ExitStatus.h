#pragma once

// Exit statuses of the program beyond the option errors 1 to 6; every layer
// that ends the run uses these.
constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 7;   // the requested action failed
constexpr int kStatusPlatform = 8; // the platform could not be used
