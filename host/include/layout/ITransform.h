#pragma once
// Where an item sits in its parent: the matrix from its inner space to the parent's.
// Composed up the tree it maps inner space to the pasteboard (the spread's space).

#include "base/PMMatrix.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ITransform : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRANSFORM;

    virtual PMMatrix GetInnerToParentMatrix() const = 0;
    virtual PMMatrix GetInnerToPasteboardMatrix() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetInnerToParentMatrix(const PMMatrix& matrix) = 0;
};
