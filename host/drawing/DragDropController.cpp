// The session's drag and drop: the controller, a drag's items, the base classes of
// sources, targets and exchange handlers, the widgets' flavour holder and the host's own
// exchange handlers (text, Unicode text, page items).

#include "drawing/CDataExchangeHandlerFor.h"
#include "drawing/CDragDropTarget.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/IDragDropController.h"
#include "drawing/ILibraryAssetDragData.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/IPMDataObject.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ServiceRegistry.h"
#include "session/ISubject.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <algorithm>
#include <cstdio>
#include <map>

// Reads the flavour as four characters, highest byte first: 0x41424344 gives 'ABCD' in quotes. One
// byte outside printable ASCII turns the whole name into hex, so 0x41420001 gives 0x41420001
// without quotes.
std::string FlavorName(PMFlavor flavor)
{
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((flavor >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(flavor));
            return text;
        }
        code += c;
    }
    return "'" + code + "'";
}

IPMDataObject* DataObjectIterator::First()
{
    fNext = 0;
    return Next();
}

// Returns null past the last item and stays there until First starts again. The items are plain
// pointers; for an iterator from the controller they last only until the drag ends.
IPMDataObject* DataObjectIterator::Next()
{
    return fNext < fItems.size() ? fItems[fNext++] : nullptr;
}

// One item with the flavour is enough: for a drag of a text item and a picture item, asking for
// text answers a copy of text. InternalizeDrag fits this, since it passes over items its handler
// can't take.
DragDropTargetResponse DataObjectIterator::FlavorExistsWithPriorityInAllObjects(PMFlavor flavor) const
{
    return DataExists(flavor) ? DragDropTargetResponse{DragDropTargetResponse::kCopy, flavor}
                              : kWontAcceptTargetResponse;
}

bool16 DataObjectIterator::DataExists(PMFlavor flavor) const
{
    return std::any_of(fItems.begin(), fItems.end(),
                       [flavor](IPMDataObject* item) { return item && item->HasFlavor(flavor); })
               ? kTrue
               : kFalse;
}

bool16 CDataExchangeHandlerFor::IsEmpty() const
{
    return fScrap.fText.empty() && fScrap.fBytes.empty() && fScrap.fItems.IsEmpty() ? kTrue : kFalse;
}

DataExchangeResponse CDataExchangeHandlerFor::CanInternalizeData(IPMDataObject* item) const
{
    DataExchangeResponse response;
    if (item && item->HasFlavor(fFlavor)) {
        response.fCanDo = kTrue;
        response.fInternalFlavor = fFlavor;
    }
    return response;
}

// A flavour that was promised but never given data still succeeds and leaves an empty scrap, so
// success here doesn't rule out IsEmpty answering kTrue.
ErrorCode CDataExchangeHandlerFor::Internalize(IPMDataObject* item)
{
    if (!item || !item->HasFlavor(fFlavor)) return kFailure;
    const FlavorData* data = item->GetFlavorData(fFlavor);
    fScrap = data ? *data : FlavorData();
    return kSuccess;
}

// The order of the widget's flavours is its preference, not the order of the items. With a holder
// listing A then B, a drag offering both is answered with A, and one offering only B with B. A
// widget without a flavour holder accepts nothing.
DragDropTargetResponse CDragDropTarget::CouldAcceptTypes(DataObjectIterator* items, const IDragDropSource*,
                                                         IDragDropController*) const
{
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    if (!holder || !items) return kWontAcceptTargetResponse;
    for (PMFlavor flavor : holder->GetFlavors()) {
        const DragDropTargetResponse response = items->FlavorExistsWithPriorityInAllObjects(flavor);
        if (response.CanDrop()) return response;
    }
    return kWontAcceptTargetResponse;
}

