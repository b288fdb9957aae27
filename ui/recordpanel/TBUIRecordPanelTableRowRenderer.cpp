/*
 * Paints the record panel's table row by row: the field's name left of the divider, its value or a
 * strip of image previews right of it. DrawRow turns the row, its rectangle and the palette into a
 * Paint, which the other drawing methods read: backgrounds first, then text or previews. A field's
 * definition may bring a drawing script, which is run over both cells before their contents are
 * drawn. The script context and the set of failures already logged last across rows until EndDraw,
 * or until AttachController if a paint never got there.
 */
#include "TBUIRecordPanelTableRowRenderer.h"

#include "ITBClassFactory.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBImageURLCaching.h"
#include "ITBLUAExecutionContext.h"
#include "ITBLUARuns.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUtils.h"
#include "TBUIID.h"
#include "TBUIImageCache.h"
#include "TBUIRecordPanelFieldRow.h"
#include "TBUIRecordPanelImageRow.h"
#include "TBUIRecordPanelLayout.h"
#include "TBUIRenderSupport.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <cmath>

REGISTER_IMPLEMENTATION(TBUIRecordPanelTableRowRenderer, kTBUIRecordPanelRowRendererImpl)

namespace {

using TBUIRecordPanelLayout::kRowHeight;

// Palette entries of the panel.
constexpr int32 kRecordPanelValueGround = 0;
constexpr int32 kRecordPanelLineColour = 2;
constexpr int32 kRecordPanelNameGround = 10;
constexpr int32 kRecordPanelSelectedGround = 13;
constexpr int32 kRecordPanelMatchColour = 15;
// Scripts may use the field, record, table and cell objects.
constexpr int32 kRecordPanelScriptAvailability = 0x02 | 0x04 | 0x40 | 0x80;
// The port's mode while a script paints: the host's smooth drawing.
constexpr int32 kRecordPanelScriptDrawingMode = 2;
constexpr RsrcID kRecordPanelCustomFieldIcon{20154};
// Texts are cut to this many characters before they are measured, so long contents cost
// no more than short ones.
constexpr int32 kRecordPanelShownCharacters = 255;

void RecordPanelSetColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

PMReal RecordPanelMeasure(IGraphicsContext* context, const PMString& text, const InterfaceFontInfo& font)
{
    return StringUtils::PMMeasureString(context, text, font).X();
}

TBLUARunValues::Variable RecordPanelPointerVariable(const char* name, void* pointer)
{
    TBLUARunValues::Variable variable;
    variable.fName = PMString(name);
    variable.fType = TBLUARunValues::kVariablePointer;
    variable.fPointer = pointer;
    return variable;
}

void RecordPanelReplaceAll(PMString& text, char16_t from)
{
    std::replace(text.Units().begin(), text.Units().end(), from, u' ');
}

void RecordPanelStrokeLine(IGraphicsPort* port, const RealAGMColor& colour, int32 x1, int32 y1, int32 x2, int32 y2)
{
    port->setopacity(1.0);
    RecordPanelSetColour(port, colour);
    port->setlinewidth(1.0);
    port->newpath();
    port->moveto(x1, y1);
    port->lineto(x2, y2);
    port->stroke();
}

// Puts the port's state back however the row's drawing ends.
class RecordPanelStateScope {
public:
    explicit RecordPanelStateScope(IGraphicsPort* port) : fPort(port) { fPort->gsave(); }
    ~RecordPanelStateScope() { fPort->grestore(); }
    // A copy would call grestore a second time for one gsave and take away a state that belongs to
    // the caller.
    RecordPanelStateScope(const RecordPanelStateScope&) = delete;
    RecordPanelStateScope& operator=(const RecordPanelStateScope&) = delete;

private:
    IGraphicsPort* fPort;
};

}  // namespace

