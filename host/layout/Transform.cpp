#include "layout/ITransform.h"

#include "layout/IHierarchy.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class Transform : public CPMUnknown<ITransform> {
public:
    explicit Transform(IPMUnknown* boss) : CPMUnknown<ITransform>(boss) {}

    PMMatrix GetInnerToParentMatrix() const override { return fMatrix; }

    // Ancestors without a transform (spread layers) leave coordinates as they are.
    PMMatrix GetInnerToPasteboardMatrix() const override
    {
        PMMatrix matrix = fMatrix;
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> ancestor(hierarchy ? hierarchy->QueryParent() : nullptr);
        while (ancestor) {
            InterfacePtr<ITransform> transform(ancestor, IID_ITRANSFORM);
            if (transform) {
                matrix.Concat(transform->GetInnerToPasteboardMatrix());
                return matrix;
            }
            ancestor.reset(ancestor->QueryParent());
        }
        return matrix;
    }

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

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Transform, kTransformImpl)
