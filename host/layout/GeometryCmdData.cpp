// The data interfaces of the geometry and placing commands: plain values, set before the
// command is processed.

#include "layout/IAlignContentData.h"
#include "layout/IPlacePIData.h"
#include "layout/IResizeItemsCmdData.h"
#include "layout/ISetMatrixCmdData.h"
#include "layout/ITransformCmdData.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <optional>

namespace {

// Carries one change for the whole item list. The origin is stored unresolved, and
// TransformPageItemsCmd has it resolved against the bounds of the item being changed.
class TransformCmdData : public CPMUnknown<ITransformCmdData> {
public:
    explicit TransformCmdData(IPMUnknown* boss) : CPMUnknown<ITransformCmdData>(boss) {}

    void Set(const Transform::CoordinateSpace& space, const Transform::TransformOrigin& origin,
             const Transform::TransformValue& value, int32 scaleMethod) override
    {
        fSpace = space;
        fOrigin = origin;
        fValue = value;
        fScaleMethod = scaleMethod;
    }
    Transform::CoordinateSpace GetSpace() const override { return fSpace; }
    Transform::TransformOrigin GetOrigin() const override { return fOrigin; }
    Transform::TransformValue GetValue() const override { return fValue; }
    int32 GetScaleMethod() const override { return fScaleMethod; }

private:
    Transform::CoordinateSpace fSpace;
    Transform::TransformOrigin fOrigin;
    // A scale by 1 is the starting value, so data that was never set describes a change that
    // leaves sizes alone.
    Transform::TransformValue fValue = Transform::TransformValue::ScaleBy(1.0, 1.0);
    int32 fScaleMethod = 0;
};

// Holds the resize as a value rather than as factors: GeometryOps::ResizeItem turns it into
// factors from the width and height of the item at hand, so one value can give different factors
// for different items.
class ResizeItemsCmdData : public CPMUnknown<IResizeItemsCmdData> {
public:
    explicit ResizeItemsCmdData(IPMUnknown* boss) : CPMUnknown<IResizeItemsCmdData>(boss) {}

    void Set(const Transform::CoordinateSpace& space, Geometry::BoundsKind kind,
             const Transform::TransformOrigin& origin, const Geometry::ResizeValue& value) override
    {
        fSpace = space;
        fKind = kind;
        fOrigin = origin;
        fValue = value;
    }
    Transform::CoordinateSpace GetSpace() const override { return fSpace; }
    Geometry::BoundsKind GetBoundsKind() const override { return fKind; }
    Transform::TransformOrigin GetOrigin() const override { return fOrigin; }
    Geometry::ResizeValue GetValue() const override { return fValue; }

private:
    Transform::CoordinateSpace fSpace;
    // Path bounds leave the stroke out of the measured size unless the caller asks for it.
    Geometry::BoundsKind fKind = Geometry::kPathBounds;
    Transform::TransformOrigin fOrigin;
    Geometry::ResizeValue fValue = Geometry::ResizeValue::By(1.0, 1.0);
};

// Holds either one matrix for all items or one per item, in item list order. The number isn't
// checked here; SetTransformMatrixCmd compares it with its item list.
class SetMatrixCmdData : public CPMUnknown<ISetMatrixCmdData> {
public:
    explicit SetMatrixCmdData(IPMUnknown* boss) : CPMUnknown<ISetMatrixCmdData>(boss) {}

    void Set(const K2Vector<PMMatrix>& matrices) override { fMatrices = matrices; }
    // Replaces the whole list, so entries from an earlier Set can't linger and the length is
    // exactly 1.
    void Set(const PMMatrix& matrix) override { fMatrices.assign(1, matrix); }
    // Refers to the member itself, so a later Set changes what the holder of this reference sees.
    const K2Vector<PMMatrix>& GetMatrices() const override { return fMatrices; }

private:
    K2Vector<PMMatrix> fMatrices;
};

class PlacePIData : public CPMUnknown<IPlacePIData> {
public:
    explicit PlacePIData(IPMUnknown* boss) : CPMUnknown<IPlacePIData>(boss) {}

    void Set(const UIDRef& parent, const K2Vector<PMPoint>* points, bool16 option1, bool16 option2,
             bool16 option3) override
    {
        fParent = parent;
        // The points are copied, so the caller's vector may go away after this call. Null and
        // empty stay apart: null makes GetPoints answer null, while an empty vector makes it
        // answer a pointer to a list of length 0.
        fPoints = points ? std::optional<K2Vector<PMPoint>>(*points) : std::nullopt;
        fOptions[0] = option1;
        fOptions[1] = option2;
        fOptions[2] = option3;
    }
    UIDRef GetParent() const override { return fParent; }
    // Points into this object and holds only until the next Set or the end of the object.
    const K2Vector<PMPoint>* GetPoints() const override { return fPoints ? &*fPoints : nullptr; }
    // Options count from 1: GetOption(1) reads fOptions[0] and GetOption(3) reads fOptions[2],
    // while 0 or 4 answers kFalse instead of reading outside the array.
    bool16 GetOption(int32 n) const override { return n >= 1 && n <= 3 ? fOptions[n - 1] : kFalse; }

private:
    UIDRef fParent;
    std::optional<K2Vector<PMPoint>> fPoints;
    bool16 fOptions[3] = {kFalse, kFalse, kFalse};
};

class AlignContentData : public CPMUnknown<IAlignContentData> {
public:
    explicit AlignContentData(IPMUnknown* boss) : CPMUnknown<IAlignContentData>(boss) {}

    // The position is stored without a range check, so its reader has to deal with unexpected
    // values.
    void Set(int32 position, const PMPoint& offset) override
    {
        fPosition = position;
        fOffset = offset;
    }
    int32 GetPosition() const override { return fPosition; }
    PMPoint GetOffset() const override { return fOffset; }

private:
    int32 fPosition = 0;
    PMPoint fOffset;
};

}  // namespace

// The classes are local to this file, so these registrations are how the rest of the program gets
// at them.
REGISTER_HOST_IMPLEMENTATION(TransformCmdData, kTransformCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(ResizeItemsCmdData, kResizeItemsCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(SetMatrixCmdData, kSetMatrixCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(PlacePIData, kPlacePIDataImpl)
REGISTER_HOST_IMPLEMENTATION(AlignContentData, kAlignContentDataImpl)