// Everything one row is drawn from.
struct TBUIRecordPanelTableRowRenderer::Paint {
    TBUIRecordPanelGenericRow* fRow = nullptr;
    IGraphicsPort* fPort = nullptr;
    IGraphicsContext* fContext = nullptr;
    // fColours and fFonts are borrowed from pointers local to DrawRow, so a Paint must not outlive
    // that call.
    ITBUIInterfaceColors* fColours = nullptr;
    ITBUIInterfaceFonts* fFonts = nullptr;
    ITBField* fField = nullptr;
    // Comes from the row, not from the field, so it can be set while fField is null.
    ITBFieldDefinition* fDefinition = nullptr;
    TBUIRecordPanelLayout::ImageStrip fStrip;
    RealAGMColor fNameGround;
    RealAGMColor fValueGround;
    int32 fX = 0;
    int32 fY = 0;
    int32 fWidth = 0;
    int32 fHeight = 0;
    int32 fTextColour = 0;
};

TBUIRecordPanelTableRowRenderer::~TBUIRecordPanelTableRowRenderer()
{
    DeleteLuaContext();
}

void TBUIRecordPanelTableRowRenderer::DeleteLuaContext()
{
    delete fLuaContext;
    fLuaContext = nullptr;
}

void TBUIRecordPanelTableRowRenderer::AttachController(ITBUITableController*)
{
    // A paint that ended early left its context: it goes now rather than leak.
    DeleteLuaContext();
    fLoggedFailures.clear();
}

void TBUIRecordPanelTableRowRenderer::EndDraw()
{
    DeleteLuaContext();
    fLoggedFailures.clear();
}

void TBUIRecordPanelTableRowRenderer::DrawRow(TBTableRow* row, ITBTableController*, int32, int32, int32,
                                              PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                              const RectRegion*)
{
    // Component rows are drawn by their cell components.
    if (!row || !rowRect || !port || row->GetRowType() == TBTableRow::kUncountedRow) return;
    InterfacePtr<ITBUIInterfaceColors> colours(TBUIRenderSupport::QueryPalette(this));
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!colours || !fonts) return;

    Paint paint;
    paint.fStrip = TBUIRecordPanelLayout::GetImageStrip();
    // Taken before the early returns below, so that they restore the port as well.
    const RecordPanelStateScope state(port);
    // Cast before the type is tested; fRow is not read until rows that are neither field nor image
    // rows have returned.
    paint.fRow = static_cast<TBUIRecordPanelGenericRow*>(row);
    paint.fPort = port;
    paint.fContext = context;
    paint.fColours = colours.get();
    paint.fFonts = fonts.get();
    paint.fX = static_cast<int32>(ToDouble(rowRect->Left()));
    paint.fY = static_cast<int32>(ToDouble(rowRect->Top()));
    paint.fWidth = static_cast<int32>(ToDouble(rowRect->Width()));
    paint.fHeight = static_cast<int32>(ToDouble(rowRect->Height()));
    paint.fTextColour = colours->GetTextColorID();

    const bool imageRow = row->GetRowType() == TBTableRow::kImageSliceRow;
    auto* imageLine = imageRow ? static_cast<TBUIRecordPanelImageRow*>(row) : nullptr;
    if (imageLine) {
        // The strip's top line paints the whole strip; its other lines paint nothing.
        if (imageLine->GetLineIndex() % paint.fStrip.fLinesPerStrip != 0) return;
        paint.fHeight = paint.fStrip.fLinesPerStrip * kRowHeight;
    } else if (row->GetRowType() != TBTableRow::kFieldRow) {
        return;
    }
    const bool selected = row->IsSelected() != 0;
    paint.fNameGround = colours->GetColor(selected ? kRecordPanelSelectedGround : kRecordPanelNameGround);
    paint.fValueGround = colours->GetColor(selected ? kRecordPanelSelectedGround : kRecordPanelValueGround);
    paint.fField = paint.fRow->GetField();
    // A definition-only row shows its name; only a field's row runs the definition's script.
    paint.fDefinition = paint.fRow->GetFieldDefinition();

    DrawBackgrounds(paint);
    if (imageLine) {
        if (paint.fField) DrawImageStrip(paint, imageLine);
        return;
    }
    DrawFieldRow(paint, static_cast<const TBUIRecordPanelFieldRow*>(row));
}

