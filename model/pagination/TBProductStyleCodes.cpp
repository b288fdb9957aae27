// What the walk reads of a template item: its script label, its position code and the group
// it is populated with, and the product a code chooses.

#include "TBProductStyle.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableUtils.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"
#include "TBStringUtils.h"

#include "base/UnicodeUtils.h"
#include "base/WideString.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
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
    // The frame that shows the position (its story's first frame when the position is
    // overset) carries the attributes of its text and of what is anchored in it.
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<IFrameList> frames(model->QueryFrameList());
    if (!frames || frames->GetFrameCount() == 0) return nullptr;
    InterfacePtr<IFrameListCompanion> shown(model, IID_IFRAMELISTCOMPANION);
    int32 index = shown ? shown->GetFrameIndex(position) : 0;
    if (index < 0 || index >= frames->GetFrameCount()) index = 0;
    InterfacePtr<IHierarchy> column(db, frames->GetNthFrameUID(index), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> frame(column ? column->QueryParent() : nullptr);
    if (!frame) throw TBError(__FILE__, __LINE__);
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
    PMString text(code);
    text.StripWhiteSpace();
    const int32 open = text.IndexOfWChar('{');
    const int32 close = open < 0 ? -1 : text.IndexOfWChar('}', open);
    if (open < 0 || close < 0) throw Failure(kTBBadPositionCodeErr, "0x53500kTBBadPositionCodeKey", text);
    PMString keyword = text.Substring(0, open);
    keyword.StripWhiteSpace();
    keyword = PMString(WideString(UnicodeUtils::ToUpper(keyword.Units())));
    const bool highest = keyword == CodeKey("HIGHEST");
    if (!highest && keyword != CodeKey("LOWEST"))
        throw Failure(kTBBadPositionCodeErr, "0x53500kTBBadPositionCodeKey", text);
    PMString fieldName = text.Substring(open + 1, close - open - 1);
    fieldName.StripWhiteSpace();
    ITBField* field = product ? product->GetFieldByNameIgnoringWhiteSpace(fieldName) : nullptr;
    if (!field) throw Failure(kTBPositionCodeFieldErr, "0x53500kTBPositionCodeFieldKey", fieldName);
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) throw TBError(__FILE__, __LINE__);
    Extreme extreme;
    extreme.fField = fieldName;
    extreme.fHighest = highest;
    extreme.fNumeric = definition->GetType() == ITBFieldDefinition::kNumeric;
    if (definition->GetType() != ITBFieldDefinition::kAlpha && !extreme.fNumeric) return nullptr;
    return FindExtreme(product, extreme);
}

ITBProductGroupWrapper* TBProductStyle::FindExtreme(ITBProductGroupWrapper* product, Extreme& extreme)
{
    const int32 kind = product->GetType();
    if (kind != 0 && kind != 3) {
        ITBProductGroupWrapper* best = nullptr;
        PMString bestText;
        PMReal bestNumber = 0.0;
        for (ITBProductGroupWrapper* child : *product) {
            ITBProductGroupWrapper* found = FindExtreme(child, extreme);
            if (!found) continue;
            // Ties keep the one met first.
            const bool better =
                !best ||
                (extreme.fNumeric ? (extreme.fHighest ? extreme.fNumber > bestNumber : extreme.fNumber < bestNumber)
                                  : (extreme.fHighest ? extreme.fText.Compare(true, bestText) > 0
                                                      : extreme.fText.Compare(true, bestText) < 0));
            if (better) {
                best = found;
                bestText = extreme.fText;
                bestNumber = extreme.fNumber;
            }
        }
        extreme.fText = bestText;
        extreme.fNumber = bestNumber;
        return best;
    }
    ITBField* field = product->GetFieldByNameIgnoringWhiteSpace(extreme.fField);
    if (!field) throw Failure(kTBPositionCodeFieldErr, "0x53500kTBPositionCodeFieldKey", extreme.fField);
    extreme.fText = field->GetFormattedContent();
    extreme.fNumber = field->GetContentAsReal();
    return product;
}

PMString TBProductStyle::GetPopulateWith(IHierarchy* item)
{
    // The pagination module leaves the attribute unset on items it was never asked about (any
    // item of a rule placed without pagination): unset is "nothing special", not an error.
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    PMString value;
    if (!attributes || !attributes->GetAttribute(CodeKey("0x92100kTypeAttributeStringKey"), value)) return PMString();
    return value;
}

// Read only for items populated with an item or group: the label is then required.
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
    // that holds one fails rather than being populated without it. A form field's label is
    // read by its own population.
    const bool formField = label.Contains(CodeKey("<formfield"));
    if ((label.Contains(CodeKey("tbscript")) && !formField) || label.Contains(CodeKey("frame:")))
        NotYet("ProcessTBScript_SCRIPTLABEL");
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
