/*
 * Collects up to four destination fields and the filters for writing positions, then runs the
 * update on a document or a book. Opening has to read the selected texts, refill the lists and
 * select again, in that order, because refilling removes the field entries. Validation requires
 * the two position fields; applying turns the widgets into names and enum values, passes them to
 * ITBTagUtils and lets AfterUpdate finish. Six choices are kept on the session at applying and at
 * cancelling, in the order of kPagePositionChoices; the others are not kept.
 */
#include "TBUIPagePositionDialogController.h"

#include "ITBTagUtils.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIPageDialogChoices.h"
#include "TBUIUntranslated.h"
#include "links/IBook.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBUIPagePositionDialogController, kTBUIPagePositionDialogControllerImpl)

namespace {

constexpr WidgetID kPagePositionXWidgetID{0xe545f};
constexpr WidgetID kPagePositionYWidgetID{0xe5460};
constexpr WidgetID kPagePositionWidthWidgetID{0x146c31};
constexpr WidgetID kPagePositionHeightWidgetID{0x146c32};
constexpr WidgetID kPagePositionCountedWidgetID{0xe543e};
constexpr WidgetID kPagePositionContentWidgetID{0xe543f};
constexpr WidgetID kPagePositionRecordsWidgetID{0x8cce1};
constexpr WidgetID kPagePositionOriginWidgetID{0x146cca};
constexpr WidgetID kPagePositionNumberFieldWidgetID{0x8cce0};

// The choices kept between openings, in this order: the four fields, content, origin.
const std::vector<WidgetID> kPagePositionChoices = {kPagePositionXWidgetID,       kPagePositionYWidgetID,
                                                    kPagePositionWidthWidgetID,   kPagePositionHeightWidgetID,
                                                    kPagePositionContentWidgetID, kPagePositionOriginWidgetID};

// An optional field's name: empty for the list's two fixed entries.
PMString PagePositionOptionalField(const ITBUIUtils* utils, const WidgetID& list)
{
    // No selection (-1) gives an empty name too. Index 1 is still a fixed entry and yields empty,
    // while index 2 yields the first field's name.
    return utils->GetSelectedIndex(list) > 1 ? utils->GetSelectedString(list) : PMString();
}

}  // namespace

void TBUIPagePositionDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const TBUIPageDialogChoices::View view = TBUIPageDialogChoices::ViewOf(this);
    if (!utils || !view) return;
    // The first four positions of kPagePositionChoices are the field lists. The loops up to 4 and
    // the loop from 4 on depend on that split, so a new choice must not be put among them.
    PMString kept[4];
    for (size_t i = 0; i < 4; ++i) {
        kept[i] = TBUIPageDialogChoices::Remembered(IID_ITBUIPAGEPOSITIONCHOICES, i);
        // Without a kept text, the list's present selection is carried across the refill instead.
        if (kept[i].IsEmpty()) kept[i] = TBUIUntranslated(utils->GetSelectedString(kPagePositionChoices[i]));
    }
    // One list in definition order serves all four. Key fields are left out, since the update
    // writes into the fields picked here.
    const K2Vector<PMString> fields = TBUIPageDialogChoices::FieldNames(view.fDefinitions, false, false);
    for (size_t i = 0; i < 4; ++i) TBUIPageDialogChoices::RefillList(utils, kPagePositionChoices[i], fields);
    // This is not one of the four written fields, so key fields are offered as well.
    TBUIPageDialogChoices::RefillList(utils, kPagePositionCountedWidgetID,
                                      TBUIPageDialogChoices::FieldNames(view.fDefinitions, true, false));
    // From 4 on come content and origin. Their entries are not refilled, so a kept text can be
    // selected at once.
    for (size_t i = 4; i < kPagePositionChoices.size(); ++i) {
        const PMString text = TBUIPageDialogChoices::Remembered(IID_ITBUIPAGEPOSITIONCHOICES, i);
        if (!text.IsEmpty()) utils->SelectString(kPagePositionChoices[i], text, kTrue, kFalse);
    }
    for (const WidgetID& list : {kPagePositionContentWidgetID, kPagePositionCountedWidgetID})
        if (utils->GetSelectedIndex(list) < 0) utils->SelectIndex(list, 0, kTrue, kFalse);
    // Set outright and not only when nothing is selected: these two are not kept, so each opening
    // starts with all records (index 0).
    utils->SelectIndex(kPagePositionRecordsWidgetID, 0, kTrue, kFalse);
    utils->SelectIndex(kPagePositionNumberFieldWidgetID, 0, kTrue, kFalse);
    // Has to follow the refill, which puts the view's field names into the lists.
    for (size_t i = 0; i < 4; ++i)
        if (!kept[i].IsEmpty()) utils->SelectString(kPagePositionChoices[i], kept[i], kTrue, kFalse);
    // Catches a kept field that the view no longer has. Index 0 is then refused by validation for
    // X and Y, read as an empty name for width and height, and means kPageOrigin for the origin.
    for (const WidgetID& list : {kPagePositionWidthWidgetID, kPagePositionHeightWidgetID, kPagePositionXWidgetID,
                                 kPagePositionYWidgetID, kPagePositionOriginWidgetID})
        if (utils->GetSelectedIndex(list) < 0) utils->SelectIndex(list, 0, kTrue, kFalse);
}

