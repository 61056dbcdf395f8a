#pragma once

// The names of the chip-family drivers, in registration order; every catalogue
// row names the driver that programs it.
inline constexpr char kDriverI28F001[] = "I28F001";
inline constexpr char kDriverI28Fxxx[] = "I28Fxxx";
inline constexpr char kDriverAmd[] = "AMD";
inline constexpr char kDriverEon[] = "EON";
inline constexpr char kDriverTms29[] = "TMS29";
inline constexpr char kDriverAt[] = "AT";
inline constexpr char kDriverSst[] = "SST";
