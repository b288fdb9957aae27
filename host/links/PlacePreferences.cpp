// The place preferences of PDF files and documents on the session's workspace, and the two
// commands that set them: each copies the values it carries onto the preferences of its item,
// or of the session's workspace when it has none, as one undoable step of the workspace.

#include "links/IDocumentPlacePrefs.h"
#include "links/IPDFPlacePrefs.h"

#include "base/IPMStream.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

// One class plays both parts: it holds the workspace's stored preferences and, on the command's
// boss, the values the command carries.
class PDFPlacePrefs : public CPMUnknown<IPDFPlacePrefs> {
public:
    explicit PDFPlacePrefs(IPMUnknown* boss) : CPMUnknown<IPDFPlacePrefs>(boss) {}

    // Goes through the setters, so each value that differs is announced by PreDirty and equal ones
    // cost nothing. A null source changes nothing.
    void CopyPrefs(const IPDFPlacePrefs* other) override
    {
        if (!other) return;
        SetPageNumber(other->GetPageNumber());
        SetCrop(other->GetCrop());
        SetTransparentBackground(other->GetTransparentBackground());
    }
    void SetPageNumber(int32 page) override { Change(fPage, page); }
    int32 GetPageNumber() const override { return fPage; }
    void SetCrop(int32 crop) override { Change(fCrop, crop); }
    int32 GetCrop() const override { return fCrop; }
    void SetTransparentBackground(bool16 transparent) override { Change(fTransparent, transparent); }
    bool16 GetTransparentBackground() const override { return fTransparent; }

    // The order of these calls is the stored layout: version, page, crop, transparency. Moving one
    // would make data already written read back into the wrong fields.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = kVersion;
        stream->XferInt16(version);
        stream->XferInt32(fPage);
        stream->XferInt32(fCrop);
        stream->XferBool(fTransparent);
    }

private:
    // An unchanged value returns early, without marking the object as changed. PreDirty announces
    // a change that is about to happen, so it must stay ahead of the assignment, while the member
    // still has its old value.
    template <class T>
    void Change(T& member, T value)
    {
        if (member == value) return;
        PreDirty();
        member = value;
    }

    static constexpr int16 kVersion = 1;
    // The page number starts at 1, while the page index of the document preferences below starts
    // at 0.
    int32 fPage = 1;
    int32 fCrop = kCropToCropBox;
    bool16 fTransparent = kTrue;
};

// The same pattern as the PDF preferences, with a single value.
class DocumentPlacePrefs : public CPMUnknown<IDocumentPlacePrefs> {
public:
    explicit DocumentPlacePrefs(IPMUnknown* boss) : CPMUnknown<IDocumentPlacePrefs>(boss) {}

    void CopyPrefs(const IDocumentPlacePrefs* other) override
    {
        if (other) SetPageIndex(other->GetPageIndex());
    }
    void SetPageIndex(int32 index) override
    {
        if (index == fPageIndex) return;
        PreDirty();
        fPageIndex = index;
    }
    int32 GetPageIndex() const override { return fPageIndex; }

    // The version goes first, then the index, and this order is the stored layout.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = kVersion;
        stream->XferInt16(version);
        stream->XferInt32(fPageIndex);
    }

private:
    static constexpr int16 kVersion = 1;
    int32 fPageIndex = 0;
};

// The preferences the command sets: those of its item, or the session workspace's.
template <class Prefs>
InterfacePtr<Prefs> QueryPlacePrefsTarget(const UIDList& items, PMIID iid)
{
    // Only the first item counts; further ones are ignored. If that item lacks the interface there
    // is no fallback to the workspace.
    if (!items.IsEmpty()) return InterfacePtr<Prefs>(items.GetRef(0), iid);
    ISession* session = GetExecutionContextSession();
    IDataBase* workspace = session ? session->GetWorkspaceDataBase() : nullptr;
    // Without a session or workspace this is built from a null database and kInvalidUID, and Do
    // tests the result before it uses it.
    return InterfacePtr<Prefs>(workspace, workspace ? workspace->GetRootUID() : kInvalidUID, iid);
}

// The whole work of both commands. The derived classes supply only the interface ID and the name,
// and Prefs must offer CopyPrefs.
template <class Prefs>
class SetPlacePrefsCmd : public Command {
public:
    SetPlacePrefsCmd(IPMUnknown* boss, PMIID iid, const char* name) : Command(boss), fIID(iid), fName(name)
    {
        // Without an item the step belongs to the session workspace's history.
        SetTarget(kSessionWorkspaceTarget);
    }

protected:
    PMString CreateName() override { return PMString(fName, PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        // The caller fills in the preferences on the command's own boss before processing it. All
        // of them are copied, so a value left alone resets the target to its default: a caller
        // that sets only the crop also sets the page to 1.
        InterfacePtr<Prefs> wanted(this, fIID);
        InterfacePtr<Prefs> target(QueryPlacePrefsTarget<Prefs>(GetItemListReference(), fIID));
        if (!wanted || !target) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        target->CopyPrefs(wanted.get());
    }

private:
    PMIID fIID;
    // The pointer is kept, not the text, so it must outlive the command; both derived classes pass
    // string literals.
    const char* fName;
};

// The ID must name the same interface as the template argument, because Do queries with the one
// and uses the result as the other.
class SetPDFPlacePrefsCmd : public SetPlacePrefsCmd<IPDFPlacePrefs> {
public:
    explicit SetPDFPlacePrefsCmd(IPMUnknown* boss)
        : SetPlacePrefsCmd(boss, IID_IPDFPLACEPREFS, "Set PDF Place Preferences")
    {
    }
};

class SetDocumentPlacePrefsCmd : public SetPlacePrefsCmd<IDocumentPlacePrefs> {
public:
    explicit SetDocumentPlacePrefsCmd(IPMUnknown* boss)
        : SetPlacePrefsCmd(boss, IID_IDOCUMENTPLACEPREFS, "Set Document Place Preferences")
    {
    }
};

}  // namespace

// The two preferences are registered as persistent and have a ReadWrite; the commands keep nothing
// in the database and use the plain registration.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PDFPlacePrefs, kPDFPlacePrefsImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(DocumentPlacePrefs, kDocumentPlacePrefsImpl)
REGISTER_HOST_IMPLEMENTATION(SetPDFPlacePrefsCmd, kSetPDFPlacePrefsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetDocumentPlacePrefsCmd, kSetDocumentPlacePrefsCmdImpl)
