/*
 * Turns the text stored in an item's script label into actions, some at once and some after the
 * population. ProcessTBScript_SCRIPTLABEL is called per item: it hands the immediate commands to
 * the product style and puts names, deferred commands and Lua labels into two queues. The two
 * PostProcess runs walk those queues later and read each label again from its item, so the queues
 * hold UIDs and not label text. Items that go away in between have to be reported through
 * PostProcess_MarkAsInvalid or be gone from the database, since both runs skip such entries.
 */
#include "TBScriptLabels.h"

#include "ITBLUARuns.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableUtils.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPositionCodes.h"
#include "TBProductStyle.h"
#include "TBStringUtils.h"
#include "TBXMLHelpers.h"

#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace {

// Keywords and attribute names are plain text, and the flag keeps the host from looking them up in
// its translation tables.
PMString LabelText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The label's "tbscript" element, or nil when the label holds none; the parser keeps the tree.
ITBXMLNode* ScriptElement(const PMString& label, InterfacePtr<ITBXMLParser>& parser)
{
    PMString reason;
    parser = ParseLabelXML(label, reason);
    if (!parser) {
        // A parser that fails without a reason is treated as an internal error. With a reason the
        // fault lies in the label, and the text is passed on to the user.
        if (reason.IsEmpty()) throw TBError(__FILE__, __LINE__);
        throw TBError(kTBTableLabelParseErr, reason);
    }
    ITBXMLNode* root = parser->GetRootNode();
    return root ? root->GetUniqueChildNode(LabelText("tbscript"), kFalse) : nullptr;
}

// These names have to match the branches in PostProcessScriptLabels. A name added here alone would
// be queued and then never carried out.
bool IsDeferred(const PMString& command)
{
    return command == LabelText("delete") || command == LabelText("bind");
}

}  // namespace

TBScriptLabelPostProcess::TBScriptLabelPostProcess(const PMString& name, UID item, int16 active, int16 order,
                                                   ITBProductGroupWrapper* product)
    : fName(name), fItem(item), fActive(active), fProcessingOrder(order), fProduct(product)
{
    // The entry keeps a raw pointer, so it counts its own reference, which the destructor gives
    // back.
    if (fProduct) fProduct->AddRef();
}

TBScriptLabelPostProcess::TBScriptLabelPostProcess(const TBScriptLabelPostProcess& other)
    : fName(other.fName),
      fItem(other.fItem),
      fActive(other.fActive),
      fProcessingOrder(other.fProcessingOrder),
      fProduct(other.fProduct)
{
    // Entries are copied whenever a vector grows or is sorted, because the class declares no move
    // operations. Each copy needs its own reference to match its own Release.
    if (fProduct) fProduct->AddRef();
}

TBScriptLabelPostProcess& TBScriptLabelPostProcess::operator=(const TBScriptLabelPostProcess& other)
{
    if (this == &other) return *this;
    // The new product is referenced before the old one is released. When both entries share one
    // product and hold its last references, the other order could destroy it in between.
    if (other.fProduct) other.fProduct->AddRef();
    if (fProduct) fProduct->Release();
    fName = other.fName;
    fItem = other.fItem;
    fActive = other.fActive;
    fProcessingOrder = other.fProcessingOrder;
    fProduct = other.fProduct;
    return *this;
}

TBScriptLabelPostProcess::~TBScriptLabelPostProcess()
{
    if (fProduct) fProduct->Release();
}

PMString TBScriptLabels::GetScriptLabel(IHierarchy* item)
{
    InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
    if (!labels) return PMString();
    PMString label = labels->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey));
    // The label is data from the document and must not be replaced by a translation.
    label.SetTranslatable(kFalse);
    label.StripWhiteSpace();
    // Typing in the host can turn straight quotes into typographic ones, which XML does not accept
    // around attribute values and which would not match as quotes in a call's parameters.
    TBStringUtils::ReplaceSmartQuotes(label);
    return label;
}

