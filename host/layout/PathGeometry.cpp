#include "layout/IPathGeometry.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class PathGeometry : public CPMUnknown<IPathGeometry> {
public:
    explicit PathGeometry(IPMUnknown* boss) : CPMUnknown<IPathGeometry>(boss) {}

    PathKind GetPathKind() const override { return fKind; }
    int32 GetNumPaths() const override { return 1; }
    bool16 IsLine() const override { return fKind == kLine ? kTrue : kFalse; }

    void SetPathKind(PathKind kind) override
    {
        if (kind == fKind) return;
        PreDirty();
        fKind = kind;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 kind = fKind;
        stream->XferInt32(kind);
        fKind = kind >= kRectangle && kind <= kLine ? static_cast<PathKind>(kind) : kRectangle;
    }

private:
    PathKind fKind = kRectangle;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PathGeometry, kPathGeometryImpl)
