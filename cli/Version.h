#pragma once

// The program's version, shown in the banner and by -version.
inline constexpr char kVersion[] = "2.06d2";
