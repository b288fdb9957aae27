/*
 * Makes one selection for its owning object, the first time QuerySelection is called with make
 * set, and keeps it. Later calls share that selection, while PeekSelection looks at it without
 * creating one. The view record is separate storage, handed out by reference for callers to change
 * in place.
 */
#include "DocumentSelection.h"

#include "SelectionManager.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

namespace {

class DocumentSelection : public CPMUnknown<IDocumentSelection> {
public:
    explicit DocumentSelection(IPMUnknown* boss) : CPMUnknown<IDocumentSelection>(boss) {}

    ISelectionManager* QuerySelection(bool make) override
    {
        if (!fSelection && make) {
            InterfacePtr<ISelectionManager> made(
                static_cast<ISelectionManager*>(CreateObject(kAbstractSelectionBoss, IID_ISELECTIONMANAGER)));
            if (!made) return nullptr;
            // A document's root object belongs to its database; the session's to none.
            static_cast<SelectionManager*>(made.get())->Initialise(::GetDataBase(this));
            // Stored only after Initialise, so PeekSelection can't hand out a selection that
            // doesn't know its database yet.
            fSelection = std::move(made);
        }
        // This reference is the caller's; the member keeps its own.
        if (fSelection) fSelection->AddRef();
        return fSelection.get();
    }

    SelectionManager* PeekSelection() const override { return static_cast<SelectionManager*>(fSelection.get()); }

    std::vector<std::string>& GetViewRecord() override { return fViewRecord; }

private:
    InterfacePtr<ISelectionManager> fSelection;
    std::vector<std::string> fViewRecord;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(DocumentSelection, kDocumentSelectionImpl)