// InternalizeDrag has to come first, because it fills the handler and sets what GetTargetHandler
// returns. DoDrop therefore runs only once the data has been taken in.
ErrorCode CDragDropTarget::ProcessDragDropCommand(IDragDropController* controller, const PMPoint& where,
                                                  const DragDropTargetResponse& response)
{
    if (!controller || !response.CanDrop()) return kFailure;
    const ErrorCode taken = controller->InternalizeDrag(response.fFlavor);
    if (taken != kSuccess) return taken;
    return DoDrop(controller->GetTargetHandler(), where);
}

// A target that doesn't override this, or ProcessDragDropCommand, fails its drop, and the
// controller then aborts the command sequence.
ErrorCode CDragDropTarget::DoDrop(IDataExchangeHandler*, const PMPoint&)
{
    return kFailure;
}

namespace {

void RecordDrag(const std::string& action, const std::string& detail = std::string())
{
    UserEvent event;
    event.fKind = UserEventKind::kDrag;
    event.fAction = action;
    event.fDetail = detail;
    HeadlessUser::Get().Record(std::move(event));
}

// %g drops trailing zeros and keeps six significant digits: 12.50 and 0 give (12.5,0).
std::string PointText(const PMPoint& point)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%g,%g)", ToDouble(point.X()), ToDouble(point.Y()));
    return text;
}

// The modifier keys the user holds, as the record names them after the drag's start
// (" holding shift alt"); nothing when none is held.
std::string HeldKeysText()
{
    const uint32 keys = HeadlessUser::Get().GetModifierKeys();
    std::string text;
    if (keys & ModifierKeys::kShift) text += " shift";
    if (keys & ModifierKeys::kOptionAlt) text += " alt";
    if (keys & ModifierKeys::kCommand) text += " cmd";
    if (keys & ModifierKeys::kControl) text += " control";
    return text.empty() ? text : " holding" + text;
}

std::string FlavorList(const std::vector<PMFlavor>& flavors)
{
    std::string out;
    for (PMFlavor flavor : flavors) out += (out.empty() ? "" : " ") + FlavorName(flavor);
    return out.empty() ? "none" : out;
}

// One dragged item. The flavours it offers and the data behind them are kept apart, so a source
// can promise a flavour without supplying its bytes. fFlavors holds no duplicates and keeps the
// order of first promise.
class PMDataObject : public CPMUnknown<IPMDataObject> {
public:
    explicit PMDataObject(IPMUnknown* boss) : CPMUnknown<IPMDataObject>(boss) {}

    void PromiseFlavor(PMFlavor flavor, uint32) override
    {
        if (!HasFlavor(flavor)) fFlavors.push_back(flavor);
    }
    bool16 HasFlavor(PMFlavor flavor) const override
    {
        return std::find(fFlavors.begin(), fFlavors.end(), flavor) != fFlavors.end() ? kTrue : kFalse;
    }
    const std::vector<PMFlavor>& GetFlavors() const override { return fFlavors; }
    void SetFlavorData(PMFlavor flavor, const FlavorData& data) override
    {
        // Promising first keeps the rule that every flavour with data is also in fFlavors;
        // HasFlavor looks only there.
        PromiseFlavor(flavor, 0);
        fData[flavor] = data;
    }
    // Null means no data was set, which is also the answer for a flavour that was only promised.
    // Otherwise the pointer leads into fData, and a later SetFlavorData for the same flavour
    // changes what it points at.
    const FlavorData* GetFlavorData(PMFlavor flavor) const override
    {
        auto found = fData.find(flavor);
        return found == fData.end() ? nullptr : &found->second;
    }

private:
    std::vector<PMFlavor> fFlavors;
    std::map<PMFlavor, FlavorData> fData;
};

// The flavours a widget takes, in order of preference: CDragDropTarget::CouldAcceptTypes tries
// them from the front. Adding one again doesn't move it. The drag flavour is a separate value and
// need not be in the list.
class FlavorHolder : public CPMUnknown<IFlavorHolder> {
public:
    explicit FlavorHolder(IPMUnknown* boss) : CPMUnknown<IFlavorHolder>(boss) {}

