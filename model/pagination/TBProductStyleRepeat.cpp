// One template item standing for several: a frame whose text repeats once per entry of a
// list field, an item repeated per record, and the items a product needs at all.

#include "TBProductStyle.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBUtils.h"
#include "TBDebugIndent.h"
#include "TBError.h"
#include "TBPositionCodes.h"
#include "TBRuleFieldData.h"
#include "TBScriptLabelCommands.h"
#include "TBStringUtils.h"
#include "TBTemplateKeys.h"
#include "TBTemporaryTextModel.h"

#include "base/K2Vector.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextScrap.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The story of a frame holding text, one reference; nil for other frames.
ITextModel* QueryStory(IHierarchy* item)
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame || !frame->GetTextContentUID().IsValid()) return nullptr;
    InterfacePtr<IMultiColumnTextFrame> text(::GetDataBase(item), frame->GetTextContentUID(),
                                             IID_IMULTICOLUMNTEXTFRAME);
    if (!text) return nullptr;
    const UIDRef story = text->GetTextModelRef();
    return static_cast<ITextModel*>(InstantiateInterface(story.GetDataBase(), story.GetUID(), IID_ITEXTMODEL));
}

// Gives the field its content back however the repetition ends.
class FieldContentRestorer {
public:
    FieldContentRestorer(ITBField* field, ITBRecord* record)
        : fField(field), fRecord(record), fSaved(field->GetContent())
    {
    }
    ~FieldContentRestorer() { Set(fSaved); }
    FieldContentRestorer(const FieldContentRestorer&) = delete;
    FieldContentRestorer& operator=(const FieldContentRestorer&) = delete;

    const PMString& Saved() const { return fSaved; }
    void Set(const PMString& content)
    {
        fField->SetContent(content, ITBField::kContentSourceDefault, nullptr);
        if (fRecord) fRecord->CreateRegularFieldsFormattedContent();
    }

private:
    ITBField* fField;
    ITBRecord* fRecord;
    PMString fSaved;
};

}  // namespace

bool16 TBProductStyle::IsRepeatForFrame(IHierarchy* item) const
{
    return TBScriptLabels::GetScriptLabel(item).StartsWith(TemplateKey("RepeatFor(")) ? kTrue : kFalse;
}

void TBProductStyle::ProcessRepeatForFrame(IHierarchy* item, ITBProductGroupWrapper* product)
{
    const PMString label = TBScriptLabels::GetScriptLabel(item);
    const int32 open = label.IndexOfWChar('(');
    const int32 close = open < 0 ? -1 : label.IndexOfWChar(')', open);
    if (open < 0 || close < 0) return;
    PMString rest = label.Substring(open + 1, close - open - 1);
    PMString fieldName, separator;
    if (!TBPositionCodes::GetParameterFromString(rest, fieldName) ||
        !TBPositionCodes::GetParameterFromString(rest, separator))
        return;

    InterfacePtr<ITextModel> story(QueryStory(item));
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!story || !commands) throw TBError(__FILE__, __LINE__);
    ITBField* field = product ? product->GetFieldByNameIgnoringWhiteSpace(fieldName) : nullptr;
    if (!field) return;
    ITBRecord* record = product->GetRecordForField(fieldName);
    const int32 templateLength = story->TotalLength() - 1;
    {
        FieldContentRestorer content(field, record);
        // Split once: asking for entry n splits the whole list again.
        for (PMString& entry : TBStringUtils::GetItems(content.Saved(), separator)) {
            entry.StripWhiteSpace();
            content.Set(entry);
            // A copy that cannot be made stops the run with the template kept: the entries
            // after it would be missing from what looks like a finished repetition.
            boost::shared_ptr<TextScrap> copy;
            if (const ErrorCode copied = story->CopyRange(0, templateLength, copy); copied != kSuccess || !copy) {
                const PMString why = ErrorUtils::PMGetErrorString(copied != kSuccess ? copied : kFailure);
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                throw TBError(kTBTextCopyErr, TBErrorNumberParameter(0), TBErrorNumberParameter(templateLength - 1),
                              why);
            }
            const int32 at = story->TotalLength() - 1;
            InterfacePtr<ICommand> paste(commands->PasteCmd(at, copy));
            if (!paste) throw TBError(__FILE__, __LINE__);
            if (CmdUtils::ProcessCommand(paste) != kSuccess) {
                const PMString why = ErrorUtils::PMGetGlobalErrorString();
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                throw TBError(kTBTextPasteErr, TBErrorNumberParameter(at), why);
            }
            ProcessTextRange(story, at, templateLength, product, nullptr, kTrue);
        }
    }
    InterfacePtr<ICommand> remove(Utils<ITBCommands>()->QueryDeleteTextCmd(story, 0, templateLength));
    if (!remove) throw TBError(__FILE__, __LINE__);
    if (Utils<ITBCommands>()->ProcessCommand(remove) != kSuccess) {
        // The copies without the template's text removed would show it twice over: say so.
        const PMString why = ErrorUtils::PMGetGlobalErrorString();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(kTBMessageErr, why);
    }
}

