// The vertical justification of text frames and the command that sets it. The lines follow
// at once: the frame-list companion places them from the value each time it composes.

#include "text/ITextFrameVerticalJustification.h"

#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextFrameColumn.h"

#include "base/IPMStream.h"
#include "commands/Command.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TextFrameVerticalJustification : public CPMUnknown<ITextFrameVerticalJustification> {
public:
    explicit TextFrameVerticalJustification(IPMUnknown* boss) : CPMUnknown<ITextFrameVerticalJustification>(boss) {}

    Text::VerticalJustification GetVerticalJustification() const override { return fJustification; }

    void SetVerticalJustification(Text::VerticalJustification justification) override
    {
        if (justification == fJustification) return;
        PreDirty();
        fJustification = justification;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 value = fJustification;
        stream->XferInt32(value);
        // A value no version wrote reads as the top.
        if (stream->IsReading())
            fJustification = value >= Text::kVJTop && value <= Text::kVJJustify
                                 ? static_cast<Text::VerticalJustification>(value)
                                 : Text::kVJTop;
    }

private:
    Text::VerticalJustification fJustification = Text::kVJTop;
};

// The multi-column item of a frame, of itself or of one of its columns.
UIDRef TextContentOf(const UIDRef& item)
{
    InterfacePtr<IMultiColumnTextFrame> text(item, IID_IMULTICOLUMNTEXTFRAME);
    if (text) return item;
    InterfacePtr<ITextFrameColumn> column(item, IID_ITEXTFRAMECOLUMN);
    if (column) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        return hierarchy ? UIDRef(item.GetDataBase(), hierarchy->GetParentUID()) : UIDRef::gNull;
    }
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (frame && frame->IsTextFrame()) return UIDRef(item.GetDataBase(), frame->GetTextContentUID());
    return UIDRef::gNull;
}

// Every listed frame takes the value; one that is no text frame fails the whole command.
class SetFrameVertJustifyCmd : public Command {
public:
    explicit SetFrameVertJustifyCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Vertical Justification"); }

    void Do() override
    {
        InterfacePtr<IIntData> data(this, IID_IINTDATA);
        const UIDList& items = GetItemListReference();
        if (!data || items.IsEmpty() || data->Get() < Text::kVJTop || data->Get() > Text::kVJJustify) return Fail();
        const auto value = static_cast<Text::VerticalJustification>(data->Get());
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<ITextFrameVerticalJustification> target(TextContentOf(items.GetRef(i)),
                                                                 IID_ITEXTFRAMEVERTICALJUSTIFICATION);
            if (!target) return Fail();
            target->SetVerticalJustification(value);
        }
    }
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextFrameVerticalJustification, kTextFrameVerticalJustificationImpl)
REGISTER_HOST_IMPLEMENTATION(SetFrameVertJustifyCmd, kSetFrameVertJustifyCmdImpl)
