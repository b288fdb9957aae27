/*
 * Moves a field's picture options between the dialog data and the tab's widgets. Lists that show
 * values in another order than the stored numbers go through small tables, read in both directions
 * by the functions of TBUIPictureLayout, which also holds rules for showing and enabling widgets.
 * Field names are chosen from sorted lists, some of them guarded by a check box whose id is one
 * below the list's. InitializePanelFields fills the widgets, ValidatePanelFields checks the
 * percentage, and ApplyPanelFields edits a copy of the options and stores it whole.
 */
#include "TBUIPicturePanel.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "TBPictureOptions.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "user/CAlert.h"

#include <algorithm>
#include <vector>

REGISTER_IMPLEMENTATION(TBUIPicturePanelCreator, kTBUIPicturePanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIPicturePanelDataExchange, kTBUIPicturePanelDataExchangeImpl)

namespace {

constexpr WidgetID kPictureLocation{0xe5428};
constexpr WidgetID kPicturePath{0x146c2e};
constexpr WidgetID kPictureChooseFolder{0x8cc4c};
constexpr WidgetID kPictureRevealFolder{0x8cc7f};
constexpr WidgetID kPictureURLCompanion{0xe5429};
constexpr WidgetID kPictureHTTPSettings{0x146cc2};
constexpr WidgetID kPictureSingleFolder{0xe5464};
constexpr WidgetID kPictureExtensions{0x8cc98};
constexpr WidgetID kPictureExtensionsCompanion{0xe542a};
constexpr WidgetID kPictureSubstitute{0x8cc99};
constexpr WidgetID kPictureRevealSubstitute{0x8cc80};
constexpr WidgetID kPictureScaling{0x8cc90};
constexpr WidgetID kPicturePercent{0x8ccaf};
constexpr WidgetID kPicturePercentCompanion{0xe542b};
constexpr WidgetID kPictureScaleH{0xe5447};
constexpr WidgetID kPictureScaleV{0x146cfa};
constexpr WidgetID kPictureScaleHCompanion{0x146cfe};
constexpr WidgetID kPictureScaleVCompanion{0x146cfd};
constexpr WidgetID kPictureAlignment{0x8cc91};
constexpr WidgetID kPictureClipping{0xe54a0};
constexpr WidgetID kPictureXOffset{0xe5441};
constexpr WidgetID kPictureYOffset{0xe5443};
constexpr WidgetID kPictureInline{0xe5446};
constexpr WidgetID kPictureInlineYOffsetBox{0xe5444};
constexpr WidgetID kPictureInlineYOffset{0xe5445};
constexpr WidgetID kPictureObjectStyle{0xa42c4};
constexpr WidgetID kPictureObjectStyleCompanion{0xa42c3};
constexpr WidgetID kPictureRotation{0x146cfc};
constexpr WidgetID kPictureContentColor{0xe54ab};
constexpr WidgetID kPicturePreserve{0x146c6a};
constexpr WidgetID kPictureXOffsetBox{0xe5440};
constexpr WidgetID kPictureYOffsetBox{0xe5442};

// The entry of each stored value, by entry.
constexpr int32 kPictureScaleByEntry[] = {0, 1, 2, 4, 3, 5, 6, 7};
// Entry 5 holds value 0, so AlignEntry(0) is 5; that entry is chosen for a stored value the table
// lacks.
constexpr int32 kPictureAlignByEntry[] = {9, 1, 5, 2, 7, 0, 8, 3, 6, 4, 10};
// Entries 2, 3 and 4 hold the values 4, 2 and 3, so an entry must not be compared with a stored
// location directly.
constexpr int32 kPictureLocationByEntry[] = {0, 1, 4, 2, 3};
// The first two are swapped: stored value 0 is entry 1, and value 1 is entry 0.
constexpr int32 kPictureClippingByEntry[] = {1, 0, 2, 3};
// The content colour list's own entries, the first of them "no field".
constexpr int32 kPictureColorFixedEntries = 2;

// Finds the entry by searching the table; -1 means that no entry shows this value. For scaling,
// value 4 gives entry 3 and value 3 gives entry 4. The values in a table have to be distinct, as
// the first match wins.
template <size_t N>
int32 PictureEntryOf(const int32 (&byEntry)[N], int32 value)
{
    for (size_t i = 0; i < N; ++i)
        if (byEntry[i] == value) return static_cast<int32>(i);
    return -1;
}

// The inverse of PictureEntryOf, by direct lookup. An entry outside the table, such as the
// negative index of a list without a selection, gives -1, which ApplyPanelFields takes as "leave
// the option alone".
template <size_t N>
int32 PictureValueOf(const int32 (&byEntry)[N], int32 entry)
{
    return entry >= 0 && entry < static_cast<int32>(N) ? byEntry[entry] : -1;
}

// Depends on the numbering of the widget ids: list 0xe5441 has its box at 0xe5440. This holds for
// guarded lists only; one below kPictureScaleH is kPictureInline, an unrelated check box, so that
// list has to be filled with guarded false.
WidgetID PictureGuardOf(const WidgetID& list)
{
    return WidgetID(list.Get() - 1);
}

// The widget's list of the project's field names, sorted, with `stored` selected; a name no
// field has is listed after "-". An empty name leaves the list (and its guard) off.
void PictureFillFieldList(ITBUIUtils* utils, const WidgetID& list, ITBFieldDefinitionList* fields,
                          const PMString& stored, bool guarded, int32 keep = 0)
{
    std::vector<PMString> names;
    for (int32 i = 0; fields && i < fields->Length(); ++i)
        if (ITBFieldDefinition* field = fields->GetByIndex(static_cast<uint32>(i))) names.push_back(field->GetName());
    // Sorting has to precede the search below, because the position in this vector serves as the
    // list index.
    std::sort(names.begin(), names.end());
    if (keep > 0)
        utils->TruncateList(list, keep);
    else
        utils->ClearList(list);
    for (const PMString& name : names) utils->AddString(list, TBUIUntranslated(name), kFalse, kFalse);
    // The first entry is selected even though nothing is stored, so the selection alone does not
    // tell whether a field was chosen; for guarded lists the box does.
    if (stored.IsEmpty()) {
        utils->EnableWidget(list, kFalse);
        utils->SelectIndex(list, 0, kTrue, kTrue);
        if (guarded) utils->SetChecked(PictureGuardOf(list), kFalse, kTrue);
        return;
    }
    utils->EnableWidget(list, kTrue);
    if (guarded) utils->SetChecked(PictureGuardOf(list), kTrue, kTrue);
    const auto found = std::find(names.begin(), names.end(), stored);
    if (found != names.end()) {
        // The kept entries shift the index: with keep = 2, the name at position 3 of the vector is
        // entry 5.
        utils->SelectIndex(list, static_cast<int32>(found - names.begin()) + keep, kTrue, kTrue);
        return;
    }
    // With four field names and no kept entries, "-" becomes entry 4 and the stored name entry 5,
    // the last one, which is selected. The unknown name thus survives an OK.
    utils->AddString(list, TBUIUntranslated(PMString("-")), kFalse, kFalse);
    utils->AddString(list, TBUIUntranslated(stored), kFalse, kFalse);
    utils->SelectIndex(list, utils->GetListLength(list) - 1, kTrue, kTrue);
}

// An unticked box gives the empty name whatever the list shows, which is how a field choice is
// removed.
PMString PictureGuardedName(ITBUIUtils* utils, const WidgetID& list)
{
    return utils->IsChecked(PictureGuardOf(list)) ? TBUIUntranslated(utils->GetSelectedString(list)) : PMString();
}

}  // namespace

