#pragma once
// A piece of document content (an inline object or a table) that the Lua text processor met
// inside a Lua block: its story and the range it covers, handed to a TABLE's insert.

#include "base/BaseTypes.h"

class ITextModel;

class TBLUACONTENT {
public:
    // One reference to `model` (nil accepted) held.
    TBLUACONTENT(ITextModel* model, int32 start, int32 length);
    ~TBLUACONTENT();
    TBLUACONTENT(const TBLUACONTENT&) = delete;
    TBLUACONTENT& operator=(const TBLUACONTENT&) = delete;

    ITextModel* GetModel() const { return fModel; }
    int32 GetStart() const { return fStart; }
    int32 GetLength() const { return fLength; }

private:
    ITextModel* fModel;
    int32 fStart;
    int32 fLength;
};
