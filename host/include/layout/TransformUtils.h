#pragma once
// Matrices from an item's inner space into the spaces around it, composed up its hierarchy.
// Items without a transform of their own (layers, a frame's text content and its columns)
// share their parent's inner space; spreads place themselves on the pasteboard.

#include "base/PMMatrix.h"
#include "layout/TransformTypes.h"

class IHierarchy;
class IPMUnknown;

PMMatrix InnerToParentMatrix(const IPMUnknown* item);
// Into the space of the item's spread (identity for the spread itself).
PMMatrix InnerToSpreadMatrix(const IPMUnknown* item);
PMMatrix InnerToPasteboardMatrix(const IPMUnknown* item);
// Into the inner space of `ancestor`; into the pasteboard when `ancestor` is null or does
// not lie above the item.
void InnerToArbitraryParentMatrix(PMMatrix* matrix, const IPMUnknown* item, const IHierarchy* ancestor);
PMMatrix InnerToSpaceMatrix(const IPMUnknown* item, const Transform::CoordinateSpace& space);
// `rect` from the item's inner space into its parent's (the box round its corners).
void TransformInnerRectToParent(const IPMUnknown* item, PMRect* rect);
