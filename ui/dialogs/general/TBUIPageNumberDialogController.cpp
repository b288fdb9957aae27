/*
 * Collects the choices for writing page numbers into a field and hands them to ITBTagUtils, for a
 * book or a single document. On opening, the field lists are rebuilt from the view and earlier
 * choices selected again; validation demands a field and a confirmation; applying stores the
 * choices, turns list indexes into enum values, takes the records and calls the matching overload.
 * The kept choices live on the session under one ID, and the order of kPageNumberChoices ties each
 * text to its widget. Cancelling stores them as well.
 */
#include "TBUIPageNumberDialogController.h"

#include "ITBFieldDefinition.h"
#include "ITBTagUtils.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIPageDialogChoices.h"
#include "TBUIUntranslated.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "links/IBook.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIPageNumberDialogController, kTBUIPageNumberDialogControllerImpl)

namespace {

constexpr WidgetID kPageNumberFieldWidgetID{0x8cce0};
constexpr WidgetID kPageNumberCountedWidgetID{0xe543e};
constexpr WidgetID kPageNumberRecordsWidgetID{0x8cce1};
constexpr WidgetID kPageNumberPagesWidgetID{0x8cce2};
constexpr WidgetID kPageNumberContentWidgetID{0xe543f};
constexpr WidgetID kPageNumberCollateWidgetID{0xe545e};
constexpr WidgetID kPageNumberKeepWidgetID{0xe5492};

// The choices kept between openings, in this order.
const std::vector<WidgetID> kPageNumberChoices = {
    kPageNumberFieldWidgetID,   kPageNumberCountedWidgetID, kPageNumberRecordsWidgetID, kPageNumberPagesWidgetID,
    kPageNumberContentWidgetID, kPageNumberCollateWidgetID, kPageNumberKeepWidgetID};

// The kept text of a list, else the list's own selection.
PMString PageNumberKeptText(const ITBUIUtils* utils, size_t index)
{
    // The list's selection has to be read while its old entries are still there, so callers come
    // here before RefillList.
    const PMString kept = TBUIPageDialogChoices::Remembered(IID_ITBUIPAGENUMBERCHOICES, index);
    return kept.IsEmpty() ? TBUIUntranslated(utils->GetSelectedString(kPageNumberChoices[index])) : kept;
}

// Index 2 and no selection (-1) both reach the default and mean all occurrences.
ITBTagUtils::eOccuranceType PageNumberPagesToList(int32 index)
{
    switch (index) {
        case 0:
            return ITBTagUtils::kFirstOccurrence;
        case 1:
            return ITBTagUtils::kLastOccurrence;
        default:
            return ITBTagUtils::kAllOccurrences;
    }
}

// Index 0 and no selection both fall to kAnyTag, so only an explicit 1 or 2 narrows the content.
ITBTagUtils::eTagType PageNumberContent(int32 index)
{
    switch (index) {
        case 1:
            return ITBTagUtils::kTextTag;
        case 2:
            return ITBTagUtils::kFrameTag;
        default:
            return ITBTagUtils::kAnyTag;
    }
}

}  // namespace

void TBUIPageNumberDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const TBUIPageDialogChoices::View view = TBUIPageDialogChoices::ViewOf(this);
    if (!utils || !view) return;
    // Read before the refill, because RefillList drops the entries after the fixed two, and a
    // selected field with them. Index 0 is the fallback passed for a name the view no longer has.
    const PMString field = PageNumberKeptText(utils, 0);
    TBUIPageDialogChoices::RefillList(utils, kPageNumberFieldWidgetID,
                                      TBUIPageDialogChoices::FieldNames(view.fDefinitions, false, true));
    utils->SelectStringOrIndex(kPageNumberFieldWidgetID, field, 0);
    // The same order of read, refill and select. This is not the field the update writes, so its
    // list offers key fields too.
    const PMString counted = PageNumberKeptText(utils, 1);
    TBUIPageDialogChoices::RefillList(utils, kPageNumberCountedWidgetID,
                                      TBUIPageDialogChoices::FieldNames(view.fDefinitions, true, true));
    utils->SelectStringOrIndex(kPageNumberCountedWidgetID, counted, 0);
    // Pairs of a position in kPageNumberChoices and the index to select when nothing else is:
    // records 0 (all records), pages 2 (kAllOccurrences) and content 0 (kAnyTag).
    const struct {
        size_t fIndex;
        int32 fDefault;
    } fixed[] = {{2, 0}, {3, 2}, {4, 0}};
    for (const auto& list : fixed) {
        const WidgetID widget = kPageNumberChoices[list.fIndex];
        const PMString kept = TBUIPageDialogChoices::Remembered(IID_ITBUIPAGENUMBERCHOICES, list.fIndex);
        if (!kept.IsEmpty()) utils->SelectString(widget, kept, kTrue, kFalse);
        // Tested after the kept text was tried, so it covers both a first opening and a kept text
        // that selected nothing.
        if (utils->GetSelectedIndex(widget) < 0) utils->SelectIndex(widget, list.fDefault, kTrue, kFalse);
    }
    // Positions 5 and 6 are the check boxes. An empty text means nothing was kept, and the box
    // then stays as it is instead of being cleared.
    for (size_t box : {size_t(5), size_t(6)}) {
        const PMString kept = TBUIPageDialogChoices::Remembered(IID_ITBUIPAGENUMBERCHOICES, box);
        if (!kept.IsEmpty()) utils->SetChecked(kPageNumberChoices[box], kept == PMString("1") ? kTrue : kFalse, kTrue);
    }
}

