/*
 * Carries out the work around a table's painting: redraw requests, fitting a column to its
 * content, two strips, sprites and the last clicked field. Rows, columns and sprite lists belong
 * to the table model, which the methods query afresh when they need it; the controller itself
 * keeps the strips' items, the clicked field and an activation stamp. Methods with an error code
 * return 2 when an interface they depend on is missing. Sprites live in two model lists, the one
 * from GetSprites and the overlay list, and a click is offered to the first before the second.
 */
#include "TBUITableController.h"

#include "ITBCommands.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBImageSprite.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableRenderer.h"
#include "ITBUIVersionsSprites.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "TBUICogSprite.h"
#include "TBUIFieldReference.h"
#include "TBUISpriteKinds.h"
#include "TBUITestSprite.h"
#include "commands/ICommand.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"

#include <algorithm>
#include <cmath>

REGISTER_IMPLEMENTATION(TBUITableController, kTBUITableControllerImpl)

namespace {

// Shared by every table: the most recently used one has the highest stamp.
uint64 gActivationCounter = 0;

// Gives null for an empty entry and also for a sprite that is not an image sprite, so callers can
// skip both with one test. The index must lie within the list.
ITBImageSprite* ImageSpriteAt(const ITBTableController::SpriteList& sprites, int32 index)
{
    ITBTableSprite* sprite = sprites.GetAt(static_cast<uint32>(index));
    return sprite ? sprite->GetImageSprite() : nullptr;
}

}  // namespace

TBUITableController::TBUITableController(IPMUnknown* boss)
    : CPMUnknown<ITBUITableController>(boss)
{
}

TBUITableController::~TBUITableController() = default;

// The Query helpers from here on hand over a reference that the caller has to give back, which is
// why their results go into an InterfacePtr.
ITBTableController* TBUITableController::QueryTableController() const
{
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

IControlView* TBUITableController::QueryOwnView() const
{
    return static_cast<IControlView*>(QueryInterface(IID_ICONTROLVIEW));
}

IPanelControlData* TBUITableController::QueryParentPanel() const
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    return parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr;
}

// The widget found in the panel is borrowed and not released here; the reference returned is the
// one QueryInterface adds. Without a parent panel or a matching widget the result is null.
ICounterControlData* TBUITableController::QueryScrollBar(const WidgetID& id) const
{
    InterfacePtr<IPanelControlData> panel(QueryParentPanel());
    IControlView* bar = panel ? panel->FindWidget(id, 9999) : nullptr;
    return bar ? static_cast<ICounterControlData*>(bar->QueryInterface(IID_ICOUNTERCONTROLDATA)) : nullptr;
}

// ---- Redraw.

ErrorCode TBUITableController::ForceRedraw(void*, bool16 now)
{
    InterfacePtr<IControlView> view(QueryOwnView());
    if (!view) return 2;
    view->ForceRedraw(nullptr, now);
    return kSuccess;
}

// Marks the whole view for a later paint, where ForceRedraw with kTrue asks for one at once.
ErrorCode TBUITableController::Invalidate()
{
    InterfacePtr<IControlView> view(QueryOwnView());
    if (!view) return 2;
    view->Invalidate(nullptr);
    return kSuccess;
}

// Ignores its arguments and redraws the whole table with the renderer's scroll flag raised. It
// returns null, so callers get no region to work with.
RectRegion* TBUITableController::ViewScrolled(int32*, int32*, RectRegion*)
{
    InterfacePtr<ITBUITableRenderer> renderer(this, IID_ITBUITABLERENDERER);
    // The old value is saved and put back rather than cleared, so a call made while the flag is
    // already raised does not lower it for the outer one.
    const int16 saved = renderer ? renderer->fScrollRedraw : 0;
    if (renderer) renderer->fScrollRedraw = 1;
    // This has to be an immediate redraw: a deferred one would run after the flag has been
    // restored.
    ForceRedraw(nullptr, kTrue);
    if (renderer) renderer->fScrollRedraw = saved;
    return nullptr;
}

