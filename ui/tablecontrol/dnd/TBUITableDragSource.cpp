/*
 * Supplies the outline and the content of a drag that starts in a table, both chosen by the flavor
 * in the boss's IFlavorHolder, which must be set beforehand. Fields, products and images are only
 * promised, whereas page items are added from a library file belonging to the selected row or its
 * group. A library opened for that purpose stays open in fTemporaryLibrary until the drag ends,
 * another one replaces it or the source is destroyed.
 */
#include "TBUITableDragSource.h"

#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBGroupRow.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "TBUIFieldReference.h"
#include "TBUIID.h"
#include "TBUITableDragWords.h"
#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/IPMDataObject.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/ILibraryDragSupport.h"
#include "user/CAlert.h"

#include <vector>

namespace {

using TBUITableDragWords::kField;
using TBUITableDragWords::kImage;
using TBUITableDragWords::kProducts;

// A one-point frame just inside `rect`.
RectRegion RowFrame(const PMRect& rect)
{
    // Subtracting the inset rectangle leaves the border: for 10, 10, 110, 30 the part from 11, 11
    // to 109, 29 is cut out.
    RectRegion frame(rect);
    frame.Subtract(PMRect(rect.Left() + 1, rect.Top() + 1, rect.Right() - 1, rect.Bottom() - 1));
    return frame;
}

PMRect WindowRectToGlobal(const IControlView* view, const PMRect& rect)
{
    return PMRect(view->WindowToGlobal(rect.LeftTop()), view->WindowToGlobal(rect.RightBottom()));
}

InterfacePtr<ITBTableController> QuerySourceModel(const IPMUnknown* boss)
{
    InterfacePtr<ITBTableControllerAccess> access(boss, IID_ITBTABLECONTROLLERACCESS);
    return InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
}

// Null unless exactly one row is selected and it has the wanted type. The row is returned without
// a reference and the local list lets go of it on return, so callers should use it at once and not
// keep it.
TBTableRow* OnlySelectedRow(const IPMUnknown* boss, int8 type)
{
    InterfacePtr<ITBTableController> model(QuerySourceModel(boss));
    if (!model) return nullptr;
    TBRefCountedList<TBTableRow> rows;
    model->GetSelectedRows(rows, nullptr, nullptr, -1);
    if (rows.Length() != 1) return nullptr;
    TBTableRow* row = rows.GetAt(0);
    return row && row->GetRowType() == type ? row : nullptr;
}

bool HasFrontLayoutDocument()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    return front != nullptr;
}

InterfacePtr<IK2ServiceProvider> QueryLibraryProvider()
{
    return InterfacePtr<IK2ServiceProvider>(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
}

bool IsLibraryOpen(ILibraryService* service, const IDFile& file)
{
    for (int32 i = 0; i < service->GetLibraryCount(); ++i) {
        InterfacePtr<ILibrary> library(service->QueryNthLibrary(i));
        if (library && library->GetLibraryFile() == file) return true;
    }
    return false;
}

}  // namespace

TBUITableDragSource::~TBUITableDragSource()
{
    // Covers a source that goes away without DoDragEnd; after a normal end there is nothing left
    // to close.
    CloseTemporaryLibrary();
}

void TBUITableDragSource::DoMakeDragOutline(const PMPoint&, RectRegion& outline) const
{
    outline.Clear();
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    InterfacePtr<ITBTableController> model(QuerySourceModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!holder || !model || !controller || !view) return;
    // Rows and sprites are laid out in the window; the host wants the outline on the screen.
    if (holder->GetDragFlavor() == kImage) {
        TBUIFieldReference reference;
        // Only the rectangle is wanted here; the reference is filled because the call requires
        // one.
        outline = RowFrame(WindowRectToGlobal(view, controller->GetImageSpriteField(reference)));
        return;
    }
    K2Vector<uint32> selected;
    model->GetIndexOfSelectedRows(selected);
    // Rows out of view have no frame; thousands of selected rows are not asked one by one.
    const int64 top = model->GetViewTopRow();
    // 64-bit bounds let the unsigned indexes be compared without wrapping. With top row 100 and 20
    // exposed rows, indexes 100 to 119 are outlined.
    const int64 end = top + model->GetNumberOfExposedRows();
    for (uint32 index : selected) {
        if (index < top || index >= end) continue;
        PMRect rect;
        if (!controller->GetRowRect(static_cast<int32>(index), &rect)) continue;
        outline.Union(RowFrame(WindowRectToGlobal(view, rect)));
    }
}

bool16 TBUITableDragSource::DoAddDragContent(IDragDropController* controller)
{
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    if (!holder || !controller) return kFalse;
    const PMFlavor word = holder->GetDragFlavor();
    if (word == kField) {
        // The field itself goes in where the drop on the layout is handled: the text promised
        // here is only what a text target makes of an empty scrap.
        IDataExchangeHandler* handler = controller->QueryHandler(kTextFlavor);
        if (!handler) return kFalse;
        controller->SetSourceHandler(handler);
        IPMDataObject* item = controller->AddDragItem();
        if (!item) return kFalse;
        item->PromiseFlavor(kUnicodeTextFlavor, 0);
        return kTrue;
    }
    if (word == kProducts || word == kImage) {
        IDataExchangeHandler* handler = controller->QueryHandler(word);
        if (!handler) return kFalse;
        // The handler for the flavor becomes the source handler before the item promises that
        // flavor; no data is put in here.
        controller->SetSourceHandler(handler);
        IPMDataObject* item = controller->AddDragItem();
        if (!item) return kFalse;
        item->PromiseFlavor(word, 0);
        return kTrue;
    }
    if (word == kPageItemFlavor) return AddPageItemContent(controller);
    return kFalse;
}