void TBProductStyle::RepeatForEachRecord_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product,
                                                     const PMString& group, const PMString& field)
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame) throw TBError(__FILE__, __LINE__);
    if (!frame->GetTextContentUID().IsValid()) {
        if (!RepeatForEachRecord_GraphicFrame(item, product, group, field))
            PopulateFrameContent(item, product, product);
        return;
    }
    InterfacePtr<ITextModel> story(QueryStory(item));
    if (!story) throw TBError(__FILE__, __LINE__);
    TBTemporaryTextModel scratch(::GetDataBase(item));
    scratch.CopyInto(story, 0, story->TotalLength() - 1);
    InterfacePtr<ICommand> remove(Utils<ITBCommands>()->QueryDeleteTextCmd(story, 0, story->TotalLength() - 1));
    if (!remove) throw TBError(__FILE__, __LINE__);
    if (Utils<ITBCommands>()->ProcessCommand(remove) != kSuccess) {
        const PMString why = ErrorUtils::PMGetGlobalErrorString();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(kTBMessageErr, why);
    }
    RepeatForEachRecord_SCRIPTLABEL_WalkHier(product, scratch, story, group, field);
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(QueryShowingFrameAttributes(story, 0));
    if (ShouldRemoveEmptyFields(attributes)) RemoveEmptyFieldParas(story, 0, story->TotalLength() - 1, 1);
    if (ShouldStripWhiteSpace(attributes)) StripWhiteSpace(story, 0, story->TotalLength() - 1);
}

PMString TBProductStyle::RepearForEachRecord_DetermineDelim(const PMString& content, PMString* escape)
{
    static const struct {
        const char* separator;
        const char* escape;
    } kSeparators[] = {{"\r\n", "^p^n"}, {"\r", "^p"}, {"\n", "^n"}};
    for (const auto& entry : kSeparators) {
        const PMString separator(entry.separator, PMString::kDontTranslateDuringCall);
        if (!content.Contains(separator)) continue;
        if (escape) *escape = PMString(entry.escape, PMString::kDontTranslateDuringCall);
        return separator;
    }
    if (escape) *escape = PMString();
    return PMString();
}

PMString TBProductStyle::RepearForEachRecord_BuildPARTSTRCommand(const PMString& field, int32 n, const PMString& escape)
{
    PMString command("PARTSTR('", PMString::kDontTranslateDuringCall);
    command.Append(field);
    command.Append(PMString("',", PMString::kDontTranslateDuringCall));
    command.Append(PMString(std::to_string(n).c_str(), PMString::kDontTranslateDuringCall));
    command.Append(PMString(",'", PMString::kDontTranslateDuringCall));
    command.Append(escape);
    command.Append(PMString("')", PMString::kDontTranslateDuringCall));
    command.SetTranslatable(kFalse);
    return command;
}