// Measures the formatted content of the named field in the interface font and gives the column the
// largest width plus 9. The new width goes both to the model's column and to the field view on a
// command, and the table is then redrawn.
ErrorCode TBUITableController::FitColumnToContent(const PMString& fieldName)
{
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    if (!fonts || !model || !utils) return 2;
    // Every record of the data source, not only the ones the view shows.
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return 2;

    const InterfaceFontInfo& font = fonts->GetFont();
    int32 widest = 0;
    // Empty entries and records without this field are passed over. If none has it, widest stays 0
    // and the column is asked to be 9 wide.
    for (ITBRecord* record : *records) {
        ITBField* field = record ? record->GetFieldByName(fieldName) : nullptr;
        if (!field) continue;
        const PMReal width = StringUtils::PMMeasureString(nullptr, field->GetFormattedContent(), font).X();
        // The fraction is dropped before the margin is added: a widest text of 41.7 counts as 41
        // and asks for 50.
        widest = std::max(widest, static_cast<int32>(width.GetValue()));
    }
    widest += 9;

    Utils<ITBCommands> commands;
    // The panel needs no test of its own, since utils could only be obtained through it.
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVDirtyFieldViewListCmd(panel->GetDSVUIDRef(), nullptr)
                                            : nullptr);
    // The list is queried from the command itself, so the width has to be set on it before
    // ProcessCommand runs.
    InterfacePtr<ITBDSVFieldViewList> views(command, IID_ITBDSVFIELDVIEWLIST);
    if (!views) return 2;
    ITBDSVFieldView* view = views->GetByName(fieldName);
    const int32 index = view ? views->GetVisibleIndex(view) : -1;
    // A field without a view or without a visible column ends here, before the model is resized or
    // the command processed, so nothing has changed.
    if (index < 0) return 2;
    // The field view gets the width that ResizeColumn returns, not the one asked for, so it
    // follows the model if the two differ.
    view->SetWidth(model->ResizeColumn(index, widest));
    commands->ProcessCommand(command);
    ForceRedraw(nullptr, kTrue);
    return kSuccess;
}

// ---- The strips.

namespace {

// What drawing a strip needs: a data source panel's view utilities, the fonts and the palette.
struct StripTools {
    explicit StripTools(const IPMUnknown* table)
        : fPanel(table, IID_ITBPANELUTILS),
          fUtils(fPanel ? fPanel->QueryDSVUtils() : nullptr),
          fFonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS),
          fPalette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS)
    {
    }
    // The panel is left out because a non-null fUtils implies it; DrawConfigurationTabs relies on
    // this when it uses fPanel unchecked.
    bool IsComplete() const { return fUtils && fFonts && fPalette; }

    // Members are initialised in the order of declaration, and fUtils is obtained through fPanel,
    // so fPanel has to stay first.
    InterfacePtr<ITBPanelUtils> fPanel;
    InterfacePtr<ITBDSVUtils> fUtils;
    InterfacePtr<ITBUIInterfaceFonts> fFonts;
    InterfacePtr<ITBUIInterfaceColors> fPalette;
};

}  // namespace

// Builds the items, fits them to the width and paints them, in that order. The items are kept in
// the controller between calls.
ErrorCode TBUITableController::DrawGroupPath(const PMRect& area, IGraphicsPort* port, IGraphicsContext* context, int32)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    const StripTools tools(this);
    if (!model || !tools.IsComplete() || !port) return 2;
    // Without group options the items stay as they were.
    InterfacePtr<ITBDSVGroupOptions> groups(tools.fUtils, IID_ITBDSVGROUPOPTIONS);
    if (groups) fGroupPath.Build(*groups, tools.fFonts->GetFont());
    // Fitting is repeated even when the items were not rebuilt, because the area may have a new
    // width. The fraction is dropped, 120.8 becoming 120, so the items are never fitted to more
    // than the area has.
    fGroupPath.Fit(static_cast<int32>(area.Width().GetValue()));
    fGroupPath.Paint(area, port, context, *tools.fPalette, tools.fFonts->GetFont());
    return kSuccess;
}