// Cuts out the text between the call and its closing parenthesis and splits it. For
// ResizeColumns(a,'b') at position 0 the call has 14 characters, so the text starts at 14, the
// parenthesis is found at 19 and the five characters a,'b' are split.
bool16 TBScriptLabels::GetScriptLabelParameters(IHierarchy* item, const PMString& call, K2Vector<PMString>& parameters)
{
    const PMString label = GetScriptLabel(item);
    if (label.IsEmpty()) return kFalse;
    const int32 at = label.IndexOfString(call);
    if (at < 0) return kFalse;
    const int32 from = at + call.CharCount();
    // The first closing parenthesis ends the list, even one inside quotes, so a parameter cannot
    // contain that character.
    const int32 close = label.IndexOfWChar(')', from);
    if (close < 0) return kFalse;
    PMString rest = label.Substring(from, close - from);
    // The loop relies on GetParameterFromString taking each parameter off the front of rest until
    // none is left. The results are added to what the caller's vector already holds.
    PMString parameter;
    while (TBPositionCodes::GetParameterFromString(rest, parameter)) parameters.push_back(parameter);
    return kTrue;
}

namespace {

// The item anchored at the story position, or kInvalidUID.
UID AnchoredAt(ITextModel* story, int32 position)
{
    // A nil story is answered here, so both public methods may be called without one: they return
    // on the invalid UID before they touch the story.
    if (!story) return kInvalidUID;
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    return strand ? strand->GetOwnedUID(position, kInvalidClass) : kInvalidUID;
}

}  // namespace

PMString TBScriptLabels::GetScriptLabel(ITextModel* story, int32 position)
{
    const UID anchored = AnchoredAt(story, position);
    if (!anchored.IsValid()) return PMString();
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<ITableFrame> table(db, anchored, IID_ITABLEFRAME);
    if (table) {
        InterfacePtr<ITableModel> model(table->QueryModel());
        Utils<ITBTableUtils> tables;
        if (!model || !tables) throw TBError(__FILE__, __LINE__);
        PMString label = tables->GetTablesScriptLabel(model);
        TBStringUtils::ReplaceSmartQuotes(label);
        // A table's own label takes precedence. An empty one does not end the search, and the
        // position is then tried as an anchored page item.
        if (!label.IsEmpty()) return label;
    }
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(QueryPaginationAttributes(story, position));
    if (!attributes) return PMString();
    // The attributes and the hierarchy are interfaces of the same page item, so one leads to the
    // other without another lookup by UID.
    InterfacePtr<IHierarchy> carrier(attributes, IID_IHIERARCHY);
    if (!carrier) throw TBError(__FILE__, __LINE__);
    return GetScriptLabel(carrier);
}

ITBPaginationPageItemAttributes* TBScriptLabels::QueryPaginationAttributes(ITextModel* story, int32 position)
{
    const UID anchored = AnchoredAt(story, position);
    if (!anchored.IsValid()) return nullptr;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<IHierarchy> anchor(db, anchored, IID_IHIERARCHY);
    if (!anchor) return nullptr;
    // The host keeps an anchored page item as the one child of its anchor.
    if (anchor->GetChildCount() < 1) return nullptr;
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(db, anchor->GetChildUID(0),
                                                             IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    // forget hands the reference to the caller. Returning the plain pointer would let the
    // InterfacePtr release it on the way out.
    return attributes.forget();
}

void TBScriptLabels::ProcessTBScript_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product,
                                                 bool16& resizedWidthOnly)
{
    // This return comes before the reset below, so without a product or item the caller's
    // resizedWidthOnly keeps its value.
    if (!product || !item) return;
    resizedWidthOnly = kFalse;
    const PMString label = GetScriptLabel(item);
    if (label.IsEmpty()) return;
    const UID uid = ::GetUID(item);
    // This test comes first, so a label that holds both this text and a tbscript element is run as
    // Lua only. The entry carries the product, because the script runs later in that product's
    // context.
    if (label.Contains(LabelText("frame:"))) {
        fLuaScriptLabels.emplace_back(PMString(), uid, int16(1), int16(1), product);
        return;
    }
    if (!label.Contains(LabelText("<tbscript"))) return;
    // Declared out here because script and its commands are nodes of the parser's tree and are
    // used down to the end of the method.
    InterfacePtr<ITBXMLParser> parser;
    ITBXMLNode* script = ScriptElement(label, parser);
    if (!script) return;
    PMString name, order;
    const bool named = script->GetAttributeValueByName(LabelText("name"), name);
    // Labels without a processingorder attribute all share the order 1.
    int16 processingOrder = 1;
    if (script->GetAttributeValueByName(LabelText("processingorder"), order))
        processingOrder = static_cast<int16>(order.GetAsNumber());
    bool deferred = false;
    for (int32 i = 0; i < script->NoOfChildren(); ++i) {
        ITBXMLNode* command = script->GetNthChild(i);
        if (!command) continue;
        // A deferred command is only noted here. The commands around it still run now, in the
        // order of the label.
        if (IsDeferred(command->GetName()))
            deferred = true;
        else
            RunImmediate(item, product, command, resizedWidthOnly);
    }
    // A label with a name but no deferred command is queued with active 0: it is never run, but
    // PostProcess_FindByName can find its item. The product is nil because the deferred commands
    // do not take one.
    if (named || !name.IsEmpty() || deferred)
        fScriptLabelPostProcesses.emplace_back(name, uid, int16(deferred ? 1 : 0), processingOrder, nullptr);
}

