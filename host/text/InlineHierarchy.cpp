// The hierarchy of an inline: the text-owned anchor of an anchored item. Its children (the
// anchored item) are its own; its parent is the column that shows its anchor character,
// worked out from the story each time, so the item moves from column to column and frame
// to frame with its character. The column does not list the inline among its children:
// walks reach anchored items through the story's owned items, never twice.

#include "layout/CHierarchy.h"
#include "layout/IFrameListCompanion.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class InlineHierarchy : public CHierarchy {
public:
    explicit InlineHierarchy(IPMUnknown* boss) : CHierarchy(boss) {}

    UID GetParentUID() const override
    {
        InterfacePtr<IOwnedItem> owned(this, IID_IOWNEDITEM);
        InterfacePtr<ITextModel> story(owned ? owned->QueryTextModel() : nullptr);
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        const int32 at = owned ? owned->GetTextIndex() : -1;
        return companion && at >= 0 ? companion->GetColumnUID(at) : kInvalidUID;
    }
    // The parent follows the anchor character.
    void SetParentUID(UID) override {}

    void ReadWrite(IPMStream* stream, ImplementationID) { ReadWriteChildren(stream); }
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(InlineHierarchy, kInlineHierarchyImpl)