// Fills both cells, runs the field's script over each, and draws the divider last so that neither
// covers it.
void TBUIRecordPanelTableRowRenderer::DrawBackgrounds(const Paint& paint)
{
    IGraphicsPort* port = paint.fPort;
    const int32 nameWidth = gRecordPanelNameWidth;
    port->setopacity(1.0);
    RecordPanelSetColour(port, paint.fNameGround);
    // Starts one below the top, where the row above has drawn its bottom line. A row at y 40 and
    // 18 high draws that line at 58; the next row starts at 58 and fills from 59.
    port->fillrect(paint.fX, paint.fY + 1, nameWidth, paint.fHeight);

    const PMString commands = paint.fField && paint.fDefinition ? paint.fDefinition->GetDrawCommands() : PMString();
    const PMString fieldName = paint.fDefinition ? paint.fDefinition->GetName() : PMString();
    if (!commands.IsEmpty()) {
        // The context is made at the first row that has a script and is shared by later rows of
        // the paint. Without a factory it stays null and the script is run with no context.
        if (!fLuaContext && paint.fRow->GetProject()) {
            Utils<ITBClassFactory> factory;
            if (factory) fLuaContext = factory->NewLUAExecutionContext(paint.fRow->GetProject(), 1);
        }
        RunDrawCommands(commands, fieldName, port, paint.fContext, paint.fX, paint.fY + 1, nameWidth, paint.fHeight);
    }

    const ITBFieldDefinition* own = paint.fField ? paint.fField->GetFieldDefinition() : nullptr;
    // DrawFieldRow writes no value for a tabular definition, so the empty cell takes the colour of
    // the name cell.
    const bool tabular = own && own->GetType() == ITBFieldDefinition::kTabular;
    RecordPanelSetColour(port, tabular ? paint.fNameGround : paint.fValueGround);
    port->fillrect(paint.fX + nameWidth, paint.fY + 1, paint.fWidth - 1, paint.fHeight);
    if (!commands.IsEmpty())
        RunDrawCommands(commands, fieldName, port, paint.fContext, paint.fX + nameWidth, paint.fY + 1, paint.fWidth - 1,
                        paint.fHeight);

    RecordPanelStrokeLine(port, paint.fColours->GetColor(kRecordPanelLineColour), paint.fX + nameWidth, paint.fY,
                          paint.fX + nameWidth, paint.fY + paint.fHeight);
}

