// What a frame is for and where a page item links to: the persistent flags and the commands
// that set them, one undoable step each.

#include "layout/IFrameContentType.h"
#include "layout/IFrameType.h"
#include "layout/IPageItemHyperlink.h"

#include "base/IPMStream.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"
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

class PageItemHyperlink : public CPMUnknown<IPageItemHyperlink> {
public:
    explicit PageItemHyperlink(IPMUnknown* boss) : CPMUnknown<IPageItemHyperlink>(boss) {}

    const PMString& GetURL() const override { return fURL; }
    void SetURL(const PMString& url) override
    {
        if (url == fURL) return;
        PreDirty();
        fURL = url;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { fURL.ReadWrite(stream); }

private:
    PMString fURL;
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

// Item list: page items. IStringData: the URL; an empty one takes the hyperlink away.
class SetPageItemHyperlinkCmd : public Command {
public:
    explicit SetPageItemHyperlinkCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override
    {
        InterfacePtr<IStringData> url(this, IID_ISTRINGDATA);
        return PMString(url && !url->Get().IsEmpty() ? "Hyperlink" : "Remove Hyperlink",
                        PMString::kDontTranslateDuringCall);
    }

    void Do() override
    {
        InterfacePtr<IStringData> url(this, IID_ISTRINGDATA);
        const UIDList& items = GetItemListReference();
        if (!url || items.IsEmpty()) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IPageItemHyperlink> link(items.GetRef(i), IID_IPAGEITEMHYPERLINK);
            if (!link) return Fail();
        }
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IPageItemHyperlink> link(items.GetRef(i), IID_IPAGEITEMHYPERLINK);
            link->SetURL(url->Get());
        }
    }
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(FrameContentType, kFrameContentTypeImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PageItemHyperlink, kPageItemHyperlinkImpl)
REGISTER_HOST_IMPLEMENTATION(SetFrameContentTypeCmd, kSetFrameContentTypeCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetPageItemHyperlinkCmd, kSetPageItemHyperlinkCmdImpl)
