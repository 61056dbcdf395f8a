#include "platform/Platform.h"

namespace platform_detail {
Platform* current = nullptr;
}
