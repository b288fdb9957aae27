/*
 * Works out, measures and paints the small caption under a tagged graphic frame. Painting and the
 * repaint bounds both start from GetLabelText, which turns the item's tag and the frame label
 * setting into text, and both place that text with FrameTagLabelRect. Text that comes from field
 * commands is kept in one map shared by all these adornments, keyed by database and item, and
 * reused while the setting, project, record key and record stamp stay the same. ForgetLabels drops
 * one database's entries from that map.
 */
#include "TBUIFrameTagAdornment.h"

#include "ITBField.h"
#include "ITBRecord.h"

#include "ITBPageItemData.h"
#include "ITBProjectHighLevel.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBProjectRecordHelper.h"
#include "TBUIID.h"
#include "TBUISettings.h"
#include "database/IDataBase.h"
#include "drawing/GraphicsData.h"
#include "drawing/IGraphicsPort.h"
#include "layout/IGraphicFrameData.h"
#include "layout/ITransform.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IFontMgr.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

REGISTER_IMPLEMENTATION(TBUIFrameTagAdornment, kTBUIFrameTagAdornmentImpl)

namespace {

// A label worked out by the user's commands, with what it was worked out from: the label
// setting, the record named by the tag and a stamp of that record's contents. It is worked
// out again only when one of them changed, not for every command done on the document.
struct FrameTagKept {
    PMString fFrameLabel;
    PMString fProject;
    PMString fKey;
    size_t fStamp = 0;
    // Holds the error message instead when the commands failed, so a failure is kept like any
    // other result.
    PMString fText;
};
using FrameTagKey = std::pair<IDataBase*, UID>;

std::map<FrameTagKey, FrameTagKept>& FrameTagLabels()
{
    static std::map<FrameTagKey, FrameTagKept> labels;
    return labels;
}

// Ignores the case of the setting but not of `word`, which must be given in lower case:
// "FieldName" matches "fieldname".
bool FrameTagIs(const PMString& value, const char* word)
{
    PMString lowered = value;
    lowered.ToLower();
    return lowered.IsEqual(PMString(word, PMString::kDontTranslateDuringCall));
}

PMString FrameTagFontName()
{
    Utils<IFontMgr> fonts;
    return fonts ? fonts->GetDefaultFamily() : PMString();
}

// What the record holds, as one number: any change of a field's content changes it, and so
// does a synchronisation of its data source (commands over other records count too).
size_t FrameTagRecordStamp(ITBProject* project, ITBRecord* record)
{
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    size_t stamp = highLevel ? highLevel->GetMaximumTimeStamp() : 0;
    // The running stamp is shifted into each step, so the order of the fields counts as well as
    // their contents.
    const auto mix = [&stamp](const std::u16string& units) {
        stamp ^= std::hash<std::u16string>{}(units) + 0x9e3779b97f4a7c15ull + (stamp << 6) + (stamp >> 2);
    };
    for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
        ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
        // A null field is mixed in as an empty string, so it still takes its place in the
        // sequence.
        mix(field ? field->GetContent().Units() : std::u16string());
    }
    return stamp;
}

}  // namespace

void TBUIFrameTagAdornment::ForgetLabels(IDataBase* db)
{
    // Keys sort by database first, so one database's entries lie side by side and the walk can
    // stop at the first key of another. The loop has no increment because erase already returns
    // the next entry.
    auto& labels = FrameTagLabels();
    for (auto i = labels.lower_bound(FrameTagKey(db, UID())); i != labels.end() && i->first.first == db;)
        i = labels.erase(i);
}

