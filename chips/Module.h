#pragma once

#include "support/TqList.h"

// Base of every chip driver: a display name and a place in the registry,
// which the driver joins when it is constructed.
class Module {
public:
    explicit Module(const char* name);
    virtual ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The name for traces and the detection line; "?" when there is none.
    const char* DisplayName() const { return name ? name : "?"; }

    const char* name;
};

// The driver registry, under the name the driver interface fixes: every
// driver in construction order; owns them.
class FlashRegistrierer : public TqDList<Module> {};

// The process-wide registry, created on first use (by the first driver).
FlashRegistrierer& Registrierer();
