/*
 * Helpers that label adornments use to pick their font, measure text, find the item's box and
 * decide whether to draw. The interface font's name goes through GetFont, and the resulting font
 * goes to MeasureText. Failed lookups come back as false or an empty name, so a label can simply
 * be skipped.
 */
#include "TBUIAdornmentLabel.h"

#include "ITBDisplayTagsData.h"
#include "ITBUIInterfaceFonts.h"
#include "TBID.h"
#include "TBUIID.h"
#include "database/IDataBase.h"
#include "drawing/GraphicsData.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/IGeometry.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

bool TBUIAdornmentLabel::GetFont(const PMString& name, InterfaceFontInfo& font)
{
    // InterfaceFontName returns an empty name when the session has no font interface; `font` is
    // then left untouched.
    if (name.empty()) return false;
    font.fName = name;
    font.fSize = 10;
    font.fStyle = InterfaceFontInfo::kPlain;
    return true;
}

TBUIAdornmentLabel::Measure TBUIAdornmentLabel::MeasureText(const InterfaceFontInfo& font, const PMString& text)
{
    const PMPoint size = StringUtils::PMMeasureString(nullptr, text, font);
    // The line's baseline lies where one line of it would stand in a box its own height.
    const PMReal ascent = font.GetVerticalPosition(size.Y());
    return Measure{size.X(), ascent, size.Y() - ascent};
}

PMString TBUIAdornmentLabel::InterfaceFontName()
{
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    return fonts ? fonts->GetFontName() : PMString();
}

bool TBUIAdornmentLabel::GetFrameBox(IPMUnknown* shape, PMRect& box)
{
    InterfacePtr<IGeometry> geometry(shape, IID_IGEOMETRY);
    if (!geometry) return false;
    box = geometry->GetPathBoundingBox();
    return true;
}

bool TBUIAdornmentLabel::DocumentShowsMarkers(IDataBase* db)
{
    // A null database gets an invalid UID, so the lookup yields no document and the answer is
    // false.
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    if (!document) return false;
    InterfacePtr<ITBDisplayTagsData> display(document->GetDocWorkSpace(), IID_ITBDISPLAYTAGSDATA);
    return display && display->Get() != ITBDisplayTagsData::kMarkersHidden;
}

void TBUIAdornmentLabel::ExchangeLabelMode(GraphicsData* graphics, int32& mode)
{
    // The old mode comes back in `mode`, so pass the same variable again to restore it.
    if (graphics && graphics->GetDrawingMode()) graphics->GetDrawingMode()->ExchangeDrawingMode(mode);
}

void TBUIAdornmentLabel::SetColour(IGraphicsPort* port, double r, double g, double b)
{
    port->setrgbcolor(PMReal(r), PMReal(g), PMReal(b));
}
