#pragma once
// The layout drop observer, on the session: once the host has dropped a field or a field
// specifier dragged out of the record panel or a panel table into text, it puts the field
// (tagged with its record) or the specifier in at the selection the drop left. A drop made
// with Option (Alt) held, and drags of rows the observer has no part in, are left as the
// host made them. Page items a library drag placed (from the catalogue library, or a
// record's stored page items) are populated with the records selected in the data source
// panel; with none selected, or with rule boxes of a relational data source among them, the
// user is told and the dropped items are cleared again.

#include "base/UID.h"
#include "session/IObserver.h"

class IDragDropController;

class TBUIDragDropObserver : public CObserver {
public:
    explicit TBUIDragDropObserver(IPMUnknown* boss);
    ~TBUIDragDropObserver() override;

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    // Whether the project combines data sources (has sub-projects).
    static bool16 IsRelationalDataSource(const UIDRef& project);

private:
    static void InsertDroppedField(int32 code);
    static void PopulateDroppedItems(IDragDropController* controller, int32 code);
};
