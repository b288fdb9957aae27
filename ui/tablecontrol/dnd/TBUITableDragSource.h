#pragma once
// The drag source of a table: what a drag that the table's event handler started carries,
// chosen by the word the handler wrote into the widget's flavour holder. 'TBFs' (a column's
// field) promises Unicode text, 'PROD' (rows or cells) and 'TBIm' (a cell's image) promise
// the plug-in's own flavours, and the page-item word gives the page items stored for the
// one selected record or group. The outline is a one-point frame around each selected row
// in view (or around the image preview of an image drag), in global coordinates.
//
// A page-item drag opens the stored geometry's library file for the time of the drag and
// closes it when the drag ends, unless the user had it open already.

#include "drawing/CDragDropSource.h"
#include "objectmodel/InterfacePtr.h"

class IDFile;
class ILibrary;
class ITBRecord;
class PMString;
class TBTableRow;

class TBUITableDragSource : public CDragDropSource {
public:
    explicit TBUITableDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
    ~TBUITableDragSource() override;

    bool16 WillDrag(const PMPoint&) const override { return kTrue; }
    void DoMakeDragOutline(const PMPoint& where, RectRegion& outline) const override;
    bool16 DoAddDragContent(IDragDropController* controller) override;
    void DoDragEnd(bool16 dropped) override;

    // The one selected row when it is a record row (or a group row), else nil.
    TBTableRow* GetSelectedRecordRow() const;
    TBTableRow* GetSelectedGroupRow() const;
    // The stored geometry of the one selected row (a record's own, else its group's) and the
    // name it goes by; false when it has none. A record whose asset file cannot be named
    // tells the user why.
    bool16 GetDragGeometryFile(IDFile& file, PMString& name) const;

private:
    bool16 AddPageItemContent(IDragDropController* controller);
    void CloseTemporaryLibrary();

    InterfacePtr<ILibrary> fTemporaryLibrary;
};