// A type 2 tag gives its field name whatever the setting. Types 1 and 3 follow the setting: empty
// gives the record key, "none" no text, "fieldname" the field name, and anything else is run as
// field commands. Other types give no text.
void TBUIFrameTagAdornment::GetLabelText(IPMUnknown* shape, const PMString& frameLabel, PMString& text)
{
    // Cleared first, so that every early return below means no label.
    text.clear();
    InterfacePtr<ITBPageItemData> tag(shape, IID_ITBPAGEITEMDATA);
    if (!tag) return;
    const int32 type = tag->GetType();
    if (type == 2) {
        text = tag->GetFieldName();
        return;
    }
    if (type != 1 && type != 3) return;
    if (frameLabel.empty()) {
        text = tag->GetUniqueIdentifier();
        return;
    }
    if (FrameTagIs(frameLabel, "none")) return;
    if (FrameTagIs(frameLabel, "fieldname")) {
        text = tag->GetFieldName();
        return;
    }
    // The label the user's field commands give for the item's record; without the record,
    // its key.
    TBProjectRecordHelper helper;
    Utils<ITBUtils> utils;
    if (!helper.Initialise(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), 1) || !utils ||
        !helper.GetRecord()) {
        text = tag->GetUniqueIdentifier();
        return;
    }
    // Taken before the commands run, so the kept text is tied to the contents they started from.
    const size_t stamp = FrameTagRecordStamp(helper.GetProject(), helper.GetRecord());
    const FrameTagKey key(::GetDataBase(shape), ::GetUID(shape));
    auto& labels = FrameTagLabels();
    if (auto kept = labels.find(key); kept != labels.end() && kept->second.fFrameLabel == frameLabel &&
                                      kept->second.fProject == tag->GetProjectName() &&
                                      kept->second.fKey == tag->GetUniqueIdentifier() && kept->second.fStamp == stamp) {
        text = kept->second.fText;
        return;
    }
    PMString error;
    // The error is shown as the label, and keeping it below stops failing commands from being run
    // again at every redraw.
    if (utils->ExecuteCommands(helper.GetProject(), helper.GetRecord(), frameLabel, text, &error) != kTrue) text = error;
    labels[key] = FrameTagKept{frameLabel, tag->GetProjectName(), tag->GetUniqueIdentifier(), stamp, text};
}

bool16 TBUIFrameTagAdornment::WillPrint(IPMUnknown*)
{
    return TBUISettings::IsPrintFieldMarkers();
}

namespace {

// The label of `text` in `font` under the item's box; (0, 0, 0, 0) without a box.
PMRect FrameTagLabelRect(IPMUnknown* shape, const TBUIAdornmentLabel::Measure& measure)
{
    PMRect box;
    if (!TBUIAdornmentLabel::GetFrameBox(shape, box)) return PMRect(0, 0, 0, 0);
    // The extra 4 leaves 2 on either side of the text. With the box's left at 10 and bottom at
    // 200, and text 30 wide and 12 high, the label spans 10 to 44 across and 200 to 212 down.
    return PMRect(box.Left(), box.Bottom(), box.Left() + measure.fWidth + 4, box.Bottom() + measure.Height());
}

}  // namespace

PMRect TBUIFrameTagAdornment::GetLabelBounds(IPMUnknown* shape)
{
    PMString text;
    GetLabelText(shape, TBUISettings::GetImageFrameLabel(), text);
    InterfaceFontInfo font;
    if (text.empty() || !GetFont(FrameTagFontName(), font)) return PMRect(0, 0, 0, 0);
    return FrameTagLabelRect(shape, MeasureText(font, text));
}

PMRect TBUIFrameTagAdornment::GetPaintedAdornmentBounds(IPMUnknown* shape, int32, const PMRect& itemBounds,
                                                        const PMMatrix& innerToView)
{
    // The item's bounds arrive in view coordinates and the label is in inner ones, so they are
    // converted, enlarged and converted back. Only the bottom and right can need to grow, as the
    // label starts at the box's bottom-left corner.
    PMRect bounds = innerToView.Inverse().Transform(itemBounds);
    PMString text;
    GetLabelText(shape, TBUISettings::GetImageFrameLabel(), text);
    if (!text.empty()) {
        const PMRect label = GetLabelBounds(shape);
        bounds.Bottom(std::max(bounds.Bottom(), label.Bottom()));
        bounds.Right(std::max(bounds.Right(), label.Right()));
    }
    return innerToView.Transform(bounds);
}