WidgetID TBUIPagePositionDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return kInvalidWidgetID;
    // Y is tested before X, so with both unset the Y list is the one reported. Width and height
    // are not tested, since an index below 2 just leaves them out.
    if (utils->GetSelectedIndex(kPagePositionYWidgetID) < 2) return kPagePositionYWidgetID;
    if (utils->GetSelectedIndex(kPagePositionXWidgetID) < 2) return kPagePositionXWidgetID;
    if (utils->GetSelectedString(kPagePositionXWidgetID).IsEmpty() &&
        utils->GetSelectedString(kPagePositionYWidgetID).IsEmpty())
        return kPagePositionXWidgetID;
    return kInvalidWidgetID;
}

void TBUIPagePositionDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // Stored before the view and the target are checked, so a run that stops early still keeps the
    // choices.
    if (utils) TBUIPageDialogChoices::Remember(utils, IID_ITBUIPAGEPOSITIONCHOICES, kPagePositionChoices);
    const TBUIPageDialogChoices::View view = TBUIPageDialogChoices::ViewOf(this);
    if (!utils || !view) return;
    // Validation let only indexes from 2 up pass, so these are field names and need no test for
    // the fixed entries, unlike width and height.
    const PMString x = utils->GetSelectedString(kPagePositionXWidgetID);
    const PMString y = utils->GetSelectedString(kPagePositionYWidgetID);
    const PMString width = PagePositionOptionalField(utils, kPagePositionWidthWidgetID);
    const PMString height = PagePositionOptionalField(utils, kPagePositionHeightWidgetID);
    InterfacePtr<IUIDData> target(this, IID_ITBUITARGETUIDDATA);
    Utils<ITBTagUtils> tags;
    // The target interface is required in both modes, but its database is tested only on the
    // document path, because a book comes from the pointer data.
    if (!target || !tags) return;
    const PMString counted = utils->GetSelectedIndex(kPagePositionCountedWidgetID) > 0
                                 ? utils->GetSelectedString(kPagePositionCountedWidgetID)
                                 : PMString();
    // Only index 1 means the spread; 0 and no selection both give the page.
    const ITBTagUtils::eTagOrigin origin = utils->GetSelectedIndex(kPagePositionOriginWidgetID) == 1
                                               ? ITBTagUtils::kSpreadOrigin
                                               : ITBTagUtils::kPageOrigin;
    const int32 contentIndex = utils->GetSelectedIndex(kPagePositionContentWidgetID);
    const ITBTagUtils::eTagType content = contentIndex == 1   ? ITBTagUtils::kTextTag
                                          : contentIndex == 2 ? ITBTagUtils::kFrameTag
                                                              : ITBTagUtils::kAnyTag;
    TBUIPageDialogChoices::Records records;
    // Index 0 means all records, any other value the panel's selection. On false the dialog ends
    // with nothing written or saved.
    if (!TBUIPageDialogChoices::TakeRecords(view, utils->GetSelectedIndex(kPagePositionRecordsWidgetID) != 0, records))
        return;
    InterfacePtr<IBoolData> bookMode(this, IID_IBOOLDATA);
    // Missing boolean data counts as document mode.
    if (bookMode && bookMode->Get()) {
        InterfacePtr<IPointerData> pointer(this, IID_IPOINTERDATA);
        InterfacePtr<IIntListData> contents(this, IID_ITBUIBOOKCONTENTSDATA);
        // A borrowed pointer: no reference is added or released here, so the book has to stay
        // alive until the update returns. The cast checks nothing, so the pointer data must hold
        // an IBook.
        auto* book = pointer ? static_cast<IBook*>(pointer->Get()) : nullptr;
        if (!book || !contents) return;
        // The two calls differ only in the form of the records. kAllOccurrences is fixed, as this
        // dialog reads no choice of first or last.
        if (records.fWrapper)
            tags->UpdatePagePositionsForBook(book, contents->Get(), view.fView, records.fWrapper, x, y, width, height,
                                             ITBTagUtils::kAllOccurrences, content, counted, origin);
        else
            tags->UpdatePagePositionsForBook(book, contents->Get(), view.fView, records.fNames, x, y, width, height,
                                             ITBTagUtils::kAllOccurrences, content, counted, origin);
        // A book gives no single document to check, hence the empty reference; the save and the
        // redraw still take place.
        TBUIPageDialogChoices::AfterUpdate(view, UIDRef());
        return;
    }
    // In document mode a target without a database ends here, before anything is written or saved.
    if (!target->Get().GetDataBase()) return;
    if (records.fWrapper)
        tags->UpdatePagePositions(view.fView, target->Get(), records.fWrapper, x, y, width, height,
                                  ITBTagUtils::kAllOccurrences, content, counted, origin);
    else
        tags->UpdatePagePositions(view.fView, target->Get(), records.fNames, x, y, width, height,
                                  ITBTagUtils::kAllOccurrences, content, counted, origin);
    TBUIPageDialogChoices::AfterUpdate(view, target->Get());
}

void TBUIPagePositionDialogController::UserCancelled()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (utils) TBUIPageDialogChoices::Remember(utils, IID_ITBUIPAGEPOSITIONCHOICES, kPagePositionChoices);
}