void TBUIRecordPanelTableRowRenderer::DrawFieldRow(const Paint& paint, const TBUIRecordPanelFieldRow* row)
{
    const int32 nameWidth = gRecordPanelNameWidth;
    const int32 textX = paint.fX + 4;
    const int32 baseline = (paint.fY + paint.fHeight - 3) - 1;
    const ITBFieldDefinition* definition = paint.fDefinition;
    const bool custom = definition && definition->IsCustomField();
    const bool key = definition && definition->IsKeyField();
    bool drawValue = true;

    if (definition) {
        PMString name(definition->GetName());
        // A field name is data, so it must not be looked up as a key for a translated interface
        // text.
        name.SetTranslatable(kFalse);
        const InterfaceFontInfo& font = paint.fFonts->GetHeaderFont();
        // Shortened before it is measured, since the right alignment needs the width that is
        // really drawn.
        StringUtils::PMEllipsizeString(paint.fContext, custom ? nameWidth - 24 : nameWidth - 8, name, font, nullptr,
                                       kFalse);
        PMReal measured = RecordPanelMeasure(paint.fContext, name, font);
        // Room for the icon at the column's end.
        if (custom) measured += 16;
        // The name is set flush right, 4 short of the divider. With a name column of 120, fX 0 and
        // a text 50 wide, nameX is 120 - 8 + 4 - 50 = 66 and the text ends at 116. A custom field
        // counts as 66 wide, so its text runs from 50 to 100 and leaves 100 to 116 for the icon.
        const PMReal nameX = nameWidth - 8 + textX - measured;
        // A hit length of -2 marks the name rather than the value; DrawValue shows the text
        // without a highlight for any negative length.
        if (row->GetHitLength() == -2) {
            RecordPanelSetColour(paint.fPort, paint.fColours->GetColor(kRecordPanelMatchColour));
            paint.fPort->fillrect(nameX, paint.fY + 1, measured, paint.fHeight);
        }
        StringUtils::PMDrawString(paint.fContext, PMPoint(nameX, baseline), name, font, paint.fTextColour);
        drawValue = definition->GetType() != ITBFieldDefinition::kTabular;
    }
    if (paint.fField && drawValue) DrawValue(paint, row, textX, baseline);

    if (custom) {
        // The cells start at the panel's left edge, so the icon is placed without the cell's x.
        const PMRect box(nameWidth - 20, paint.fY + 1, nameWidth - 4, paint.fY + 16);
        PNGIcon icon;
        icon.LoadIcon(kTBUIPluginID, kRecordPanelCustomFieldIcon, kTrue, kFalse);
        if (paint.fContext) icon.Draw(paint.fContext->GetViewPort(), ToSys(box), kFalse);
    }

    const bool pictureField = definition && definition->GetDisplayType() == ITBFieldDefinition::kDisplayImage;
    // A picture field leaves its bottom line to the image strip that follows, so name and pictures
    // read as one block. The last field and a key field draw the line all the same.
    if (pictureField && !row->IsLastField() && !key) return;
    RecordPanelStrokeLine(paint.fPort, paint.fColours->GetColor(kRecordPanelLineColour), paint.fX,
                          paint.fY + paint.fHeight, paint.fX + paint.fWidth, paint.fY + paint.fHeight);
}