namespace {

// Gives a field its raw and formatted content back however the repetition over its items ends.
class FieldItemsRestorer {
public:
    explicit FieldItemsRestorer(ITBField* field)
        : fField(field), fRaw(field->GetContent()), fFormatted(field->GetFormattedContent())
    {
    }
    ~FieldItemsRestorer()
    {
        fField->SetContent_Raw(fRaw);
        fField->SetFormattedContent(fFormatted);
    }
    FieldItemsRestorer(const FieldItemsRestorer&) = delete;
    FieldItemsRestorer& operator=(const FieldItemsRestorer&) = delete;
    const PMString& Formatted() const { return fFormatted; }

private:
    ITBField* fField;
    PMString fRaw;
    PMString fFormatted;
};

}  // namespace

void TBProductStyle::RepeatForEachRecord_SCRIPTLABEL_WalkHier(ITBProductGroupWrapper* product,
                                                              TBTemporaryTextModel& scratch, ITextModel* story,
                                                              const PMString& group, const PMString& field)
{
    if (!product || !story) return;
    const int32 kind = product->GetType();
    const bool matches =
        group.IsEmpty() ? (kind == 0 || kind == 3) : ((kind == 1 || kind == 2) && product->GetGroupName() == group);
    if (matches) {
        // One populated copy of the template text at the story's end.
        const auto copy = [&] {
            const int32 at = story->TotalLength() - 1;
            scratch.CopyOut(story, at);
            ProcessTextRange(story, at, story->TotalLength() - 1 - at, product, nullptr, kFalse);
        };
        ITBField* values = field.IsEmpty() ? nullptr : product->GetFieldByName(field);
        ITBRecord* record = values ? product->GetRecordForField(field) : nullptr;
        const PMString separator =
            values ? RepearForEachRecord_DetermineDelim(values->GetFormattedContent()) : PMString();
        if (!separator.IsEmpty()) {
            const FieldItemsRestorer restore(values);
            for (const PMString& item : TBStringUtils::GetItems(restore.Formatted(), separator)) {
                values->SetContent_Raw(item);
                if (record)
                    values->CreateFormattedContent(record);
                else
                    values->SetFormattedContent(item);
                copy();
            }
        } else {
            copy();
        }
    }
    // Children as they are now: populating a copy does not change the tree.
    std::vector<ITBProductGroupWrapper*> children(product->begin(), product->end());
    for (ITBProductGroupWrapper* child : children)
        RepeatForEachRecord_SCRIPTLABEL_WalkHier(child, scratch, story, group, field);
}

