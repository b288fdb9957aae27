#pragma once
// The observer of one open document: it counts the placed fields that commands add to the
// document, counts the table-to-text conversions in progress for the table model observers,
// and refreshes a versioned document when the data source it is linked to changes. Attached
// from the document's creation or opening to its closing (TBDocWchResponder).

#include "base/UID.h"
#include "session/IObserver.h"

class ICommand;

class TBDocObserver : public CObserver {
public:
    explicit TBDocObserver(IPMUnknown* boss);
    ~TBDocObserver() override;

    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
    // Attaches to the document for its hierarchy and command-manager protocols and to the
    // workspace for project changes; AutoDetach leaves all three.
    void AutoAttach() override;
    void AutoDetach() override;

    void VersionDataUpdate(MessageID message, ISubject* subject, PMIID protocol, void* changedBy);
    void HierarchyUpdate(MessageID message, ISubject* subject, PMIID protocol, void* changedBy);
    void CommandManagerUpdate(MessageID message, ISubject* subject, PMIID protocol, void* changedBy);
    // Raises, in one command, the placed count of the field each field frame of `items`
    // shows. A failure of that command is swallowed: it never fails the command that added
    // the items.
    void IncrementPlacedCount(const UIDList& items);

    // Table-to-text conversions being processed now, across all documents.
    static int32 fInTableToText;
};
