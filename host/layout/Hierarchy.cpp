#include "layout/CHierarchy.h"
#include "layout/LayoutIDs.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

// The hierarchy of one object. Both ends of a parent link are stored, so a tree read
// back from a file or restored by undo needs no repair pass.
class Hierarchy : public CHierarchy {
public:
    explicit Hierarchy(IPMUnknown* boss) : CHierarchy(boss) {}

    UID GetParentUID() const override { return fParent; }
    void SetParentUID(UID parent) override { SetStoredParent(parent); }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferReference(fParent);
        ReadWriteChildren(stream);
    }

private:
    UID* StoredParent() override { return &fParent; }

    UID fParent;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Hierarchy, kHierarchyImpl)