WidgetID TBUIPageNumberDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return kInvalidWidgetID;
    // -1 is no selection and 0 and 1 are the fixed entries, so the first real field is at 2. The
    // returned ID names the widget at fault and holds back ApplyDialogFields; kInvalidWidgetID
    // lets it go ahead.
    if (utils->GetSelectedIndex(kPageNumberFieldWidgetID) < 2) return kPageNumberFieldWidgetID;
    PMString question("0x53500KTBUpdateFieldConfirmTextKey");
    // Translated first, so that the field name goes into the finished sentence. The result is then
    // marked untranslatable, or the alert could look it up as a key again.
    question.Translate();
    StringUtils::ReplaceStringParameters(&question,
                                         TBUIUntranslated(utils->GetSelectedString(kPageNumberFieldWidgetID)));
    question.SetTranslatable(kFalse);
    // Yes is button 1. Any other answer fails the validation, so no record is touched.
    if (CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 1, 4) != 1)
        return kPageNumberFieldWidgetID;
    return kInvalidWidgetID;
}

void TBUIPageNumberDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // Done before the view is checked, so the choices are kept even when the update cannot run.
    if (utils) TBUIPageDialogChoices::Remember(utils, IID_ITBUIPAGENUMBERCHOICES, kPageNumberChoices);
    const TBUIPageDialogChoices::View view = TBUIPageDialogChoices::ViewOf(this);
    if (!utils || !view) return;
    const PMString field = utils->GetSelectedString(kPageNumberFieldWidgetID);
    const ITBTagUtils::eOccuranceType pages = PageNumberPagesToList(utils->GetSelectedIndex(kPageNumberPagesWidgetID));
    InterfacePtr<ITBFieldDefinitionList> projectFields(view.fProject, IID_ITBFIELDDEFINITIONLIST);
    // A name the project does not know gives null and skips the warning. The warning only informs:
    // the update goes on after it.
    const ITBFieldDefinition* definition = projectFields ? projectFields->GetByName(field) : nullptr;
    // A page list is text: a field of another type may not keep it as the user expects.
    if (definition && definition->GetType() != ITBFieldDefinition::kAlpha &&
        definition->GetType() != ITBFieldDefinition::kHyperlink && pages == ITBTagUtils::kAllOccurrences)
        CAlert::InformationAlert(PMString("0x53500kTBWarningAboutFieldType"));

    InterfacePtr<IUIDData> target(this, IID_ITBUITARGETUIDDATA);
    if (!target) return;
    // The target is tried as a book first and as a document only when that fails, so past the
    // check below exactly one of the two is set.
    InterfacePtr<IBook> book(target->Get().GetDataBase() ? InterfacePtr<IBook>(target->Get(), IID_IBOOK)
                                                         : InterfacePtr<IBook>());
    InterfacePtr<IDocument> document(!book && target->Get().GetDataBase()
                                         ? InterfacePtr<IDocument>(target->Get(), IID_IDOCUMENT)
                                         : InterfacePtr<IDocument>());
    Utils<ITBTagUtils> tags;
    if ((!book && !document) || !tags) return;
    // Index 0 or no selection passes an empty name instead of the entry's display text.
    const PMString counted = utils->GetSelectedIndex(kPageNumberCountedWidgetID) > 0
                                 ? utils->GetSelectedString(kPageNumberCountedWidgetID)
                                 : PMString();
    const ITBTagUtils::eTagType content = PageNumberContent(utils->GetSelectedIndex(kPageNumberContentWidgetID));
    const bool16 collate = utils->IsChecked(kPageNumberCollateWidgetID);
    // The box is inverted: ticked passes kFalse, unticked passes kTrue.
    const bool16 allowEmpty = utils->IsChecked(kPageNumberKeepWidgetID) ? kFalse : kTrue;

    TBUIPageDialogChoices::Records records;
    // Index 0 takes all records, any other value the panel's selection. When that yields no
    // wrapper, nothing is updated or saved.
    if (!TBUIPageDialogChoices::TakeRecords(view, utils->GetSelectedIndex(kPageNumberRecordsWidgetID) != 0, records))
        return;
    if (book) {
        InterfacePtr<IIntListData> contents(this, IID_ITBUIBOOKCONTENTSDATA);
        if (!contents) return;
        // The two calls differ only in how the records are given: by the wrapper, or by names when
        // TakeRecords left the wrapper null.
        if (records.fWrapper)
            tags->UpdatePageNumbersFromBook(allowEmpty, collate, view.fView, book, contents->Get(), records.fWrapper,
                                            field, pages, content, counted);
        else
            tags->UpdatePageNumbersFromBook(allowEmpty, collate, view.fView, book, contents->Get(), records.fNames,
                                            field, pages, content, counted);
        TBUIPageDialogChoices::AfterUpdate(view, UIDRef());
        return;
    }
    if (records.fWrapper)
        tags->UpdatePageNumbers(allowEmpty, collate, view.fView, target->Get(), records.fWrapper, field, pages, content,
                                counted);
    else
        tags->UpdatePageNumbers(allowEmpty, collate, view.fView, target->Get(), records.fNames, field, pages, content,
                                counted);
    // Unlike the book path, this one has a single document, so the target goes along to be
    // checked.
    TBUIPageDialogChoices::AfterUpdate(view, target->Get());
}

void TBUIPageNumberDialogController::UserCancelled()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (utils) TBUIPageDialogChoices::Remember(utils, IID_ITBUIPAGENUMBERCHOICES, kPageNumberChoices);
}