namespace TBUIPictureLayout {

int32 ScaleEntry(int32 value)
{
    return PictureEntryOf(kPictureScaleByEntry, value);
}
int32 ScaleValue(int32 entry)
{
    return PictureValueOf(kPictureScaleByEntry, entry);
}
int32 AlignEntry(int32 value)
{
    return PictureEntryOf(kPictureAlignByEntry, value);
}
int32 AlignValue(int32 entry)
{
    return PictureValueOf(kPictureAlignByEntry, entry);
}
int32 LocationEntry(int32 value)
{
    return PictureEntryOf(kPictureLocationByEntry, value);
}
int32 LocationValue(int32 entry)
{
    return PictureValueOf(kPictureLocationByEntry, entry);
}
int32 ClippingEntry(int32 value)
{
    return PictureEntryOf(kPictureClippingByEntry, value);
}
int32 ClippingValue(int32 entry)
{
    return PictureValueOf(kPictureClippingByEntry, entry);
}

// Takes the stored value and not the list entry; a value outside the known range changes nothing.
// Scaling by fields shows the two field lists with their companions and hides the percentage,
// scaling by frame hides both groups, and the other kinds show the percentage, enabled only for
// kScaleFixed.
void ApplyScale(ITBUIUtils* utils, int32 scaling)
{
    if (!utils || scaling < TBPictureOptions::kScaleNone || scaling > TBPictureOptions::kScaleContentAware) return;
    const bool byFields = scaling == TBPictureOptions::kScaleFieldSpecified;
    const bool byFrame = scaling == TBPictureOptions::kScaleFrameSpecified;
    for (const WidgetID& id : {kPictureScaleH, kPictureScaleV, kPictureScaleHCompanion, kPictureScaleVCompanion})
        utils->ShowWidget(id, byFields ? kTrue : kFalse);
    // PictureFillFieldList disables these lists when no field is stored; scaling by fields needs
    // them usable.
    if (byFields) {
        utils->EnableWidget(kPictureScaleH, kTrue);
        utils->EnableWidget(kPictureScaleV, kTrue);
    }
    const bool percent = !byFields && !byFrame;
    const bool16 fixed = scaling == TBPictureOptions::kScaleFixed ? kTrue : kFalse;
    for (const WidgetID& id : {kPicturePercent, kPicturePercentCompanion}) {
        utils->ShowWidget(id, percent ? kTrue : kFalse);
        if (percent) utils->EnableWidget(id, fixed);
    }
}

// Takes the list entry, unlike ApplyScale: entry 2 is the stored value 4. The path is shown for
// entries 0 to 2, the folder buttons and enabled extensions belong to entry 0, and the URL widgets
// to entry 1.
void ApplyLocation(ITBUIUtils* utils, int32 entry)
{
    if (!utils || entry < 0 || entry > 4) return;
    const bool16 folder = entry == 0 ? kTrue : kFalse;
    const bool16 url = entry == 1 ? kTrue : kFalse;
    utils->ShowWidget(kPicturePath, entry <= 2 ? kTrue : kFalse);
    utils->ShowWidget(kPictureURLCompanion, url);
    utils->ShowWidget(kPictureSingleFolder, url);
    utils->ShowWidget(kPictureChooseFolder, folder);
    utils->ShowWidget(kPictureRevealFolder, folder);
    utils->ShowWidget(kPictureHTTPSettings, url);
    utils->EnableWidget(kPictureExtensionsCompanion, folder);
    utils->EnableWidget(kPictureExtensions, folder);
}

void ApplyAlignmentEnabling(ITBUIUtils* utils)
{
    if (!utils) return;
    // One ticked box leaves the alignment enabled; it is disabled only when both offsets come from
    // fields.
    const bool both = utils->IsChecked(kPictureXOffsetBox) && utils->IsChecked(kPictureYOffsetBox);
    utils->EnableWidget(kPictureAlignment, both ? kFalse : kTrue);
}

}  // namespace TBUIPictureLayout