ErrorCode TBUITableController::DrawConfigurationTabs(const PMRect& area, IGraphicsPort* port,
                                                     IGraphicsContext* context, int32)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    const StripTools tools(this);
    if (!model || !tools.IsComplete() || !port) return 2;
    InterfacePtr<ITBProject> project(tools.fUtils->QueryProject());
    // A panel without a project is no error: nothing is painted, and the tabs keep the items of
    // the last build.
    if (!project) return kSuccess;
    K2Vector<PMString> names;
    project->GetListOfPresets(names);
    const InterfaceFontInfo& font = tools.fFonts->GetFont();
    const InterfaceFontInfo& headerFont = tools.fFonts->GetHeaderFont();
    // The tabs are rebuilt from the project's presets at each call, so an added or removed preset
    // shows at the next paint.
    fTabs.Build(names, headerFont);
    fTabs.Fit(static_cast<int32>(area.Width().GetValue()));
    const UIDRef view = tools.fPanel->GetDSVUIDRef();
    // Paint asks this callback about a tab by its preset name, and the answer is CompareView's for
    // the panel's view. It captures locals by reference, so it must not be kept beyond this call.
    fTabs.Paint(area, port, context, *tools.fPalette, font, headerFont,
                [&](const PMString& name) { return project->CompareView(view, name) != kFalse; });
    return kSuccess;
}

// ---- Sprites.

ErrorCode TBUITableController::UnplaceImageSprites()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return 2;
    const auto& sprites = model->GetSprites();
    for (int32 i = 0; i < sprites.Length(); ++i)
        if (ITBImageSprite* sprite = ImageSpriteAt(sprites, i)) sprite->SetVisible(0);
    return kSuccess;
}

// Gives the cell's rectangle to the image sprites that belong to it. Finding none still counts as
// success.
ErrorCode TBUITableController::PlaceImageSprite(ITBRecord* record, ITBField* field, const PMRect& cell,
                                                const PMString& key)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return 2;
    const auto& sprites = model->GetSprites();
    for (int32 i = 0; i < sprites.Length(); ++i) {
        ITBImageSprite* sprite = ImageSpriteAt(sprites, i);
        if (!sprite) continue;
        // Record and field are compared by address and the key by content; all three have to
        // match. The loop goes on after a match, so several sprites of one cell all receive the
        // rectangle.
        if (sprite->GetFieldReference().GetProduct() == record && sprite->GetField() == field &&
            sprite->GetCellCommand() == key)
            sprite->SetCellRect(cell);
    }
    return kSuccess;
}

// Empties the whole list, whatever kinds of sprite it holds, and leaves the overlay list alone.
// The result says whether there was anything to remove, which ClearImageSprites uses to redraw
// only when needed.
bool16 TBUITableController::RemoveImageSprites()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model || model->GetSprites().Length() == 0) return kFalse;
    // The model hands its list out read-only; this controller is the one that empties it.
    const_cast<ITBTableController::SpriteList&>(model->GetSprites()).EmptyList();
    return kTrue;
}

ErrorCode TBUITableController::ClearImageSprites()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return 2;
    if (RemoveImageSprites()) ForceRedraw(nullptr, kTrue);
    return kSuccess;
}

// Counts entries of any kind, just as RemoveImageSprites removes them, not only image sprites.
bool16 TBUITableController::HasImageSprites()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    return model && model->GetSprites().Length() > 0;
}

bool16 TBUITableController::HasImageSpriteFor(const ITBProjectProductField& field)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return kFalse;
    const auto& sprites = model->GetSprites();
    for (int32 i = 0; i < sprites.Length(); ++i) {
        ITBImageSprite* sprite = ImageSpriteAt(sprites, i);
        if (sprite && sprite->GetFieldReference() == field) return kTrue;
    }
    return kFalse;
}

bool16 TBUITableController::HitTestImageSprites(int32 x, int32 y)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return kFalse;
    const auto& sprites = model->GetSprites();
    for (int32 i = 0; i < sprites.Length(); ++i) {
        ITBTableSprite* sprite = sprites.GetAt(static_cast<uint32>(i));
        if (sprite && sprite->HitTest(x, y)) return kTrue;
    }
    return kFalse;
}

// The first sprite in list order that lies under the point takes the click, and later ones there
// do not see it.
bool16 TBUITableController::ClickImageSprite(IEvent* event, int32 x, int32 y, bool16 doubleClick)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return kFalse;
    const auto& sprites = model->GetSprites();
    for (int32 i = 0; i < sprites.Length(); ++i) {
        ITBTableSprite* sprite = sprites.GetAt(static_cast<uint32>(i));
        if (!sprite || !sprite->HitTest(x, y)) continue;
        if (doubleClick)
            sprite->DoubleClick(event, x, y);
        else
            sprite->Click(event, x, y);
        // Returning at once means the list is not read again after the sprite's handler has run,
        // so the handler may change it.
        return kTrue;
    }
    return kFalse;
}