    void AddFlavor(PMFlavor flavor) override
    {
        if (!HoldsFlavor(flavor)) fFlavors.push_back(flavor);
    }
    void RemoveFlavor(PMFlavor flavor) override { std::erase(fFlavors, flavor); }
    bool16 HoldsFlavor(PMFlavor flavor) const override
    {
        return std::find(fFlavors.begin(), fFlavors.end(), flavor) != fFlavors.end() ? kTrue : kFalse;
    }
    const std::vector<PMFlavor>& GetFlavors() const override { return fFlavors; }
    void SetDragFlavor(PMFlavor flavor, uint32) override { fDragFlavor = flavor; }
    PMFlavor GetDragFlavor() const override { return fDragFlavor; }

private:
    std::vector<PMFlavor> fFlavors;
    PMFlavor fDragFlavor = kNoFlavor;
};

// Runs a whole drag in one call, from source to target, and writes each stage to the user record.
// The state of the current drag lives in the fields between Begin and End; only the handler cache
// outlasts it. Every return after Begin must go through End, or later drags would be refused.
class DragDropController : public CPMUnknown<IDragDropController> {
public:
    explicit DragDropController(IPMUnknown* boss) : CPMUnknown<IDragDropController>(boss) {}

    DragResult RunDrag(IPMUnknown* sourceBoss, const PMPoint& from, const std::string& sourceName,
                       IPMUnknown* targetBoss, const PMPoint& to, const std::string& targetName) override
    {
        // Sources, targets and observers are called while a drag runs, and one of them could start
        // another. It is turned away before it touches the fields of the first.
        if (fInProgress) {
            RecordDrag("refused", "a drag is under way");
            return DragResult::kNoDrag;
        }
        InterfacePtr<IDragDropSource> source(sourceBoss, IID_IDRAGDROPSOURCE);
        if (!source) {
            RecordDrag("refused", sourceName + " is no drag source");
            return DragResult::kNoDrag;
        }
        // Asked before Begin, so a source that declines causes no notification and needs no End.
        if (!source->WillDrag(from)) {
            RecordDrag("will-not-drag", sourceName + " at " + PointText(from));
            return DragResult::kNoDrag;
        }
        RecordDrag("will-drag", sourceName + " at " + PointText(from) + HeldKeysText());
        // Must come before DoAddDragContent, because AddDragItem returns null while no drag is in
        // progress.
        Begin(source);
        RectRegion outline;
        source->DoMakeDragOutline(from, outline);
        RecordDrag("outline", outline.ToString());
        // Both are required: the source must agree and at least one item must have been added.
        if (!source->DoAddDragContent(this) || fItems.empty()) {
            RecordDrag("no-content", sourceName + " gives nothing to drag");
            End(kFalse);
            return DragResult::kNoDrag;
        }
        for (size_t i = 0; i < fItems.size(); ++i)
            RecordDrag("flavors", "item " + std::to_string(i + 1) + ": " + FlavorList(fItems[i]->GetFlavors()));

        InterfacePtr<IDragDropTarget> target(targetBoss, IID_IDRAGDROPTARGET);
        if (!target) {
            RecordDrag("refused", targetName + " takes no drops");
            End(kFalse);
            return DragResult::kRefused;
        }
        // A borrowed pointer: the local target holds the reference until RunDrag returns, and End
        // clears the field before that.
        fTarget = target.get();
        fDropPoint = to;
        target->DoDragEnter(to);
        RecordDrag("enter", targetName + " at " + PointText(to));
        DataObjectIterator items = GetDragItemIterator();
        const DragDropTargetResponse response = target->CouldAcceptTypes(&items, source, this);
        // Only this refusal sends DoDragLeave; an accepted drag goes on to DoDragWithin and the
        // drop. The result is kRefused here, while a drop that was accepted but then failed gives
        // kDropFailed.
        if (!response.CanDrop()) {
            RecordDrag("wont-accept", targetName);
            target->DoDragLeave();
            RecordDrag("leave", targetName + ": no drop");
            End(kFalse);
            return DragResult::kRefused;
        }
        RecordDrag("accept", targetName + (response.fKind == DragDropTargetResponse::kMove ? " move " : " copy ") +
                                 FlavorName(response.fFlavor));
        target->DoDragWithin(to);
        target->DoDragSetCursor();
        RecordDrag("within", targetName + " at " + PointText(to));
        const bool dropped = Drop(target, to, response, targetName);
        End(dropped ? kTrue : kFalse);
        return dropped ? DragResult::kDropped : DragResult::kDropFailed;
    }