RsrcID TBUIPicturePanelCreator::GetPanelRsrcID() const
{
    return kTBUIPicturePanelRsrcID;
}

int16 TBUIPicturePanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || !data) return 1;
    const TBPictureOptions& options = data->GetPictureOptions();
    ITBFieldDefinitionList* fields = data->GetFieldDefinitionList();
    // The guarded fills also tick or clear the offset boxes that ApplyAlignmentEnabling reads at
    // the end, so they have to come first.
    PictureFillFieldList(utils, kPictureXOffset, fields, options.GetImageXOffset(), true);
    PictureFillFieldList(utils, kPictureYOffset, fields, options.GetImageYOffset(), true);
    PictureFillFieldList(utils, kPictureInlineYOffset, fields, options.GetInlineYOffset(), true);
    PictureFillFieldList(utils, kPictureScaleH, fields, options.GetScaleField(), false);
    PictureFillFieldList(utils, kPictureScaleV, fields, options.GetScaleVField(), false);
    PictureFillFieldList(utils, kPictureRotation, fields, options.GetRotationField(), true);
    PictureFillFieldList(utils, kPictureContentColor, fields, options.GetContentColorField(), false,
                         kPictureColorFixedEntries);
    // The fill disables a list whose stored name is empty; this one has a "no field" entry of its
    // own and must stay usable to pick another.
    utils->EnableWidget(kPictureContentColor, kTrue);

    const bool16 asInline = options.GetInsertAsInline() ? kTrue : kFalse;
    utils->SetChecked(kPictureInline, asInline, kTrue);
    for (const WidgetID& id : {kPictureInlineYOffsetBox, kPictureObjectStyleCompanion, kPictureObjectStyle})
        utils->EnableWidget(id, asInline);
    // Overrides what the fill decided: the list needs both inline placement and a stored field
    // name. Without inline placement a stored name stays selected but disabled.
    utils->EnableWidget(kPictureInlineYOffset, asInline && !options.GetInlineYOffset().IsEmpty() ? kTrue : kFalse);

    utils->SetChecked(kPicturePreserve, options.GetUpdatesPreserveScaleAndAlign() ? kTrue : kFalse, kTrue);
    utils->SetChecked(kPictureSingleFolder, options.GetStoreURLImagesInSingleFolder() ? kTrue : kFalse, kTrue);
    utils->SetUntranslatedText(kPicturePath, options.GetImagePath(), kTrue);
    utils->SetUntranslatedText(kPictureObjectStyle, options.GetInlineObjectStyle(), kTrue);
    utils->SetUntranslatedText(kPictureExtensions, options.GetImageExtensions(), kTrue);
    utils->SetUntranslatedText(kPictureSubstitute, options.GetImageSubstitute(), kTrue);
    utils->SetValue(kPicturePercent, options.GetImageScalePercent(), kTrue);

    const int32 scaleEntry = TBUIPictureLayout::ScaleEntry(options.GetImageScale());
    // A stored scaling the table lacks leaves the selection and the scale widgets as they were.
    if (scaleEntry >= 0) {
        utils->SelectIndex(kPictureScaling, scaleEntry, kTrue, kTrue);
        TBUIPictureLayout::ApplyScale(utils, options.GetImageScale());
    }
    const int32 alignEntry = TBUIPictureLayout::AlignEntry(options.GetImageAlign());
    utils->SelectIndex(kPictureAlignment, alignEntry < 0 ? TBUIPictureLayout::AlignEntry(0) : alignEntry, kTrue, kTrue);
    const int32 locationEntry = TBUIPictureLayout::LocationEntry(options.GetLocationType());
    utils->SelectIndex(kPictureLocation, locationEntry < 0 ? 0 : locationEntry, kTrue, kTrue);
    const int32 clippingEntry = TBUIPictureLayout::ClippingEntry(options.GetClipping());
    // An unknown clipping shows entry 0, which ApplyPanelFields stores as value 1.
    utils->SelectIndex(kPictureClipping, clippingEntry < 0 ? 0 : clippingEntry, kTrue, kTrue);

    utils->EnableWidget(kPictureRevealFolder, options.GetImagePath().IsEmpty() ? kFalse : kTrue);
    utils->EnableWidget(kPictureRevealSubstitute, options.GetImageSubstitute().IsEmpty() ? kFalse : kTrue);
    TBUIPictureLayout::ApplyAlignmentEnabling(utils);
    utils->ApplySuppressedUIToPanel();
    return 1;
}