void TBUIRecordPanelTableRowRenderer::DrawValue(const Paint& paint, const TBUIRecordPanelFieldRow* row, int32 textX,
                                                int32 baseline)
{
    IGraphicsContext* context = paint.fContext;
    const InterfaceFontInfo& font = paint.fFonts->GetFont();
    const int32 valueX = gRecordPanelNameWidth + textX;
    const PMPoint at(valueX, baseline);
    // With a row 400 wide, a name column of 120 and fX 0, valueX is 124 and 400 - 124 - 8 = 268 is
    // left for the text.
    const PMReal available = paint.fWidth - valueX - 8;
    const PMString& content = paint.fField->GetFormattedContent();

    if (content.StartsWith(PMString("<?xml"), true)) {
        PMString shown("<xml/>", PMString::kDontTranslateDuringCall);
        shown.SetTranslatable(kFalse);
        StringUtils::PMDrawString(context, at, shown, font, paint.fTextColour);
        return;
    }
    PMString shown(content);
    const ITBFieldDefinition* own = paint.fField->GetFieldDefinition();
    // For a picture the storage hint, when there is one, takes the place of the content. `shown`
    // is a copy, so the field itself is unchanged.
    if (own && own->GetDisplayType() == ITBFieldDefinition::kDisplayImage) {
        Utils<ITBImageURLCaching> caching;
        PMString hint;
        if (caching &&
            caching->URLContainsLocalStorageLocationHint(paint.fField->GetSelectedImage(), nullptr, nullptr, nullptr,
                                                         &hint) &&
            !hint.IsEmpty())
            shown = hint;
    }
    shown.SetTranslatable(kFalse);

    const int32 start = row->GetHitStart();
    const int32 length = row->GetHitLength();
    if (!paint.fDefinition || start < 0 || length < 0) {
        if (shown.CharCount() > kRecordPanelShownCharacters) shown = shown.Substring(0, kRecordPanelShownCharacters);
        StringUtils::PMEllipsizeString(context, available, shown, font, nullptr, kFalse);
        StringUtils::PMDrawString(context, at, shown, font, paint.fTextColour);
        return;
    }

    // The match sits in the middle of the column: as much of the text before it as fits in
    // the half left of it is shown.
    PMReal matchWidth = 0;
    PMReal matchPosition = 0;
    // A hit can reach past the end of `shown`, for instance when a shorter hint has replaced the
    // content. Both values then stay 0 and the highlight has no width. Otherwise, with 268
    // available and a match 28 wide, the match begins at (268 - 28) / 2 = 120.
    if (start + length <= shown.CharCount()) {
        matchWidth = RecordPanelMeasure(context, shown.Substring(start, length), font);
        matchPosition = (available - matchWidth) / 2;
    }
    // No more than 255 characters before the match are looked at: a match at 300 starts the prefix
    // at 45, one at 255 or less at 0.
    const int32 prefixStart = start < kRecordPanelShownCharacters + 1 ? 0 : start - kRecordPanelShownCharacters;
    int32 skip = prefixStart;
    PMString prefix = start <= shown.CharCount() ? shown.Substring(prefixStart, start - prefixStart) : PMString();
    // Drops characters from the front until the rest fits left of the match, counting them in
    // `skip`. If 30 characters before the match take 6 each, 180 is too wide for 120; ten go, and
    // the text is drawn from character 10 on. A match wider than the column makes matchPosition
    // negative: the whole prefix goes and the text begins with the match.
    while (!prefix.IsEmpty()) {
        if (RecordPanelMeasure(context, prefix, font) <= matchPosition) break;
        prefix.Remove(0, 1);
        ++skip;
    }
    PMString text = skip < shown.CharCount() ? shown.Substring(skip, kRecordPanelShownCharacters) : PMString();
    RecordPanelReplaceAll(text, u'\n');
    RecordPanelReplaceAll(text, u'\r');
    RecordPanelReplaceAll(text, u'\t');
    StringUtils::PMEllipsizeString(context, available, text, font, nullptr, kFalse);
    text.SetTranslatable(kFalse);
    const PMReal prefixWidth = prefix.IsEmpty() ? PMReal(0) : RecordPanelMeasure(context, prefix, font);

    // Painted before the text, which has to lie on top.
    RecordPanelSetColour(paint.fPort, paint.fColours->GetColor(kRecordPanelMatchColour));
    if (paint.fColours->IsDarkInterface())
        paint.fPort->fillrect(valueX + prefixWidth, paint.fY + 2, matchWidth, paint.fHeight - 4);
    else
        paint.fPort->fillrect(valueX + prefixWidth, paint.fY + 1, matchWidth, paint.fHeight);
    StringUtils::PMDrawString(context, at, text, font, paint.fTextColour);
}

