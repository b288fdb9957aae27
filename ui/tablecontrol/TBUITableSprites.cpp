/*
 * Writes the stored name and a fixed ending as one line near the top left of the sprite's area,
 * and reports that same area as the region to update.
 */
#include "TBUITableSprites.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

// Every call allocates a new region and the sprite keeps no pointer to it, so releasing it is up
// to the caller.
RectRegion* TBUIUnavailableSprite::QueryUpdateRegion() const
{
    return new RectRegion(fArea);
}

void TBUIUnavailableSprite::Draw(IGraphicsPort*, IGraphicsContext* context)
{
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    if (!fonts || !palette) return;
    PMString mark(fName, PMString::kDontTranslateDuringCall);
    mark.Append(" is not available yet");
    mark.SetTranslatable(kFalse);
    StringUtils::PMDrawString(context, PMPoint(fArea.Left() + 4, fArea.Top() + 14), mark, fonts->GetFont(),
                              palette->GetTextColorID());
}