WidgetID TBUIPicturePanelDataExchange::ValidatePanelFields(ITBUIFieldFormatDlgData*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IControlView> percent(utils ? utils->QueryWidget(kPicturePercent) : nullptr);
    if (!percent) return WidgetID(0);
    // A percentage that is no number, or below 0, would be stored as a scaling of nothing.
    bool16 blank = kFalse;
    bool16 failed = kFalse;
    // An empty or unreadable box is told by the two flags, not by the value; 0 itself passes. The
    // check applies whichever scaling is chosen.
    const PMReal value = utils->GetValue(kPicturePercent, &blank, &failed);
    if (!blank && !failed && value >= PMReal(0)) return WidgetID(0);
    CAlert::ErrorAlert(PMString("0x53500kTBImageScalePercentInvalidKey"));
    return kPicturePercent;
}

int16 TBUIPicturePanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || !data) return 0;
    // Working on a copy keeps the options that have no widget here, and the dialog data sees the
    // changes only in the final SetPictureOptions.
    TBPictureOptions options(data->GetPictureOptions());
    // A value of -1 comes from a list without a usable selection and leaves the copied setting in
    // place; the same holds for the three lists that follow.
    if (const int32 v = TBUIPictureLayout::ScaleValue(utils->GetSelectedIndex(kPictureScaling)); v >= 0)
        options.SetImageScale(v);
    if (const int32 v = TBUIPictureLayout::AlignValue(utils->GetSelectedIndex(kPictureAlignment)); v >= 0)
        options.SetImageAlign(v);
    if (const int32 v = TBUIPictureLayout::LocationValue(utils->GetSelectedIndex(kPictureLocation)); v >= 0)
        options.SetLocationType(v);
    if (const int32 v = TBUIPictureLayout::ClippingValue(utils->GetSelectedIndex(kPictureClipping)); v >= 0)
        options.SetClipping(v);
    options.SetInlineObjectStyle(TBUIUntranslated(utils->GetText(kPictureObjectStyle)));
    options.SetImagePath(TBUIUntranslated(utils->GetText(kPicturePath)));
    options.SetImageExtensions(TBUIUntranslated(utils->GetText(kPictureExtensions)));
    options.SetImageSubstitute(TBUIUntranslated(utils->GetText(kPictureSubstitute)));
    options.SetImageScalePercent(utils->GetValue(kPicturePercent));
    options.SetImageXOffset(PictureGuardedName(utils, kPictureXOffset));
    options.SetImageYOffset(PictureGuardedName(utils, kPictureYOffset));
    options.SetInlineYOffset(PictureGuardedName(utils, kPictureInlineYOffset));
    options.SetRotationField(PictureGuardedName(utils, kPictureRotation));
    // An empty scale field shows the first name; it is taken only once the scaling is by
    // fields, so that an untouched OK leaves the field as it was.
    const bool byFields = options.GetImageScale() == TBPictureOptions::kScaleFieldSpecified;
    // The scaling tested here is the one set from the widgets above, so a switch to scaling by
    // fields takes its field names in the same OK.
    if (byFields || !options.GetScaleField().IsEmpty())
        options.SetScaleField(TBUIUntranslated(utils->GetSelectedString(kPictureScaleH)));
    if (byFields || !options.GetScaleVField().IsEmpty())
        options.SetScaleVField(TBUIUntranslated(utils->GetSelectedString(kPictureScaleV)));
    // Entry 0 and no selection both store the empty name; the second fixed entry is stored by its
    // text, like a field name.
    options.SetContentColorField(utils->GetSelectedIndex(kPictureContentColor) > 0
                                     ? TBUIUntranslated(utils->GetSelectedString(kPictureContentColor))
                                     : PMString());
    options.SetInsertAsInline(utils->IsChecked(kPictureInline));
    options.SetUpdatesPreserveScaleAndAlign(utils->IsChecked(kPicturePreserve));
    options.SetStoreURLImagesInSingleFolder(utils->IsChecked(kPictureSingleFolder));
    data->SetPictureOptions(options);
    return 1;
}
