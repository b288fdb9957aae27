#pragma once
// Base64 of byte buffers through libb64, in lines of 72 characters.

#include "ITBBase64Utils.h"

#include "objectmodel/CPMUnknown.h"

class TBBase64Utils : public CPMUnknown<ITBBase64Utils> {
public:
    explicit TBBase64Utils(IPMUnknown* boss);

    int64 Encode(const char* data, unsigned long length, char** text) override;
    int64 Decode(const char* text, unsigned long length, char** data) override;
};