    bool16 IsDragInProgress() const override { return fInProgress ? kTrue : kFalse; }
    IDragDropSource* GetSource() const override { return fSource.get(); }
    IDragDropTarget* GetTarget() const override { return fTarget; }

    IPMDataObject* AddDragItem() override
    {
        if (!fInProgress) return nullptr;
        InterfacePtr<IPMDataObject> item(
            static_cast<IPMDataObject*>(CreateObject(kPMDataObjectBoss, IID_IPMDATAOBJECT)));
        if (!item) return nullptr;
        fItems.push_back(std::move(item));
        // The caller gets a borrowed pointer. Adding more items may move the smart pointers in the
        // vector but not the objects, so it stays good until End clears fItems.
        return fItems.back().get();
    }
    DataObjectIterator GetDragItemIterator() const override
    {
        std::vector<IPMDataObject*> items;
        for (const InterfacePtr<IPMDataObject>& item : fItems) items.push_back(item.get());
        return DataObjectIterator(std::move(items));
    }

    // Despite its name, this returns a borrowed pointer that callers must not release: the
    // reference stays in fHandlers. The first registered provider whose handler has the flavour
    // wins and is reused from then on. A miss isn't cached, so a provider registered later can
    // still be found.
    IDataExchangeHandler* QueryHandler(PMFlavor flavor) override
    {
        if (auto found = fHandlers.find(flavor); found != fHandlers.end()) return found->second.get();
        ServiceRegistry& registry = ServiceRegistry::Get();
        for (int32 i = 0; i < registry.GetServiceProviderCount(kDataExchangeHandlerService); ++i) {
            InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(kDataExchangeHandlerService, i));
            InterfacePtr<IDataExchangeHandler> handler(provider, IID_IDATAEXCHANGEHANDLER);
            if (!handler || handler->GetFlavor() != flavor) continue;
            // Taken before the move below, which leaves handler empty.
            IDataExchangeHandler* borrowed = handler.get();
            fHandlers.emplace(flavor, std::move(handler));
            return borrowed;
        }
        return nullptr;
    }
    void SetSourceHandler(IDataExchangeHandler* handler) override { fSourceHandler = handler; }
    IDataExchangeHandler* GetSourceHandler() const override { return fSourceHandler; }

    // Fills the flavour's handler from the first item it can take. With a page item followed by a
    // text item, asking for text skips the first and internalizes the second. A failed Internalize
    // ends the search, and later items are not tried. fTargetHandler is set only on success.
    ErrorCode InternalizeDrag(PMFlavor flavor) override
    {
        IDataExchangeHandler* handler = QueryHandler(flavor);
        if (!handler) {
            RecordDrag("exchange-handler", FlavorName(flavor) + ": none");
            return kFailure;
        }
        // The handler is shared between drags through fHandlers, so it is cleared before this
        // drag's items are tried.
        handler->Clear();
        for (const InterfacePtr<IPMDataObject>& item : fItems) {
            if (!handler->CanInternalizeData(item).fCanDo) continue;
            const ErrorCode taken = handler->Internalize(item);
            RecordDrag("exchange-handler",
                       FlavorName(flavor) + (taken == kSuccess ? " internalized" : " failed to internalize"));
            if (taken != kSuccess) return taken;
            fTargetHandler = handler;
            return kSuccess;
        }
        RecordDrag("exchange-handler", FlavorName(flavor) + ": no item offers it");
        return kFailure;
    }
    IDataExchangeHandler* GetTargetHandler() const override { return fTargetHandler; }

    // Move is the default, and holding Option/Alt makes it a copy: Shift alone gives kTrue, Shift
    // with Alt kFalse. Drop reads the keys just before it calls the target, so the answer reflects
    // them from then on.
    bool16 IsMoveByModifiers() const override
    {
        return fInProgress && (fDropModifiers & ModifierKeys::kOptionAlt) == 0 ? kTrue : kFalse;
    }
    PMPoint GetDropPoint() const override { return fInProgress ? fDropPoint : PMPoint(); }
    // fSource and fTarget are different interfaces, so their addresses can't be compared directly.
    // Both are asked for IID_IBOSS, and the two results are equal when source and target sit on
    // the same object.
    bool16 IsDropOnSource() const override
    {
        if (!fInProgress || !fSource || !fTarget) return kFalse;
        InterfacePtr<IPMUnknown> source(fSource.get(), IID_IBOSS);
        InterfacePtr<IPMUnknown> target(fTarget, IID_IBOSS);
        return source && source == target ? kTrue : kFalse;
    }

