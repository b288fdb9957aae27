#include "TBUITableSprites.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

void DrawMark(IGraphicsContext* context, const PMRect& area, const char* name)
{
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    if (!fonts || !palette) return;
    PMString mark(name, PMString::kDontTranslateDuringCall);
    mark.Append(" is not available yet");
    mark.SetTranslatable(kFalse);
    StringUtils::PMDrawString(context, PMPoint(area.Left() + 4, area.Top() + 14), mark, fonts->GetFont(),
                              palette->GetTextColorID());
}

}  // namespace

void TBUIUnavailableSprite::Draw(IGraphicsPort*, IGraphicsContext* context)
{
    DrawMark(context, fArea, fName);
}

void TBUITestSprite::Draw(IGraphicsPort*, IGraphicsContext* context)
{
    if (fPlaced) DrawMark(context, fArea, "TBUITestSprite");
}

bool16 TBUITestSprite::HitTest(int32 x, int32 y) const
{
    return fPlaced && fArea.Left() <= x && x < fArea.Right() && fArea.Top() <= y && y < fArea.Bottom();
}