void TBUIFrameTagAdornment::DrawAdornment(IPMUnknown* shape, int32, GraphicsData* graphics, int32 drawFlags)
{
    const bool print = (drawFlags & kDrawForPrint) != 0;
    if (print ? !TBUISettings::IsPrintFieldMarkers() : !(drawFlags & kDrawScreenExtras)) return;
    if (drawFlags & kDrawProxy) return;
    InterfacePtr<IGraphicFrameData> frame(shape, IID_IGRAPHICFRAMEDATA);
    // Frames with text content get no tag here.
    if (!frame || frame->GetTextContentUID().IsValid() || !graphics) return;
    PMString text;
    GetLabelText(shape, TBUISettings::GetImageFrameLabel(), text);
    if (text.empty() || !DocumentShowsMarkers(::GetDataBase(shape))) return;
    InterfacePtr<ITBPageItemData> tag(shape, IID_ITBPAGEITEMDATA);
    InterfacePtr<ITransform> transform(shape, IID_ITRANSFORM);
    IGraphicsPort* port = graphics->GetGraphicsPort();
    InterfaceFontInfo font;
    // Everything that can fail is tested before gsave, so no return leaves the port's state
    // unrestored.
    if (!tag || !transform || !port || !GetFont(FrameTagFontName(), font)) return;

    port->gsave();
    // Measured once for the whole draw: the label's text and size come from the same call.
    const Measure measure = MeasureText(font, text);
    const PMRect label = FrameTagLabelRect(shape, measure);
    // The label at its own size on a frame scaled up or down, held at its top-left corner.
    const PMMatrix inner = transform->GetInnerToParentMatrix();
    const PMReal sx = inner.GetXScale(), sy = inner.GetYScale();
    // A zero scale is skipped because it cannot be inverted. On a frame at 200%, sx is 2 and the
    // correction 0.5, which brings the label back to its own size.
    if (sx != 0 && sy != 0 && (sx != 1 || sy != 1)) {
        const PMPoint anchor = label.GetPoint(PMRect::kTopLeft);
        PMMatrix keep;
        keep.Translate(-anchor.X(), -anchor.Y());
        keep.Scale(1 / sx, 1 / sy);
        keep.Translate(anchor.X(), anchor.Y());
        port->concat(keep);
    }
    int32 mode = 3;
    ExchangeLabelMode(graphics, mode);
    port->selectfont(font.fName, font.fSize);
    const PMReal baseline = label.Top() + measure.fAscent;
    port->newpath();
    // Type 2 is tested first, so such a frame stays blue even when its error is 3.
    if (tag->GetType() == 2)
        SetColour(port, 0, 0, 1);
    else if (tag->GetType() == 3 || tag->GetError() == 3)
        SetColour(port, 1, 0, 1);
    else
        SetColour(port, 0, 1, 0);
    // Six bars form one path, filled once. For a label from 10 to 44, the left bracket's upright
    // covers 10 to 11 and its ticks 10 to 12; the right one's cover 43 to 44 and 42 to 44, leaving
    // 12 to 42 for the text.
    port->rectpath(label.Left(), label.Top(), 1, label.Height());
    port->rectpath(label.Left(), label.Top(), 2, 1);
    port->rectpath(label.Left(), label.Bottom() - 1, 2, 1);
    port->rectpath(label.Right() - 1, label.Top(), 1, label.Height());
    port->rectpath(label.Right() - 2, label.Top(), 2, 1);
    port->rectpath(label.Right() - 2, label.Bottom() - 1, 2, 1);
    port->fill();
    SetColour(port, 0, 0, 0);
    port->show(label.Left() + 2, baseline, text);
    ExchangeLabelMode(graphics, mode);
    port->grestore();
}
