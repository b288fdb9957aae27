// An observer that follows what the user works in hears each change of the front document
// while it is attached, and nothing once detached.

#include "UITestFixture.h"

#include "base/UID.h"
#include "session/IActiveContext.h"
#include "ui/ActiveSelectionObserver.h"

#include <gtest/gtest.h>

namespace {

class FrontDocumentLog : public ActiveSelectionObserver {
public:
    FrontDocumentLog() : ActiveSelectionObserver(nullptr) {}
    void AddRef() const override {}
    void Release() const override {}
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }

    std::vector<UID> fFrontDocuments;

protected:
    void HandleActiveContextChanged(const IActiveContext::ContextChange& change) override
    {
        if (change.fChangedPart == kActiveContextDocumentPart)
            fFrontDocuments.push_back(GetActiveContext()->GetContextDocumentRef().GetUID());
    }
};

using ActiveSelectionObserverTest = UITest;

TEST_F(ActiveSelectionObserverTest, HearsTheFrontDocumentChangeOnlyWhileAttached)
{
    FrontDocumentLog log;
    IActiveContext* context = GetExecutionContextSession()->GetActiveContext();
    ASSERT_NE(context, nullptr);
    log.AutoAttach();
    context->SetContextDocument(UIDRef(nullptr, UID(7)));
    context->SetContextDocument(UIDRef(nullptr, UID(7)));  // already in front: nothing told
    context->SetContextDocument(UIDRef());
    log.AutoDetach();
    context->SetContextDocument(UIDRef(nullptr, UID(9)));
    EXPECT_EQ(log.fFrontDocuments, (std::vector<UID>{UID(7), kInvalidUID}));
}

}  // namespace
