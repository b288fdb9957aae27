#pragma once
// Base64 of byte buffers, on the utility boss. Encoded text uses the standard alphabet
// with "=" padding, in lines of 72 characters: every complete line is followed by a line
// feed, a shorter last line is not. Results are allocated with malloc and belong to the
// caller, who frees them with free.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBBase64Utils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBBASE64UTILS;

    // Encodes `length` bytes of `data` into a new zero-terminated text in *text and answers
    // its length (the terminator not counted). When the text cannot be made (no memory, a
    // null argument) *text becomes null and the answer is 0.
    virtual int64 Encode(const char* data, unsigned long length, char** text) = 0;
    // Decodes `length` characters of `text` into a new buffer in *data (not terminated)
    // and answers the number of bytes. Characters outside the alphabet (line breaks,
    // blanks, "=") are skipped. When no buffer can be made *data becomes null and the
    // answer is 0.
    virtual int64 Decode(const char* text, unsigned long length, char** data) = 0;
};