// Finds the style's method for a command name and calls it on fStyle. Two commands stand outside
// the table because their methods have other parameters: resize also reports through
// resizedWidthOnly, and repeatforeachrecord takes no command node.
void TBScriptLabels::RunImmediate(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command,
                                  bool16& resizedWidthOnly)
{
    using Handler = void (TBProductStyle::*)(IHierarchy*, ITBProductGroupWrapper*, ITBXMLNode*);
    static const struct {
        const char* keyword;
        Handler handler;
    } kHandlers[] = {
        {"move", &TBProductStyle::MoveTo_SCRIPTLABEL},
        {"imageresize", &TBProductStyle::ImageResize_SCRIPTLABEL},
        {"rotate", &TBProductStyle::Rotate_SCRIPTLABEL},
        {"offset", &TBProductStyle::ImageOffset_SCRIPTLABEL},
        {"objectstyle", &TBProductStyle::ObjectStyle_SCRIPTLABEL},
        {"zorv-images", &TBProductStyle::ZorvImages_SCRIPTLABEL},
        {"images-import", &TBProductStyle::ImportIMAGES_SCRIPTLABEL},
        {"scale", &TBProductStyle::Scale_SCRIPTLABEL},
    };
    const PMString& keyword = command->GetName();
    const bool resize = keyword == LabelText("resize");
    const bool repeat = keyword == LabelText("repeatforeachrecord");
    Handler handler = nullptr;
    // The keywords in the table differ from one another, so at most one entry matches and the loop
    // needs no early end.
    for (const auto& entry : kHandlers)
        if (keyword == LabelText(entry.keyword)) handler = entry.handler;
    // "topleft", "update" and names of no command do nothing here.
    if (!resize && !repeat && !handler) return;
    // The style is asked for only once a known command is found, so a label with nothing but
    // unknown names passes even without a style.
    if (!fStyle) throw TBError(__FILE__, __LINE__);
    if (resize)
        fStyle->ResizeTo_SCRIPTLABEL(item, product, command, resizedWidthOnly);
    else if (repeat) {
        fStyle->RepeatForEachRecord_SCRIPTLABEL(item, product, PMString(), PMString());
        // Noted after the call has returned, so a repetition that throws does not count as done
        // for HasRepeated.
        fRepeated.push_back(::GetUID(item));
    }
    else
        (fStyle->*handler)(item, product, command);
}

bool16 TBScriptLabels::HasRepeated(UID item) const
{
    return std::find(fRepeated.begin(), fRepeated.end(), item) != fRepeated.end() ? kTrue : kFalse;
}

void TBScriptLabels::PostProcess_MarkAsInvalid(UID item)
{
    // The entries are changed in place and not erased, because a command can lead here while
    // PostProcessScriptLabels walks the queue by index, and erasing would shift the entries still
    // to come.
    for (auto* queue : {&fScriptLabelPostProcesses, &fLuaScriptLabels})
        for (TBScriptLabelPostProcess& entry : *queue)
            if (entry.fItem == item) entry.fItem = kInvalidUID;
}

UID TBScriptLabels::PostProcess_FindByName(const PMString& name) const
{
    for (const TBScriptLabelPostProcess& entry : fScriptLabelPostProcesses)
        if (entry.fName == name) return entry.fItem;
    return kInvalidUID;
}

