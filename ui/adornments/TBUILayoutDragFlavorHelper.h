#pragma once
// The layout's helper for a record's image dragged out of a panel table, the record panel or
// the image preview ('TBIm'): dropped on a page, it becomes a new graphic frame at the drop
// point holding the field's image, fitted and tagged, or, for an image preview whose file is a
// snippet, the snippet's items populated with the record, in the drop's one undoable step. The
// field is read from the table the drag came from, not from the drag's data.

#include "drawing/CDragDropTargetFlavorHelper.h"

class IPMUnknown;
class ITBProjectProductField;

class TBUILayoutDragFlavorHelper : public CDragDropTargetFlavorHelper {
public:
    explicit TBUILayoutDragFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}

    DragDropTargetResponse CouldAcceptTypes(const IDragDropTarget* target, DataObjectIterator* items,
                                            const IDragDropSource* source,
                                            IDragDropController* controller) const override;
    ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse& response) override;

    // Whether a file of this name is a snippet to place rather than an image: its extension,
    // in any case, decides.
    static bool IsSnippetFileName(const PMString& name);

private:
    // `source` is the drag's source widget (its table controller gives the dragged field).
    static ErrorCode DropOnLayout(IDragDropTarget* target, IPMUnknown* source, const PMPoint& where);
    static bool IsSnippetDrop(IPMUnknown* source);
    static ErrorCode CreateGraphicFrame(IPMUnknown* source, const UIDRef& spread, const PMPoint& where);
    // The image preview's snippet file placed with its middle on the drop point and
    // populated with the preview's record.
    static ErrorCode PlaceSnippet(IPMUnknown* source, const UIDRef& spread, const PMPoint& where);
};
