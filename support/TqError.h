#pragma once

#include "support/TqString.h"

#include <cstdint>

// Where an error comes from and its code; code 0 means no error.
struct TqError {
    explicit TqError(uint16_t source) : source(source) {}

    uint16_t source;
    uint16_t code = 0;
};

// An error with its message text, empty while there is no error.
struct TqStrError : TqError {
    explicit TqStrError(uint16_t source) : TqError(source) {}

    void SetError(uint16_t newCode, const TqString& text)
    {
        code = newCode;
        message = text;
    }

    TqString message;
};
