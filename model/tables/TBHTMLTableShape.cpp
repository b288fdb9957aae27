/*
 * Defines the span change counter shared process-wide, starting at zero.
 */
#include "TBHTMLTableShape.h"

std::atomic<uint64> TBHTMLTableShape::sSpanChanges{0};
