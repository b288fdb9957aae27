#pragma once
// Where selections live: on a document's root object the selection of its view, on the
// session the application's selection and what the (absent) view was asked to do. Each
// dies with its owner, so no selection outlives its document.

#include "objectmodel/IPMUnknown.h"
#include "selection/SelectionIDs.h"

#include <string>
#include <vector>

class ISelectionManager;
class SelectionManager;

class IDocumentSelection : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTSELECTION;

    // The selection (one reference): made when `make` is set and there is none yet.
    virtual ISelectionManager* QuerySelection(bool make) = 0;
    // The selection when one was made, without a reference; edits use it.
    virtual SelectionManager* PeekSelection() const = 0;
    // The session's record of what a view would have done.
    virtual std::vector<std::string>& GetViewRecord() = 0;
};
