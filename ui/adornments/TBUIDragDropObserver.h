#pragma once
// The layout drop observer, on the session: once the host has dropped a field or a field
// specifier dragged out of the record panel or a panel table into text, it puts the field
// (tagged with its record) or the specifier in at the selection the drop left. A drop made
// with Option (Alt) held, and drags of rows the observer has no part in, are left as the
// host made them.

#include "session/IObserver.h"

class IDragDropController;

class TBUIDragDropObserver : public CObserver {
public:
    explicit TBUIDragDropObserver(IPMUnknown* boss);
    ~TBUIDragDropObserver() override;

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    static void InsertDroppedField(int32 code);
};
