#include "TBUIFittedStaticTextView.h"

#include "TBUIID.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/IStaticTextAttributes.h"
#include "ui/ITextControlData.h"

REGISTER_IMPLEMENTATION(TBUIFittedStaticTextView, kTBUIFittedStaticTextViewImpl)

namespace {

constexpr double kMargin = 5;

const InterfaceFontInfo& LabelFont()
{
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    static const InterfaceFontInfo standard;
    return fonts ? fonts->GetFontInfo(kInterfaceFontStandard) : standard;
}

PMString Label(const IPMUnknown* view)
{
    InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA);
    return text ? text->GetString() : PMString();
}

}  // namespace

void TBUIFittedStaticTextView::DoPostCreate()
{
    DVControlView::DoPostCreate();
    const PMReal width = StringUtils::PMMeasureString(nullptr, Label(this), LabelFont(), kTrue).X();
    PMRect frame = GetFrame();
    InterfacePtr<IStaticTextAttributes> attributes(this, IID_ISTATICTEXTATTRIBUTES);
    const int32 alignment = attributes ? attributes->GetAlignment() : IStaticTextAttributes::kAlignLeft;
    if (alignment == IStaticTextAttributes::kAlignCenter) {
        frame.Left() = frame.Left() + (frame.Width() - width - 2 * kMargin) / 2;
        frame.Right() = frame.Left() + width + 2 * kMargin;
    } else if (alignment == IStaticTextAttributes::kAlignRight) {
        frame.Left() = frame.Right() - width - 2 * kMargin;
    } else {
        frame.Right() = frame.Left() + width + 2 * kMargin;
    }
    SetFrame(frame, kFalse);
}

void TBUIFittedStaticTextView::Draw(IViewPort* viewPort, const RectRegion* updateRegion)
{
    AGMGraphicsContext context(viewPort, this, updateRegion);
    const PMRect box = GetBBox();
    const InterfaceFontInfo& font = LabelFont();
    InterfacePtr<IInterfaceColors> colours(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    RealAGMColor text;
    if (colours) colours->GetRealAGMColor(55, text);
    const PMReal baseline = box.Top() + font.GetVerticalPosition(box.Height());
    StringUtils::PMDrawStringRGB(&context, PMPoint(box.Left() + kMargin, baseline), Label(this), font, text, kFalse,
                                 kFalse, 1);
}