void TBScriptLabels::PostProcessScriptLabels(IDataBase* db)
{
    std::sort(fScriptLabelPostProcesses.begin(), fScriptLabelPostProcesses.end(),
              [](const TBScriptLabelPostProcess& a, const TBScriptLabelPostProcess& b) {
                  // Orders 1, 5 and 3 run as 5, 3, 1. std::sort does not keep equal elements in
                  // sequence, so labels with the same order have no fixed order among themselves.
                  return a.fProcessingOrder > b.fProcessingOrder;
              });
    // By index: a command may switch entries off while the queue is walked.
    for (size_t i = 0; i < fScriptLabelPostProcesses.size(); ++i) {
        // The copy keeps the item's UID steady while the commands run, even if one of them
        // switches this entry off. Entries further on are read when their turn comes, so a change
        // made to them by then is seen.
        const TBScriptLabelPostProcess entry = fScriptLabelPostProcesses[i];
        // Skips entries that only carry a name, those switched off, and items deleted without
        // notice. Without a database nothing runs.
        if (entry.fActive != 1 || entry.fItem == kInvalidUID || !db || !db->IsValidUID(entry.fItem)) continue;
        InterfacePtr<IHierarchy> item(db, entry.fItem, IID_IHIERARCHY);
        if (!item) continue;
        const PMString label = GetScriptLabel(item);
        // The label was not empty when the entry was queued, so an empty one now means that
        // something changed it in between.
        if (label.IsEmpty()) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBXMLParser> parser;
        PMString reason;
        parser = ParseLabelXML(label, reason);
        if (!parser) {
            if (reason.IsEmpty()) throw TBError(__FILE__, __LINE__);
            throw TBError(kTBTableLabelParseErr, reason);
        }
        ITBXMLNode* root = parser->GetRootNode();
        if (!root) return;
        ITBXMLNode* script = root->GetUniqueChildNode(LabelText("tbscript"), kFalse);
        if (!script) continue;
        // Only the two deferred names are acted on. The other commands of the label already ran
        // during the population and must not run a second time.
        for (int32 c = 0; c < script->NoOfChildren(); ++c) {
            ITBXMLNode* command = script->GetNthChild(c);
            if (!command) continue;
            if (command->GetName() == LabelText("delete"))
                Delete_SCRIPTLABEL(item, command);
            else if (command->GetName() == LabelText("bind"))
                Bind_SCRIPTLABEL(item, command);
        }
    }
}

void TBScriptLabels::PostProcessLUAScriptLabels(IDataBase* db)
{
    for (size_t i = 0; i < fLuaScriptLabels.size(); ++i) {
        // The copy holds its own reference on the product, so the product stays alive through the
        // script even if the queue changes.
        const TBScriptLabelPostProcess entry = fLuaScriptLabels[i];
        // The script needs a record for its project, so an entry whose product has none is passed
        // over without an error.
        ITBProductGroupWrapper* record = entry.fProduct ? entry.fProduct->GetFirstRecordWrapper() : nullptr;
        if (!record || entry.fItem == kInvalidUID || !db || !db->IsValidUID(entry.fItem)) continue;
        InterfacePtr<IHierarchy> item(db, entry.fItem, IID_IHIERARCHY);
        if (!item) continue;
        const PMString label = GetScriptLabel(item);
        ITBUtils::Variables variables;
        // The script reaches its item through this variable, a page item reference made of the
        // database and the UID.
        TBLUARunValues::Variable frame;
        frame.fName = LabelText("frame");
        frame.fType = TBLUARunValues::kVariablePageItem;
        frame.fDocument = UIDRef(db, entry.fItem);
        variables.push_back(frame);
        Utils<ITBLUARuns> runs;
        if (!runs) throw TBError(__FILE__, __LINE__);
        // A label comes with the template, from whoever made it: it gets what the Lua in
        // populated text gets, nothing that reaches files, processes or the network.
        PMString error;
        // The whole label text is the script. It runs in the context of the queued product, with
        // the project of the first record's field at index 0, and error receives the message when
        // the result is zero.
        const int16 done =
            runs->RunCommandInWrapperContext(label, variables, entry.fProduct, record->GetProjectForFieldByIndex(0),
                                             &error, TBLUARunValues::kAllCommands, ITBLUARuns::kWithoutSystemAccess);
        if (done) continue;
        PMString message("0x53500kTBScriptTagKey");
        // The key is translated before anything is added, since the longer text would no longer
        // match a key. The finished message is then marked as not translatable so that the
        // script's own words stay as they are.
        message.Translate();
        message.Append(LabelText(":"));
        message.Append(LabelText("\n"));
        message.Append(LabelText("\n"));
        message.Append(error);
        message.SetTranslatable(kFalse);
        throw TBError(1, message, kTrue);
    }
}