bool16 TBProductStyle::RepeatForEachRecord_GraphicFrame(IHierarchy* frame, ITBProductGroupWrapper* product,
                                                        const PMString&, const PMString&)
{
    IDataBase* db = ::GetDataBase(frame);
    InterfacePtr<IHierarchy> parent(frame->QueryParent());
    if (!parent) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IOwnedItem> anchor(parent, IID_IOWNEDITEM);
    if (!anchor) return kFalse;
    InterfacePtr<ITextModel> story(anchor->QueryTextModel());
    if (!story) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    if (!strand || !data) throw TBError(__FILE__, __LINE__);
    const PMString name = data->GetFieldName();
    if (name.IsEmpty()) return kFalse;
    ITBField* field = product ? product->GetFieldByName(name) : nullptr;
    if (!field) return kFalse;

    const int32 start = anchor->GetTextIndex();
    const int32 length = anchor->GetSpan();
    int32 insertAt = start + length;
    const PMString content = field->GetFormattedContent();
    PMString escape;
    const PMString separator = RepearForEachRecord_DetermineDelim(content, &escape);
    if (separator.IsEmpty()) {
        ProcessGraphicFrame(frame, data, product);
        return kTrue;
    }
    const PMString labelKey("TBRuleFieldDataKey", PMString::kDontTranslateDuringCall);
    const TBStringUtils::StringList items = TBStringUtils::GetItems(content, separator);
    for (int32 n = 0; n < items.Length(); ++n) {
        // The host's text copy leaves anchored items out: they are copied as page items.
        if (!TBScriptLabelCommands::CopyWithAnchoredItems(story, start, length, insertAt))
            throw TBError(kTBTextPasteErr, TBErrorNumberParameter(insertAt), PMString());
        OwnedItemDataList owned;
        strand->CollectOwnedItems(insertAt, length, &owned);
        if (owned.empty()) continue;
        InterfacePtr<IHierarchy> copyAnchor(db, owned[0].fUID, IID_IHIERARCHY);
        if (!copyAnchor || copyAnchor->GetChildCount() < 1) throw TBError(__FILE__, __LINE__);
        InterfacePtr<IHierarchy> copy(db, copyAnchor->GetChildUID(0), IID_IHIERARCHY);
        InterfacePtr<ITBPageItemData> copyData(copy, IID_ITBPAGEITEMDATA);
        if (!copy || !copyData) throw TBError(__FILE__, __LINE__);
        InterfacePtr<IScriptLabel> labels(copy, IID_ISCRIPTLABEL);
        if (labels) {
            TBRuleFieldData rule;
            rule.SetFromString(labels->GetTag(labelKey));
            rule.SetCommand(WideString(RepearForEachRecord_BuildPARTSTRCommand(name, n, escape)));
            Utils<ITBUtils> utils;
            if (!utils) throw TBError(__FILE__, __LINE__);
            utils->SetScriptLabel(InterfacePtr<IScript>(copy, IID_ISCRIPT), labelKey, rule.GetAsString());
        }
        ProcessGraphicFrame(copy, copyData, product);
        if (ApplyPostPaginationRules(copy, product, nullptr) == 1) insertAt += length;
    }
    InterfacePtr<ICommand> remove(Utils<ITBCommands>()->QueryDeleteTextCmd(story, start, length));
    if (!remove || Utils<ITBCommands>()->ProcessCommand(remove) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kTrue;
}

void TBProductStyle::GetBoxesToCopy(ITBProductGroupWrapper* product, UIDList& boxes)
{
    const TBDebugIndent indent;
    IDataBase* db = fItems.GetDataBase();
    if (!db) return;
    if (!boxes.GetDataBase()) boxes = UIDList(db);
    for (int32 i = 0; i < fItems.Length(); ++i) {
        if (!db->IsValidUID(fItems[i])) continue;
        InterfacePtr<IHierarchy> item(db, fItems[i], IID_IHIERARCHY);
        if (!item) continue;
        const UIDList chosen = GetBoxesToCopy(item, product);
        for (int32 n = 0; n < chosen.Length(); ++n) boxes.Append(chosen[n]);
    }
}

UIDList TBProductStyle::GetBoxesToCopy(IHierarchy* item, ITBProductGroupWrapper* product)
{
    IDataBase* db = ::GetDataBase(item);
    UIDList boxes(db);
    product = ApplyGroupLabel(item, product);
    const PMString code = TBPositionCodes::GetPositionCodeAsString(item);
    if (!code.IsEmpty() && !TBPositionCodes::IsAllPositionIndex(code)) {
        product = ChooseByPositionCode(code, product, product, kTrue);
        if (!product || (product->GetType() == 3 && product->GetNumberOfFields() == 0)) return boxes;
    }
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (attributes) {
        K2Vector<int16> actions;
        PMString error;
        attributes->EvaluateActions(product, actions, error);
        for (const int16 action : actions)
            if (action == 2) return boxes;
    }
    UIDList children(db);
    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        if (!child) continue;
        const UIDList chosen = GetBoxesToCopy(child, product);
        for (int32 n = 0; n < chosen.Length(); ++n) children.Append(chosen[n]);
    }
    if (children.Length() == item->GetChildCount())
        boxes.Append(::GetUID(item));
    else
        boxes = children;
    return boxes;
}
