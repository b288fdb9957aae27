#pragma once
// The stream form of a set of graphic attributes, shared by page items and object styles.

#include "layout/IGraphicAttributes.h"

#include <map>

class IPMStream;

namespace GraphicAttributesStream {
void Xfer(IPMStream* stream, std::map<uint32, IGraphicAttributes::Value>& values);
}  // namespace GraphicAttributesStream