void TBUIRecordPanelTableRowRenderer::DrawImageStrip(const Paint& paint, TBUIRecordPanelImageRow* row)
{
    // The first image row keeps the previews for all strips of the field; a row without one acts
    // as its own owner.
    TBUIRecordPanelImageRow* owner = row->GetFirstImageRow() ? row->GetFirstImageRow() : row;
    const TBUIRecordPanelLayout::ImageStrip& strip = paint.fStrip;
    // The previews are built once, at the strip's first paint, and live with the row.
    K2Vector<TBUIImageCache*>& previews = owner->GetImageCaches();
    if (owner->CachesNeeded()) {
        // Cleared before the previews are built, so the build is not repeated at the next paint,
        // whatever came of it.
        owner->SetCachesNeeded(0);
        ITBProject* project = paint.fRow->GetProject();
        const int32 images = owner->UsesImageURLs() ? static_cast<int32>(owner->GetImageURLs().size())
                                                    : static_cast<int32>(owner->GetImageFiles().size());
        for (int32 i = 0; i < images; ++i) {
            auto* preview = new TBUIImageCache(1);
            preview->AddRef();
            previews.push_back(preview);
            if (owner->UsesImageURLs())
                preview->CacheURI(project, owner->GetImageURLs()[static_cast<size_t>(i)], strip.fImageBox);
            else
                preview->Cache(owner->GetImageFiles()[static_cast<size_t>(i)], strip.fImageBox);
        }
    }

    PMRect box(paint.fX, paint.fY, paint.fX + paint.fWidth, paint.fY + paint.fHeight);
    box.Left() += gRecordPanelNameWidth + 5;
    box.Top() += 5;
    box.Right() = box.Left() + strip.fImageBox;
    box.Bottom() = box.Top() + strip.fImageBox;
    const int32 perStrip = row->GetImagesPerLine();
    const int32 first = (row->GetLineIndex() / strip.fLinesPerStrip) * perStrip;
    const int32 count = static_cast<int32>(previews.size());
    for (int32 i = first; i < first + perStrip && i < count; ++i) {
        previews[static_cast<size_t>(i)]->Draw(paint.fPort, box, i == owner->GetSelectedImage() ? 1 : 0, 1);
        // The step must stay the one HandleClick in TBUIRecordPanelTableEventHander uses to find
        // the preview under the mouse; if they differ, a press picks the wrong image.
        box.Left() += strip.fPreviewSize;
        box.Right() += strip.fPreviewSize;
    }
    RecordPanelStrokeLine(paint.fPort, paint.fColours->GetColor(kRecordPanelLineColour), paint.fX,
                          paint.fY + paint.fHeight, paint.fX + paint.fWidth, paint.fY + paint.fHeight);
}

// Runs the script over one cell. DrawBackgrounds calls it once for the name cell and once for the
// value cell; x and width are the values that differ between the two runs.
void TBUIRecordPanelTableRowRenderer::RunDrawCommands(const PMString& commands, const PMString& fieldName,
                                                      IGraphicsPort* port, IGraphicsContext* context, int32 x, int32 y,
                                                      int32 width, int32 height)
{
    // Also undoes the clip set below; without it the rest of the row would be cut to this cell.
    const RecordPanelStateScope state(port);
    InterfacePtr<IDrawingMode> mode(port, IID_IDRAWINGMODE);
    // The same variable goes into the exchange after the run, so nothing may change it in between.
    int32 drawingMode = kRecordPanelScriptDrawingMode;
    if (mode) mode->ExchangeDrawingMode(drawingMode);

    // The port and context are handed as pointers that live only for this run: the drawing
    // functions find them among the run's globals and refuse to draw without them.
    ITBUtils::Variables variables;
    variables.push_back({PMString("x"), PMReal(x)});
    variables.push_back({PMString("y"), PMReal(y)});
    variables.push_back({PMString("width"), PMReal(width)});
    variables.push_back({PMString("height"), PMReal(height)});
    variables.push_back(RecordPanelPointerVariable("port", port));
    variables.push_back(RecordPanelPointerVariable("context", context));
    // Drops any path left on the port, so the clip is made from the cell's rectangle alone.
    port->newpath();
    port->rectpath(x, y, width, height);
    port->clip();

    // The commands come with the data source's field settings and run at every paint: confined.
    Utils<ITBLUARuns> lua;
    PMString failure;
    const bool ran = lua && lua->RunCommand(commands, variables, nullptr, nullptr, nullptr, fLuaContext, &failure,
                                            static_cast<ITBLUARuns::Availability>(kRecordPanelScriptAvailability),
                                            ITBLUARuns::kWithoutSystemAccess);
    // Done before the returns below, so the mode is exchanged again after a failed run too.
    if (mode) mode->ExchangeDrawingMode(drawingMode);
    if (ran) return;
    // The row is drawn all the same; the failure is told once per paint and field.
    if (!fLoggedFailures.insert(fieldName.Units()).second) return;
    // The two runs of one row share the field name, so a script that fails in both cells is logged
    // once.
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    if (!lua) failure = PMString("ITBLUARuns is not available");
    log->SuperLog(ITBDebugUtils::kLogError, "The drawing script of the record panel's field \"%s\" failed: %s\n",
                  fieldName.GetUTF8String().c_str(), failure.GetUTF8String().c_str());
}
