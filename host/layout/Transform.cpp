#include "layout/ITransform.h"

#include "layout/TransformUtils.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class StoredTransform : public CPMUnknown<ITransform> {
public:
    explicit StoredTransform(IPMUnknown* boss) : CPMUnknown<ITransform>(boss) {}

    PMMatrix GetInnerToParentMatrix() const override { return fMatrix; }

    // Composed in one walk up rather than by asking the parent for its own: a tree holding a
    // loop would make that ask round the loop for ever.
    PMMatrix GetInnerToPasteboardMatrix() const override { return InnerToPasteboardMatrix(this); }

    void SetInnerToParentMatrix(const PMMatrix& matrix) override
    {
        if (matrix == fMatrix) return;
        PreDirty();
        fMatrix = matrix;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { fMatrix.ReadWrite(stream); }

private:
    PMMatrix fMatrix;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(StoredTransform, kTransformImpl)