private:
    void Begin(IDragDropSource* source)
    {
        fInProgress = true;
        // The caller only lends the source, while fSource gives up a reference when it is reset,
        // so one is added here first.
        source->AddRef();
        fSource.reset(source);
        Tell();
    }
    // Observers hear the end while the drag's source, target and handlers can still be asked.
    void End(bool16 dropped)
    {
        // The source hears the result first, then the observers. Both still see fInProgress set,
        // with the items, handlers and drop point in place; clearing starts after the record
        // entry.
        fSource->DoDragEnd(dropped);
        Tell();
        RecordDrag("end", dropped ? "dropped" : "not dropped");
        fInProgress = false;
        fSource.reset();
        fTarget = nullptr;
        fItems.clear();
        // The library a drag's page items came from is that drag's only.
        if (InterfacePtr<ILibraryAssetDragData> library(fSourceHandler, IID_ILIBRARYASSETDRAGDATA); library) {
            // A handler that came from QueryHandler lives on in fHandlers, so an asset or library
            // left here would show up in the next drag.
            library->SetAsset(nullptr);
            library->SetLibrary(nullptr);
        }
        fSourceHandler = nullptr;
        fTargetHandler = nullptr;
        fDropModifiers = 0;
        fDropPoint = PMPoint();
    }
    // The start and the end send the same message, with the controller as its argument. Without a
    // subject on the controller's object, nobody is told.
    void Tell()
    {
        InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
        if (subject) subject->Change(kDragStateChangedMessage, IID_IDRAGDROPSTATEPROTOCOL, this);
    }
    // A target's drop may process commands and then fail: it runs in one abortable sequence,
    // ended as the drop's one undo step or aborted whole.
    bool Drop(IDragDropTarget* target, const PMPoint& to, const DragDropTargetResponse& response,
              const std::string& targetName)
    {
        // The global error is read again after the target returns, so an error left from earlier
        // work would make a good drop look failed.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // The keys held as the button comes up decide between a move and a copy.
        fDropModifiers = HeadlessUser::Get().GetModifierKeys();
        IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
        if (sequence) sequence->SetName(PMString("Drop", PMString::kDontTranslateDuringCall));
        ErrorCode result = target->ProcessDragDropCommand(this, to, response);
        // A target may return kSuccess although a command it processed set the global error. That
        // counts as a failed drop too, and the command's error becomes the result.
        if (result == kSuccess && ErrorUtils::PMGetGlobalErrorCode() != kSuccess)
            result = ErrorUtils::PMGetGlobalErrorCode();
        if (result != kSuccess) {
            CmdUtils::AbortCommandSequence(sequence);
            RecordDrag("drop-failed", targetName + ": error " + std::to_string(result) + ", rolled back");
            // Set after the abort, so that the drop's own error is what callers find, even when
            // the target returned it without setting it globally.
            ErrorUtils::PMSetGlobalErrorCode(result);
            return false;
        }
        CmdUtils::EndCommandSequence(sequence);
        RecordDrag("drop", targetName + " at " + PointText(to));
        return true;
    }

    bool fInProgress = false;
    InterfacePtr<IDragDropSource> fSource;
    IDragDropTarget* fTarget = nullptr;
    std::vector<InterfacePtr<IPMDataObject>> fItems;
    // Owns the handlers for the controller's lifetime, one per flavour. End doesn't clear it.
    // fTargetHandler, when set, points to one of these.
    std::map<PMFlavor, InterfacePtr<IDataExchangeHandler>> fHandlers;
    // Borrowed, as set by the drag source. Nothing here adds a reference, so the handler must live
    // until End has used it.
    IDataExchangeHandler* fSourceHandler = nullptr;
    IDataExchangeHandler* fTargetHandler = nullptr;
    uint32 fDropModifiers = 0;
    PMPoint fDropPoint;
};

