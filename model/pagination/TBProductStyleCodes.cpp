// What the walk reads of a template item: its script label, its position code and the group
// it is populated with, and the product a code chooses.

#include "TBProductStyle.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableUtils.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"
#include "TBStringUtils.h"

#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

namespace {

PMString CodeKey(const char* key)
{
    return PMString(key, PMString::kDontTranslateDuringCall);
}

// A keyed attribute of an item with attributes; 341302 naming the key when it is missing.
PMString RequiredAttribute(IHierarchy* item, const char* key)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!attributes) return PMString();
    PMString value;
    if (!attributes->GetAttribute(CodeKey(key), value))
        throw TBProductStyle::Failure(kTBMissingPaginationAttributeErr, "0x53500kTBMissingPaginationAttributeKey",
                                      CodeKey(key));
    return value;
}

// The whole number the text is, or -1. The host's reading takes a number from the text's
// start and ignores what follows, so "2:1" would read as 2: only digits count here.
int32 WholeNumber(const PMString& text)
{
    PMString trimmed(text);
    trimmed.StripWhiteSpace();
    if (trimmed.IsEmpty()) return -1;
    for (int32 i = 0; i < trimmed.CharCount(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9') return -1;
    bool failed = false;
    const int32 n = trimmed.GetAsNumber(&failed);
    return failed ? -1 : n;
}

}  // namespace

PMString TBProductStyle::GetScriptLabel(IHierarchy* item)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    if (!label) return PMString();
    PMString text = label->GetTag(CodeKey(IScriptLabel::kDefaultScriptLabelKey));
    text.StripWhiteSpace();
    TBStringUtils::ReplaceSmartQuotes(text);
    return text;
}

PMString TBProductStyle::GetScriptLabel(ITextModel* model, int32 position)
{
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    const UID at = owned ? owned->GetOwnedUID(position) : kInvalidUID;
    if (at.IsValid()) {
        InterfacePtr<ITableFrame> table(::GetDataBase(model), at, IID_ITABLEFRAME);
        if (table) {
            InterfacePtr<ITableModel> tableModel(table->QueryModel());
            if (!tableModel) throw TBError(__FILE__, __LINE__);
            PMString label = Utils<ITBTableUtils>()->GetTablesScriptLabel(tableModel);
            TBStringUtils::ReplaceSmartQuotes(label);
            if (!label.IsEmpty()) return label;
        }
    }
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(QueryPaginationAttributes(model, position));
    if (!attributes) return PMString();
    InterfacePtr<IHierarchy> carrier(attributes, IID_IHIERARCHY);
    if (!carrier) throw TBError(__FILE__, __LINE__);
    return GetScriptLabel(carrier);
}

ITBPaginationPageItemAttributes* TBProductStyle::QueryPaginationAttributes(ITextModel* model, int32 position)
{
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    const UID at = owned ? owned->GetOwnedUID(position) : kInvalidUID;
    if (at.IsValid()) {
        // An item anchored there: the page item it holds carries the attributes.
        InterfacePtr<IHierarchy> anchor(db, at, IID_IHIERARCHY);
        if (!anchor) return nullptr;
        InterfacePtr<IHierarchy> anchored(anchor->QueryChild(0));
        if (!anchored) throw TBError(__FILE__, __LINE__);
        return static_cast<ITBPaginationPageItemAttributes*>(
            anchored->QueryInterface(IID_ITBPAGINATIONPAGEITEMATTRIBUTES));
    }
    // Plain text: the frame it stands in (its first frame when it is overset) carries them.
    InterfacePtr<IFrameList> frames(model->QueryFrameList());
    if (!frames || frames->GetFrameCount() == 0) return nullptr;
    InterfacePtr<IHierarchy> column(db, frames->GetNthFrameUID(0), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> frame(column ? column->QueryParent() : nullptr);
    if (!frame) return nullptr;
    return static_cast<ITBPaginationPageItemAttributes*>(frame->QueryInterface(IID_ITBPAGINATIONPAGEITEMATTRIBUTES));
}

PMString TBProductStyle::GetPositionCodeAsString(IHierarchy* item)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    PMString code;
    if (!attributes || !attributes->GetAttribute(CodeKey("0x92100kTBPaginationPositionAttributeStringKey"), code))
        return PMString();
    if (TBEmbeddedCommandParser::ContainsEmbeddedFunctions(code)) return PMString();
    return code;
}

int32 TBProductStyle::GetPositionCode(IHierarchy* item)
{
    return WholeNumber(GetPositionCodeAsString(item));
}

ITBProductGroupWrapper* TBProductStyle::GetProductByPositionIndex(ITBProductGroupWrapper* product, int32 index)
{
    if (!product || product->GetType() == 0 || index < 1) return nullptr;
    return product->GetByIndex(static_cast<uint32>(index - 1));
}

ITBProductGroupWrapper* TBProductStyle::ParsePositionCodeString(const PMString& code,
                                                                ITBProductGroupWrapper* product) const
{
    if (code.IndexOfWChar(':') >= 0) {
        ITBProductGroupWrapper* current = product;
        for (int32 n = 0;; ++n) {
            PMString* item = TBStringUtils::GetItem(code, PMString(":"), n);
            if (!item) break;
            const int32 index = WholeNumber(*item);
            delete item;
            if (index == -1) break;
            if (current) current = GetProductByPositionIndex(current, index);
        }
        return current;
    }
    const int32 n = WholeNumber(code);
    if (n != -1) return GetProductByPositionIndex(product, n);
    // The extremes (highest and lowest of a field) come with the rest of the position codes.
    NotYet("ParsePositionCodeString");
}

PMString TBProductStyle::GetPopulateWith(IHierarchy* item)
{
    return RequiredAttribute(item, "0x92100kTypeAttributeStringKey");
}

PMString TBProductStyle::GetGroupNameAsString(IHierarchy* item)
{
    return RequiredAttribute(item, "0x92100kGroupLabelAttributeStringKey");
}

ITBProductGroupWrapper* TBProductStyle::FindKeyInProductGroupWrapperHierarchy(ITBProductGroupWrapper* product,
                                                                              const PMString& name)
{
    if (!product) return nullptr;
    if (product->GetGroupName().IsEqual(name, false)) return product;
    for (ITBProductGroupWrapper* child : *product)
        if (ITBProductGroupWrapper* found = FindKeyInProductGroupWrapperHierarchy(child, name)) return found;
    return nullptr;
}

void TBProductStyle::ProcessTBScript_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper*, bool16& handled)
{
    handled = kFalse;
    const PMString label = GetScriptLabel(item);
    if (label.IsEmpty()) return;
    // Labels that are commands or Lua come with the script labels; until then a template
    // that holds one fails rather than being populated without it.
    if (label.Contains(CodeKey("tbscript")) || label.Contains(CodeKey("frame:"))) NotYet("ProcessTBScript_SCRIPTLABEL");
}

// Nothing was recorded for post-processing: the walk records labels only once script labels
// are read (ProcessTBScript_SCRIPTLABEL).
void TBProductStyle::PostProcessScriptLabels() {}
void TBProductStyle::PostProcessLUAScriptLabels() {}

bool16 TBProductStyle::ProcessRuleHandler(PMString&)
{
    // No placed rule is registered while script labels are not read: the step only confirms
    // that the document keeps formatting rules.
    InterfacePtr<ITBFormattingRulesMgr> rules(fDataBase, fDataBase ? fDataBase->GetRootUID() : kInvalidUID,
                                              IID_ITBFORMATTINGRULESMGR);
    if (!rules) throw TBError(__FILE__, __LINE__);
    return kTrue;
}
