#include "layout/IDocument.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class Document : public CPMUnknown<IDocument> {
public:
    explicit Document(IPMUnknown* boss) : CPMUnknown<IDocument>(boss) {}

    PMString GetName() const override { return fName; }
    // The name is the file's, set by the document manager: not document data, so not journaled.
    void SetName(const PMString& name) override { fName = name; }
    bool16 IsModified() const override { return ::GetDataBase(this)->IsModified() ? kTrue : kFalse; }
    int32 GetSavedState() const override { return ::GetDataBase(this)->HasFile() ? 1 : 0; }

    UIDRef GetDocWorkSpace() const override { return UIDRef(::GetDataBase(this), fWorkspace); }
    void SetDocWorkSpace(UID workspace) override
    {
        PreDirty();
        fWorkspace = workspace;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReference(fWorkspace); }

private:
    PMString fName;
    UID fWorkspace;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Document, kDocumentImpl)