// Shares its object with an IDataExchangeHandler. QueryHandler finds this provider through the
// service ID and then asks the same object for the handler, so one provider class serves all three
// handlers.
class ExchangeHandlerProvider : public CServiceProvider {
public:
    explicit ExchangeHandlerProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kDataExchangeHandlerService; }
};

class TextExchangeHandler : public CDataExchangeHandlerFor {
public:
    explicit TextExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss, kTextFlavor) {}
};

// Takes Unicode text, and plain text where an item offers only that.
class UnicodeTextExchangeHandler : public CDataExchangeHandlerFor {
public:
    explicit UnicodeTextExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss, kUnicodeTextFlavor) {}

    bool16 CanConvertExternalFlavor(PMFlavor external) const override
    {
        return external == kUnicodeTextFlavor || external == kTextFlavor ? kTrue : kFalse;
    }
    // Unicode text is preferred when an item has both. An item with plain text only gets a
    // response naming Unicode text as the internal flavour and plain text as the external one.
    DataExchangeResponse CanInternalizeData(IPMDataObject* item) const override
    {
        DataExchangeResponse response = CDataExchangeHandlerFor::CanInternalizeData(item);
        if (!response.fCanDo && item && item->HasFlavor(kTextFlavor))
            response = {kTrue, kUnicodeTextFlavor, kTextFlavor, 0};
        return response;
    }
    // Follows the same choice as CanInternalizeData, and the two must agree, since InternalizeDrag
    // calls this once that one has said yes. The plain text's data is copied as it stands. A null
    // item falls through to the base, which returns kFailure.
    ErrorCode Internalize(IPMDataObject* item) override
    {
        if (item && !item->HasFlavor(kUnicodeTextFlavor) && item->HasFlavor(kTextFlavor)) {
            const FlavorData* data = item->GetFlavorData(kTextFlavor);
            fScrap = data ? *data : FlavorData();
            return kSuccess;
        }
        return CDataExchangeHandlerFor::Internalize(item);
    }
};

// Its object also carries the library drag data, which End resets through the source handler.
class PageItemExchangeHandler : public CDataExchangeHandlerFor {
public:
    explicit PageItemExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss, kPageItemFlavor) {}
};

}  // namespace

// Ties each class to the implementation ID by which the drawing module's class declarations name
// it.
REGISTER_HOST_IMPLEMENTATION(DragDropController, kDragDropControllerImpl)
REGISTER_HOST_IMPLEMENTATION(PMDataObject, kPMDataObjectImpl)
REGISTER_HOST_IMPLEMENTATION(FlavorHolder, kFlavorHolderImpl)
REGISTER_HOST_IMPLEMENTATION(ExchangeHandlerProvider, kExchangeHandlerProviderImpl)
REGISTER_HOST_IMPLEMENTATION(TextExchangeHandler, kTextExchangeHandlerImpl)
REGISTER_HOST_IMPLEMENTATION(UnicodeTextExchangeHandler, kUnicodeTextExchangeHandlerImpl)
REGISTER_HOST_IMPLEMENTATION(PageItemExchangeHandler, kPageItemExchangeHandlerImpl)
