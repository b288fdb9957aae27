#include "TBUIInterfaceFonts.h"

#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUIInterfaceFonts, kTBUIInterfaceFontsImpl)

TBUIInterfaceFonts::TBUIInterfaceFonts(IPMUnknown* boss) : CPMUnknown<ITBUIInterfaceFonts>(boss) {}

const InterfaceFontInfo& TBUIInterfaceFonts::Lookup(int32 fontID)
{
    InterfacePtr<IInterfaceFonts> host(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    if (host) return host->GetFontInfo(fontID);
    // Outside a session: the standard font as the host describes it.
    static const InterfaceFontInfo standard{kInterfaceFontStandard, PMString("Interface"), 11, InterfaceFontInfo::kPlain};
    return standard;
}

void TBUIInterfaceFonts::DrawString(IGraphicsContext* context, const PMPoint& where, const PMString& text,
                                    const InterfaceFontInfo& font, int32 textColorID, int32 width) const
{
    if (width == -1) {
        StringUtils::PMDrawString(context, where, text, font, textColorID, kFalse, kFalse);
        return;
    }
    PMString shortened(text);
    StringUtils::PMEllipsizeString(context, PMReal(width), shortened, font, nullptr, kTrue);
    StringUtils::PMDrawString(context, where, shortened, font, textColorID, kFalse, kFalse);
}

PMReal TBUIInterfaceFonts::MeasureString(IGraphicsContext* context, const PMString& text,
                                         const InterfaceFontInfo& font) const
{
    return StringUtils::PMMeasureString(context, text, font, kFalse).X();
}
