/*
 * Shows a field's images side by side in a panel table and lets the user choose the selected one.
 * The constructor reads the paths and makes one cache for each, so a slot number, a path index and
 * a cache index mean the same image throughout. SlotAt turns a horizontal position into that
 * number for hit tests and clicks. A click can pass the chosen image to the user interface for a
 * drag, and a double click stores it in the field, saves the project and announces the change.
 */
#include "TBTableComponent_Images.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBPanelImagePreviewSize.h"
#include "TBRefCountedPtr.h"

#include "TBPictureOptions.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "session/SessionIDs.h"

#include <algorithm>
#include <cmath>

namespace {

// The panel rows a component spans: one per this many points of preview.
constexpr int32 kImageComponentRowHeight = 20;
// Tool tips are given over this much of each slot, whatever the preview size.
constexpr double kImageComponentTipWidth = 80.0;
// What the panels are told when a field's selected image changed.
constexpr MessageID kImageComponentSelectedImageChange{0x5353C};
// What the project saves after a change of a field's content.
constexpr int32 kImageComponentSaveSelection = 0x101;

}  // namespace

TBTableComponent_Images::TBTableComponent_Images(ITBProject* project, ITBRecord* record, ITBField* field,
                                                 const PMString& columnName, int32 value, int32* leftPosition)
    : TBTableComponent(columnName, 0, 0, kImageComponentRowHeight, leftPosition),
      fField(field),
      fRecord(record),
      fProductField(project, record, field),
      fValue(value)
{
    fPreviewSize = GetPanelImagePreviewSize();
    // Replaces the 0 given to the base class: previews of 80, 120 and 160 span 4, 6 and 8 rows.
    // The division drops a remainder, so 90 also gives 4. The size is read once, so an existing
    // component keeps it after a change of the preference.
    fRowCount = fPreviewSize / kImageComponentRowHeight;
    // Without a field there are no paths, and every later slot search ends at -1.
    if (!fField) return;
    PMString selected;
    fField->GetImageList(fImagePaths, selected);
    const ITBFieldDefinition* definition = fField->GetFieldDefinition();
    const int16 isURL =
        definition && definition->GetPictureOptions().GetLocationType() == TBPictureOptions::kLocationURLLive ? 1 : 0;
    for (int32 i = 0; i < fImagePaths.Length(); ++i) {
        const PMString& path = fImagePaths[static_cast<size_t>(i)];
        // A cache is made for each path, even an equal one, because drawing and double clicks
        // index the caches by slot.
        auto* cache = new TBUIImageCache(1);
        fCaches.Append(cache);
        // The kind of location and the path must be set before Cache, which is not given either of
        // them.
        cache->SetIsURL(isURL);
        cache->SetImageText(path);
        cache->Cache(fProductField, fPreviewSize, 1);
        // The last equal path wins.
        if (path == selected) fSelectedIndex = i;
    }
}

TBTableComponent_Images::~TBTableComponent_Images()
{
    fCaches.EmptyList();
}

// Looks at the horizontal position alone, and both edges of a slot are outside it. With the left
// edge at 140 and a size of 80, 141 to 219 is slot 0, 220 is no slot and 221 is slot 1.
int32 TBTableComponent_Images::SlotAt(ITBTableController* table, double x) const
{
    const double left = GetAdjustedDrawRect(table, nullptr).Left().GetValue();
    for (int32 i = 0; i < fImagePaths.Length(); ++i) {
        const double start = std::trunc(left + static_cast<double>(i) * fPreviewSize);
        if (x > start && x < start + fPreviewSize) return i;
    }
    return -1;
}

bool16 TBTableComponent_Images::HitTest(ITBTableController* table, const PMRect& area)
{
    return SlotAt(table, area.Left().GetValue()) >= 0 ? kTrue : kFalse;
}

// Leaves `text` unchanged when it answers 0. At a preview size of 160, a point 79 to the right of
// a slot's start gets the path as its tip and one 80 to the right gets none.
int16 TBTableComponent_Images::GetToolTipText(ITBTableController* table, const PMRect& area, PMString& text)
{
    const double left = GetAdjustedDrawRect(table, nullptr).Left().GetValue();
    const double x = area.Left().GetValue();
    for (int32 i = 0; i < fImagePaths.Length(); ++i) {
        const double start = std::trunc(left + static_cast<double>(i) * fPreviewSize);
        if (x > start && x < start + kImageComponentTipWidth) {
            text = fImagePaths[static_cast<size_t>(i)];
            return 1;
        }
    }
    return 0;
}

bool16 TBTableComponent_Images::Click(IEvent*, ITBUITableController* ui, ITBTableController* table,
                                      const PMPoint& point, int16 prepareDrag)
{
    const int32 slot = SlotAt(table, point.X().GetValue());
    if (slot < 0) return kFalse;
    if (prepareDrag) {
        PMString command("GETIMAGE(", PMString::kDontTranslateDuringCall);
        // Slots count from 0 and the command from 1, so slot 2 becomes GETIMAGE(3). The product
        // field is built anew from its parts, which replaces the command of an earlier click.
        command.AppendNumber(slot + 1);
        command.Append(PMString(")"));
        fProductField = TBProjectProductField(fProductField.GetProject(), fProductField.GetProduct(),
                                              fProductField.GetField(), command);
        if (ui) ui->SetClickedField(fProductField);
    }
    return kTrue;
}

// Every path answers kFalse, so the result does not tell whether the selection changed. A double
// click on the selected image neither saves nor notifies.
bool16 TBTableComponent_Images::DoubleClick(IEvent*, ITBUITableController* ui, ITBTableController* table,
                                            const PMPoint& point)
{
    const int32 slot = SlotAt(table, point.X().GetValue());
    if (slot < 0 || slot == fSelectedIndex) return kFalse;
    if (fField) {
        // The content as it was, to go back to when the project cannot keep the change.
        TBRefCountedPtr<ITBField> before(fField->Duplicate(), kTrue);
        fField->SetSelectedImage(fCaches.GetAt(static_cast<uint32>(slot))->GetImageText(), fRecord);
        ITBProject* project = fProductField.GetProject();
        PMString error;
        // A nonzero result counts as failure: the field gets its former content back and the
        // method leaves before fSelectedIndex changes, so the two still agree. Without a project
        // nothing is saved and the change stays in the field.
        if (project && project->Save(kImageComponentSaveSelection, error, 0) != 0) {
            before->Clone(fField);
            return kFalse;
        }
    }
    fSelectedIndex = slot;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (!subject) return kFalse;
    // Sent after the field and fSelectedIndex are set, so that observers reading them find the new
    // selection.
    subject->Change(kImageComponentSelectedImageChange, IID_ITBPANELUPDATEPROTOCOL, nullptr);
    if (ui) ui->ForceRedraw(nullptr, kTrue);
    return kFalse;
}

void TBTableComponent_Images::DrawImage(int32 index, IGraphicsPort* port, const PMRect& cell, int16 highlighted,
                                        int16 withOverlays) const
{
    // A negative index, such as the -1 of a failed slot search, draws nothing, and neither does a
    // null port.
    TBUIImageCache* cache = index >= 0 ? fCaches.GetAt(static_cast<uint32>(index)) : nullptr;
    if (cache && port) cache->Draw(port, cell, highlighted, withOverlays);
}
