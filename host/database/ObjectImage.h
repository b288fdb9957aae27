#pragma once
// The streamed form of one persistent object: its class and, per persistent
// implementation, the bytes its ReadWrite wrote. Saving, undo and copying all move
// objects as images.

#include "objectmodel/IDs.h"

#include <map>
#include <vector>

using ImageBytes = std::vector<uint8>;

struct ObjectImage {
    ClassID fClass;
    std::map<ImplementationID, ImageBytes> fSlots;  // ascending IDs: files come out the same every time
};
