// The text selection suite of a selection (ITextSelectionSuite): sets the text selection
// of the view the selection belongs to.

#include "selection/ISelectionManager.h"
#include "selection/ITextSelectionSuite.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TextSelectionSuite : public CPMUnknown<ITextSelectionSuite> {
public:
    explicit TextSelectionSuite(IPMUnknown* boss) : CPMUnknown<ITextSelectionSuite>(boss) {}

    bool16 SetTextSelection(const UIDRef& story, const RangeData& range, eAction, const RangeData*) override
    {
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        // A view shows one document: text of another is not its to select.
        if (!selection || !story.GetDataBase() || story.GetDataBase() != selection->GetDataBase()) return kFalse;
        return selection->SelectText(story, range);
    }

    bool16 IsTextSelection() const override
    {
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        return selection && selection->GetSelectionKind() == ISelectionManager::kTextSelection ? kTrue : kFalse;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TextSelectionSuite, kTextSelectionSuiteImpl)
