// What a frame is for: the persistent flag and the command that sets it, one undoable step.

#include "layout/IFrameContentType.h"
#include "layout/IFrameType.h"

#include "base/IPMStream.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class FrameContentType : public CPMUnknown<IFrameContentType> {
public:
    explicit FrameContentType(IPMUnknown* boss) : CPMUnknown<IFrameContentType>(boss) {}

    bool16 IsGraphic() const override { return fGraphic; }
    void SetGraphic(bool16 graphic) override
    {
        graphic = graphic ? kTrue : kFalse;
        if (graphic == fGraphic) return;
        PreDirty();
        fGraphic = graphic;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(fGraphic); }

private:
    bool16 fGraphic = kFalse;
};

// Item list: frames. IBoolData: graphic (else unassigned). A line or a text frame cannot be
// assigned; a frame that holds a graphic stays a graphic frame.
class SetFrameContentTypeCmd : public Command {
public:
    explicit SetFrameContentTypeCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Content", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<IBoolData> graphic(this, IID_IBOOLDATA);
        const UIDList& items = GetItemListReference();
        if (!graphic || items.IsEmpty()) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IFrameType> type(items.GetRef(i), IID_IFRAMETYPE);
            InterfacePtr<IFrameContentType> content(items.GetRef(i), IID_IFRAMECONTENTTYPE);
            if (!type || !content || !type->IsGraphicFrame()) return Fail();
        }
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IFrameContentType> content(items.GetRef(i), IID_IFRAMECONTENTTYPE);
            content->SetGraphic(graphic->Get());
        }
    }
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(FrameContentType, kFrameContentTypeImpl)
REGISTER_HOST_IMPLEMENTATION(SetFrameContentTypeCmd, kSetFrameContentTypeCmdImpl)