// Offers the click to the model's own sprites first and to the overlay sprites only if none of
// those took it. This path passes on single clicks only.
bool16 TBUITableController::ClickSpriteAt(IEvent* event, int32 x, int32 y)
{
    if (ClickImageSprite(event, x, y, kFalse)) return kTrue;
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return kFalse;
    const auto& sprites = model->GetOverlaySprites();
    for (int32 i = 0; i < sprites.Length(); ++i) {
        ITBTableSprite* sprite = sprites.GetAt(static_cast<uint32>(i));
        if (!sprite || !sprite->HitTest(x, y)) continue;
        sprite->Click(event, x, y);
        return kTrue;
    }
    return kFalse;
}

// Reports the selected image of the first sprite in the list, or an empty rectangle if that one is
// not an image sprite, in which case out is left unchanged. The returned reference is to a static
// shared by all tables and overwritten by the next successful call, so copy it if it has to last.
const PMRect& TBUITableController::GetImageSpriteField(ITBProjectProductField& out)
{
    static const PMRect kNone(0, 0, 0, 0);
    static PMRect shown;
    InterfacePtr<ITBTableController> model(QueryTableController());
    ITBImageSprite* first = model ? ImageSpriteAt(model->GetSprites(), 0) : nullptr;
    if (!first) return kNone;
    out = first->GetSelectedImageReference();
    shown = first->GetSelectedImageBounds();
    return shown;
}

// The preview goes to the table passed in, which need not be the one this controller serves. No
// redraw is requested here.
ErrorCode TBUITableController::AddImagePreviewSprite(ITBTableController* table, const ITBProjectProductField& cell)
{
    if (!table) return 2;
    table->AddSprite(new TBUITestSprite(table, this, cell, PMPoint(0, 0)));
    return kSuccess;
}

// The text argument is not used, and this method requests no redraw itself.
void TBUITableController::AddBusySprite(const PMString&)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<IControlView> view(QueryOwnView());
    if (!model) return;
    // Added, not set: several cogs may be shown at once, and each leaves by its kind.
    model->AddOverlaySprite(new TBUICogSprite(nullptr, model.get(), view.get()));
}

// Brings the highlighter in line with the front document: present while its version data names a
// field, removed otherwise.
ErrorCode TBUITableController::UpdateVersionsHighlight()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return 2;
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    InterfacePtr<ITBVersionData> versions(front, IID_ITBVERSIONDATA);
    // Having no front document leads here too, because the version data queried from a null
    // document is null.
    if (!versions || versions->GetVersionField().IsEmpty()) {
        // Removing by kind leaves other overlay sprites, such as busy cogs, in place.
        model->RemoveSprites(TBUISpriteKind::kVersionsHighlighter);
        return kSuccess;
    }
    InterfacePtr<IControlView> view(QueryOwnView());
    // Only the size of the view's box is used, with its origin moved to zero: a box from (10, 20)
    // to (210, 120) gives (0, 0) to (200, 100).
    const PMRect box = view ? view->GetBBox() : PMRect();
    Utils<ITBUIVersionsSprites> sprites;
    ITBTableSprite* highlighter =
        sprites ? sprites->NewVersionsHilighterSprite(model.get(), PMRect(0, 0, box.Width(), box.Height())) : nullptr;
    // If no new highlighter can be made, the old one goes as well, so that it does not show an
    // outdated state.
    if (!highlighter) {
        model->RemoveSprites(TBUISpriteKind::kVersionsHighlighter);
        return 2;
    }
    // Set under its kind rather than added like the cogs, so repeated updates do not pile up
    // highlighters.
    model->SetOverlaySprite(highlighter, TBUISpriteKind::kVersionsHighlighter);
    return kSuccess;
}

// ---- Activation and the clicked field.

void TBUITableController::StampActivation()
{
    // The counter is raised before it is copied, so the first stamp is 1 and each later call gets
    // a higher one.
    fActivationStamp = ++gActivationCounter;
}

void TBUITableController::SetClickedField(const ITBProjectProductField& field)
{
    fClickedField = field;
}

// Resolves a copy, so fClickedField keeps the reference as it was clicked and each call resolves
// it anew against the current data.
void TBUITableController::GetClickedField(ITBProjectProductField& out)
{
    TBUIFieldReference resolved;
    resolved = fClickedField;
    resolved.ResolveToDataRecord();
    out = resolved;
}