bool16 TBUITableDragSource::AddPageItemContent(IDragDropController* controller)
{
    // With no layout document in front the drag still goes ahead, but without page items, and no
    // library is opened.
    if (!HasFrontLayoutDocument()) return kTrue;
    if (!controller->QueryHandler(kPageItemFlavor)) return kFalse;
    InterfacePtr<IK2ServiceProvider> provider(QueryLibraryProvider());
    InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
    InterfacePtr<ILibraryDragSupport> support(provider, IID_ILIBRARYDRAGSUPPORT);
    if (!service || !support) return kFalse;
    IDFile file;
    PMString name;
    if (!GetDragGeometryFile(file, name)) return kFalse;
    if (!AFile(file).Exists()) {
        // The row says it has stored page items: their file going missing is worth a word.
        PMString message("0x53500kTBGeometryFileMissingKey");
        // The key has to become its translated text before the name and path can be filled in; the
        // path is marked so that it is not translated itself.
        message.Translate();
        StringUtils::ReplaceStringParameters(&message, name,
                                             PMString(file.GetPath().string(), PMString::kDontTranslateDuringCall));
        CAlert::ErrorAlert(message);
        return kFalse;
    }
    // Must be asked before OpenLibrary, since afterwards the file would count as open either way.
    // A library that was already open is not recorded as temporary, so the end of the drag leaves
    // it open.
    const bool wasOpen = IsLibraryOpen(service, file);
    ILibrary* opened = nullptr;
    if (service->OpenLibrary(file, &opened) != kSuccess || !opened) return kFalse;
    InterfacePtr<ILibrary> library(opened);
    if (!wasOpen) {
        // One temporary library is held at a time, so an earlier one is closed before its pointer
        // is replaced.
        CloseTemporaryLibrary();
        // Two owners need two references: `library` releases its own on return, and this one is
        // handed to fTemporaryLibrary. If a step below fails, the library is still closed through
        // that member.
        library->AddRef();
        fTemporaryLibrary.reset(library.get());
    }
    InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
    // Only the library's first asset is dragged; an empty library ends the attempt.
    InterfacePtr<ILibraryAsset> first(assets ? assets->QueryNthAsset(0) : nullptr);
    if (!first) return kFalse;
    const std::vector<LibraryAssetID> ids{first->GetAssetID()};
    return support->AddAssetsToDrag(controller, library, ids) == kSuccess ? kTrue : kFalse;
}

void TBUITableDragSource::DoDragEnd(bool16)
{
    CloseTemporaryLibrary();
}

// Can be called repeatedly: the reset makes a second call return at once, and it happens even when
// the service cannot be found.
void TBUITableDragSource::CloseTemporaryLibrary()
{
    if (!fTemporaryLibrary) return;
    InterfacePtr<ILibraryService> service(QueryLibraryProvider(), IID_ILIBRARYSERVICE);
    if (service) service->CloseLibrary(fTemporaryLibrary);
    fTemporaryLibrary.reset();
}

TBTableRow* TBUITableDragSource::GetSelectedRecordRow() const
{
    return OnlySelectedRow(this, TBTableRow::kPlainRow);
}

TBTableRow* TBUITableDragSource::GetSelectedGroupRow() const
{
    return OnlySelectedRow(this, TBTableRow::kTwistableRow);
}

// A selected record comes first, with its own geometry before its group's; a selected group row is
// tried only when no single record is selected. With several rows selected both lookups give null
// and the result is false. `name` is set on success alone and names the row whose file was found,
// which the missing-file alert then shows.
bool16 TBUITableDragSource::GetDragGeometryFile(IDFile& file, PMString& name) const
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    if (!project) return kFalse;
    if (TBTableRow* row = GetSelectedRecordRow()) {
        ITBRecord* record = row->GetRowRecord();
        if (!record) return kFalse;
        if (record->HasGeometry()) {
            PMString error;
            // Any result but 0 is a failure; its text is shown here, and the group's geometry is
            // not tried instead.
            if (project->GetRecordsAssetFile(record, file, error) != 0) {
                CAlert::ErrorAlert(error);
                return kFalse;
            }
            name = record->GetUniqueIdentifier();
            return kTrue;
        }
        // Panels hold group rows and record rows only, so a record's twistable parent is its group.
        const auto* group = static_cast<const TBGroupRow*>(row->GetParent());
        // The row type is checked before any group method is called, because the cast above does
        // not check it.
        if (!group || group->GetRowType() != TBTableRow::kTwistableRow || group->HasGeometry() != 1) return kFalse;
        if (!group->GetGeometryFile(project, file, 0)) return kFalse;
        name = group->DescribeAsString();
        return kTrue;
    }
    if (TBTableRow* row = GetSelectedGroupRow()) {
        const auto* group = static_cast<const TBGroupRow*>(row);
        if (!group->GetGeometryFile(project, file, 0)) return kFalse;
        name = group->DescribeAsString();
        return kTrue;
    }
    return kFalse;
}

REGISTER_IMPLEMENTATION(TBUITableDragSource, kTBUITableDragSourceImpl)
