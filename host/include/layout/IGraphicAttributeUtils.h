#pragma once
// Strokes of page items, on the utility boss. The readers answer kFailure (and leave the
// value as it was) for an item without a stroke (no IGraphicStyle).

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/UID.h"
#include "layout/IGraphicStyle.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommand;

class IGraphicAttributeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICATTRIBUTEUTILS;

    virtual ErrorCode GetStrokeWeight(const UIDRef& item, PMReal* weight) const = 0;
    virtual ErrorCode GetStrokeAlignment(const UIDRef& item, IGraphicStyle::StrokeAlignment* alignment) const = 0;

    // Commands that set the stroke weight or alignment of `items` (kSetStrokeCmdBoss); one
    // reference for the caller; null when the class is not registered. The command fails
    // on an item without a stroke or for a negative weight.
    virtual ICommand* CreateStrokeWeightCmd(const UIDList& items, const PMReal& weight) const = 0;
    virtual ICommand* CreateStrokeAlignmentCmd(const UIDList& items,
                                               IGraphicStyle::StrokeAlignment alignment) const = 0;

    // Attributes of layout/IGraphicAttributes.h. The readers answer kFailure, the value
    // unchanged, for an item without such attributes or without that one set.
    virtual ErrorCode GetRealAttribute(const UIDRef& item, ClassID attribute, PMReal* value) const = 0;
    virtual ErrorCode GetUIDAttribute(const UIDRef& item, ClassID attribute, UID* value) const = 0;
    // kApplyGraphicAttributesCmdBoss giving `items` one attribute (or, filled further through
    // the command's IGraphicAttributes, several). The command fails on an item without
    // graphic attributes, or on a swatch UID that names no swatch of the document.
    virtual ICommand* CreateRealAttributeCmd(const UIDList& items, ClassID attribute, const PMReal& value) const = 0;
    virtual ICommand* CreateSwatchAttributeCmd(const UIDList& items, ClassID attribute, UID swatch) const = 0;
};
