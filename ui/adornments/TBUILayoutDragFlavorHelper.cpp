#include "TBUILayoutDragFlavorHelper.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBPaginationOptions.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBSnippetImportContext.h"
#include "ITBImageSprite.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "ITBUtils.h"
#include "TBUIFieldReference.h"
#include "TBUIID.h"
#include "TBUIProductDataExchangeHandler.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/ILayoutControlData.h"
#include "layout/FrameUtils.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IPasteboardUtils.h"
#include "layout/ISpread.h"
#include "layout/ITransformFacade.h"
#include "layout/TransformUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

REGISTER_IMPLEMENTATION(TBUILayoutDragFlavorHelper, kTBUILayoutDragFlavorHelperImpl)

namespace {

// The dragged field: the image preview's when the table shows one, else the field or image
// last clicked. The cell key holds the image's field command, when it has one.
// The field the table's first image preview shows (its selected image's reference may not
// be known before the preview was drawn).
void LayoutDragPreviewField(IPMUnknown* source, ITBUITableController& table, TBUIFieldReference& reference)
{
    table.GetImageSpriteField(reference);
    if (reference.GetProject() && reference.GetProduct() && reference.GetField()) return;
    InterfacePtr<ITBTableControllerAccess> access(source, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    ITBTableSprite* first = model && model->GetSprites().Length() > 0 ? model->GetSprites().GetAt(0) : nullptr;
    if (ITBImageSprite* preview = first ? first->GetImageSprite() : nullptr) reference = preview->GetFieldReference();
}

bool LayoutDragField(IPMUnknown* source, bool previewOnly, TBUIFieldReference& reference)
{
    InterfacePtr<ITBUITableController> table(source, IID_ITBUITABLECONTROLLER);
    if (!table) return false;
    if (table->HasImageSprites())
        LayoutDragPreviewField(source, *table, reference);
    else if (previewOnly)
        return false;
    else
        table->GetClickedField(reference);
    return true;
}

// The spread's layer of the document's active layer, where dropped items go; kInvalidUID
// when the spread is not a document's or has none.
UID LayoutDragSpreadLayer(const UIDRef& spreadRef)
{
    IDataBase* db = spreadRef.GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    InterfacePtr<ISpread> spread(spreadRef, IID_ISPREAD);
    InterfacePtr<ILayerList> layers(db, db ? db->GetRootUID() : kInvalidUID, IID_ILAYERLIST);
    const UID docLayer = layers ? layers->GetActiveLayerUID() : kInvalidUID;
    if (!document || !spread || !docLayer.IsValid()) return kInvalidUID;
    return spread->GetSpreadLayerUID(docLayer);
}

bool LayoutDragIsComplete(const ITBProjectProductField& reference)
{
    return reference.GetProject() && reference.GetProduct() && reference.GetField();
}

Utils<ITBDebugUtils> LayoutDragLog()
{
    Utils<ITBDebugUtils> debug;
    return debug && debug->IsLogging() ? std::move(debug) : Utils<ITBDebugUtils>();
}

// The step's own failure is of no consequence to the drop: the error it left is cleared.
void LayoutDragForgive()
{
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace

bool TBUILayoutDragFlavorHelper::IsSnippetFileName(const PMString& name)
{
    std::string extension = std::filesystem::path(name.GetUTF8String()).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".idms";
}

DragDropTargetResponse TBUILayoutDragFlavorHelper::CouldAcceptTypes(const IDragDropTarget*, DataObjectIterator* items,
                                                                    const IDragDropSource*,
                                                                    IDragDropController*) const
{
    if (!items || !items->DataExists(TBUITableDragFlavors::kImageFlavor)) return kWontAcceptTargetResponse;
    return DragDropTargetResponse{DragDropTargetResponse::kCopy, TBUITableDragFlavors::kImageFlavor};
}

ErrorCode TBUILayoutDragFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                             const PMPoint& where, const DragDropTargetResponse&)
{
    // The source of the drag being dropped, as the controller has it now: a source kept from
    // an earlier offer could be a panel closed since.
    IDragDropSource* source = controller ? controller->GetSource() : nullptr;
    InterfacePtr<IFlavorHolder> kind(source, IID_IFLAVORHOLDER);
    // Only an image drag is this helper's to place; anything else is left as it was.
    if (!kind || kind->GetDragFlavor() != TBUITableDragFlavors::kImageFlavor) return kSuccess;
    const ErrorCode result = DropOnLayout(target, source, where);
    // The host abandons the drop's sequence on the error, taking back every command in it.
    if (result != kSuccess && ErrorUtils::PMGetGlobalErrorCode() == kSuccess) ErrorUtils::PMSetGlobalErrorCode(result);
    return result;
}

ErrorCode TBUILayoutDragFlavorHelper::DropOnLayout(IDragDropTarget* target, IPMUnknown* source, const PMPoint& where)
{
    InterfacePtr<ILayoutControlData> layout(target, IID_ILAYOUTCONTROLDATA);
    IDocument* document = layout ? layout->GetDocument() : nullptr;
    Utils<IPasteboardUtils> pasteboard;
    if (!document || !pasteboard) return kFailure;
    const UIDRef spread = pasteboard->GetSpreadNearestPoint(::GetUIDRef(document).GetDataBase(), where);
    InterfacePtr<ISpread> isSpread(spread, IID_ISPREAD);
    if (!isSpread) return kFailure;
    if (IsSnippetDrop(source)) return PlaceSnippet(source, spread, where);
    return CreateGraphicFrame(source, spread, where);
}

bool TBUILayoutDragFlavorHelper::IsSnippetDrop(IPMUnknown* source)
{
    TBUIFieldReference reference;
    if (!LayoutDragField(source, true, reference) || !LayoutDragIsComplete(reference)) return false;
    IDFile file;
    if (!reference.GetField()->GetImagePath(reference.GetProject(), reference.GetProduct(), file, nullptr, nullptr,
                                            nullptr))
        return false;
    return IsSnippetFileName(PMString(file.GetPath().filename().string().c_str()));
}

ErrorCode TBUILayoutDragFlavorHelper::CreateGraphicFrame(IPMUnknown* source, const UIDRef& spreadRef,
                                                         const PMPoint& where)
{
    IDataBase* db = spreadRef.GetDataBase();
    TBUIFieldReference reference;
    const UID spreadLayer = LayoutDragSpreadLayer(spreadRef);
    if (!LayoutDragField(source, false, reference)) return kFailure;
    if (!spreadLayer.IsValid() || !LayoutDragIsComplete(reference)) return kFailure;

    // A 100 pt square centred on the drop point, in the spread's space.
    InterfacePtr<IPMUnknown> spreadObject(spreadRef, IID_IBOSS);
    PMPoint centre = where;
    if (spreadObject) InnerToPasteboardMatrix(spreadObject).Inverse().Transform(&centre);
    const PMRect bounds(centre.X() - 50, centre.Y() - 50, centre.X() + 50, centre.Y() + 50);
    const UIDRef frame = FrameUtils::CreateSpline(UIDRef(db, spreadLayer), bounds, IPathGeometry::kRectangle);
    if (!frame.GetDataBase() || frame.GetUID() == kInvalidUID) return kFailure;

    const PMString& command = reference.GetTabularKey();
    if (auto log = LayoutDragLog())
        log->SuperLog(ITBDebugUtils::kLogNormal,
                      "TBUILayoutDragFlavorHelper::CreateGraphicFrame setting computed field command to be '%s'\r\n",
                      command.GetPlatformString().c_str());
    Utils<ITBUtils> utils;
    Utils<ITBCommands> commands;
    if (!utils || !commands) return kFailure;
    if (!command.empty()) utils->SetComputedFieldCommand(frame, command);
    if (auto log = LayoutDragLog()) {
        ITBFieldDefinition* definition = reference.GetField()->GetFieldDefinition();
        log->SuperLog(ITBDebugUtils::kLogNormal,
                      "TBUILayoutDragFlavorHelper::CreateGraphicFrame about to import graphic for record '%s', field "
                      "'%s'\r\n",
                      reference.GetProduct()->GetUniqueIdentifier().GetPlatformString().c_str(),
                      definition ? definition->GetName().GetPlatformString().c_str() : "");
    }
    if (utils->ImportPicture(frame, reference.GetProject(), reference.GetProduct(), reference.GetField(), 0) != kTrue)
        return kFailure;
    if (auto log = LayoutDragLog())
        log->SuperLog(ITBDebugUtils::kLogNormal, "TBUILayoutDragFlavorHelper::CreateGraphicFrame finished importing\r\n");

    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() < 1) return kFailure;
    const UIDRef image(db, hierarchy->GetChildUID(0));
    // The image at its own size, then in the middle of the frame; neither matters enough to
    // refuse the drop.
    if (Utils<ITransformFacade> transform; transform)
        transform->TransformItems(UIDList(image), Transform::ParentCoordinates(), Transform::TransformOrigin(),
                                  Transform::TransformValue::ScaleTo(1.0, 1.0), 2);
    LayoutDragForgive();
    if (InterfacePtr<ICommand> centreContent(commands->QueryCenterContentInFrameCmd(image)); centreContent)
        commands->ProcessCommand(centreContent, 0, nullptr);
    LayoutDragForgive();
    InterfacePtr<ICommand> fit(commands->QueryFitFrameToContentCmd(frame));
    if (!fit) return kFailure;
    return commands->ProcessCommand(fit, 0, nullptr);
}

ErrorCode TBUILayoutDragFlavorHelper::PlaceSnippet(IPMUnknown* source, const UIDRef& spreadRef, const PMPoint& where)
{
    IDataBase* db = spreadRef.GetDataBase();
    TBUIFieldReference reference;
    if (!LayoutDragSpreadLayer(spreadRef).IsValid() || !LayoutDragField(source, true, reference) ||
        !LayoutDragIsComplete(reference))
        return kFailure;
    ITBProject* project = reference.GetProject();
    ITBRecord* record = reference.GetProduct();
    IDFile file;
    if (!reference.GetField()->GetImagePath(project, record, file, nullptr, nullptr, nullptr)) return kFailure;

    InterfacePtr<ITBSnippetImportContext> importer(
        static_cast<ITBSnippetImportContext*>(CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT)));
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    if (!importer || !options) return kFailure;
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    if (!stream || stream->GetStreamState() != IPMStream::kStreamStateGood) return kFailure;
    // The snippet's middle on the drop point, as an image's would be.
    PMPoint point = where;
    UIDList items(db);
    if (importer->ImportSnippetIntoPosition(stream.get(), spreadRef, &point, nullptr, items, PMRect::kCenter)
            .GetErrorCode() != kSuccess)
        return kFailure;

    Utils<ITBClassFactory> factory;
    if (!factory) return kFailure;
    // The factory's wrappers come without a reference: this routine holds the tree's root.
    const TBRefCountedPtr<ITBProductGroupWrapper> top(factory->NewTopLevelGroupWrapper(project), kTrue);
    ITBProductGroupWrapper* product = top.get() ? factory->NewProductWrapper(project, record, 0) : nullptr;
    // A record the model cannot wrap leaves the snippet placed as it came.
    if (!product) return kSuccess;
    product->SetSelected(kTrue);
    product->SetIndexInParent(0);
    top->Append(product);
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!style) return kFailure;
    if (!items.IsEmpty()) {
        style->Initialise(items, top.get(), 0, 13, 0, 0);
        PMString message;
        // A fill that fails takes the whole drop back with it: the user hears why.
        if (const ErrorCode filled = style->PopulateAndApplyPaginationRules(&message); filled != kSuccess) {
            if (filled != kCancel)
                CAlert::ErrorAlert(message.IsEmpty() ? TBError(filled).GetErrorText() : message);
            return filled;
        }
    }
    return kSuccess;
}
