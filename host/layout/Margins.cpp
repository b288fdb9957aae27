/*
 * Holds four margins, sets them together and streams them with the object. A caller that needs
 * only some of them passes null for the others.
 */
#include "layout/IMargins.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class Margins : public CPMUnknown<IMargins> {
public:
    explicit Margins(IPMUnknown* boss) : CPMUnknown<IMargins>(boss) {}

    void GetMargins(PMReal* left, PMReal* top, PMReal* right, PMReal* bottom) const override
    {
        if (left) *left = fLeft;
        if (top) *top = fTop;
        if (right) *right = fRight;
        if (bottom) *bottom = fBottom;
    }

    void SetMargins(PMReal left, PMReal top, PMReal right, PMReal bottom) override
    {
        // Must come before the fields change. It runs on every call, even when the values stay the
        // same.
        PreDirty();
        fLeft = left;
        fTop = top;
        fRight = right;
        fBottom = bottom;
    }

    // The order left, top, right, bottom is the stored format; swapping two lines would give
    // stored margins to the wrong sides.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fLeft.ReadWrite(stream);
        fTop.ReadWrite(stream);
        fRight.ReadWrite(stream);
        fBottom.ReadWrite(stream);
    }

private:
    PMReal fLeft;
    PMReal fTop;
    PMReal fRight;
    PMReal fBottom;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Margins, kMarginsImpl)
