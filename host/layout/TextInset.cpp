/*
 * Keeps one inset rectangle as persistent data, with a single ReadWrite serving both loading and
 * saving.
 */
#include "layout/ITextInset.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TextInset : public CPMUnknown<ITextInset> {
public:
    explicit TextInset(IPMUnknown* boss) : CPMUnknown<ITextInset>(boss) {}

    PMRect GetInset() const override { return fInset; }
    void SetInset(const PMRect& inset) override
    {
        // Setting an equal value leaves the object undirtied; a real change calls PreDirty()
        // first, while the old value is still in place.
        if (inset == fInset) return;
        PreDirty();
        fInset = inset;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { fInset.ReadWrite(stream); }

private:
    PMRect fInset;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextInset, kTextInsetImpl)
