// An observer that follows what the user works in hears each change of the front document
// and of the front document's selection while it is attached, and nothing once detached.

#include "UITestFixture.h"

#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "session/IActiveContext.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "tables/TablesIDs.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModelCmds.h"
#include "ui/ActiveSelectionObserver.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <sstream>

namespace {

class FrontDocumentLog : public ActiveSelectionObserver {
public:
    FrontDocumentLog() : ActiveSelectionObserver(nullptr) {}
    void AddRef() const override {}
    void Release() const override {}
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }

    std::vector<UID> fFrontDocuments;
    // One line per selection message: kind, changed targets, "edit" when an edit moved it.
    std::vector<std::string> fSelections;

protected:
    void HandleActiveContextChanged(const IActiveContext::ContextChange& change) override
    {
        if (change.fChangedPart == kActiveContextDocumentPart)
            fFrontDocuments.push_back(GetActiveContext()->GetContextDocumentRef().GetUID());
    }
    void HandleSelectionChanged(const SelectionMessage* message) override
    {
        std::ostringstream line;
        line << message->GetSelectionKind();
        const std::pair<PMIID, const char*> targets[] = {
            {IID_ILAYOUTTARGET, " layout"}, {IID_ITEXTTARGET, " text"}, {IID_ITABLETARGET, " table"}};
        for (const auto& [iid, name] : targets)
            if (message->WasInterfaceChanged(iid)) line << name;
        if (message->IsCausedByEdit()) line << " edit";
        fSelections.push_back(line.str());
    }
};

using ActiveSelectionObserverTest = UITest;

TEST_F(ActiveSelectionObserverTest, HearsTheFrontDocumentChangeOnlyWhileAttached)
{
    FrontDocumentLog log;
    IActiveContext* context = GetExecutionContextSession()->GetActiveContext();
    ASSERT_NE(context, nullptr);
    log.AutoAttach();
    log.AutoAttach();  // attached once
    context->SetContextDocument(UIDRef(nullptr, UID(7)));
    context->SetContextDocument(UIDRef(nullptr, UID(7)));  // already in front: nothing told
    context->SetContextDocument(UIDRef());
    log.AutoDetach();
    context->SetContextDocument(UIDRef(nullptr, UID(9)));
    EXPECT_EQ(log.fFrontDocuments, (std::vector<UID>{UID(7), kInvalidUID}));
}

// Kinds: 0 nothing, 1 layout, 2 text, 3 table.
TEST_F(ActiveSelectionObserverTest, HearsWhatTheActiveSelectionHoldsAndWhichTargetsChanged)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 300), "Hello world").TextFrame(0, PMRect(36, 320, 500, 700), "");
    const UIDRef document = builder.Build();
    const UIDRef story = builder.GetStory(0);
    InterfacePtr<ITableModel> table(TableUtils::CreateTable(builder.GetStory(1), 2, 2), IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    Utils<ISelectionUtils> selection;
    FrontDocumentLog log;
    log.AutoAttach();

    ASSERT_TRUE(selection->SelectText(story, 6, 5));
    ASSERT_TRUE(selection->SelectText(story, 6, 5));  // the same again: nothing told
    // Typing before the selection moves it: told at the end of the edit.
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> insert(
        commands->InsertCmd(0, boost::make_shared<WideString>(WideString(std::u16string_view(u"Oh, ")))));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    ASSERT_TRUE(selection->SelectItems(UIDList(builder.GetFrame(0))));
    ASSERT_TRUE(selection->SelectCells(::GetUIDRef(table.get()), GridArea(0, 0, 1, 2)));
    selection->DeselectAll();
    log.AutoDetach();
    ASSERT_TRUE(selection->SelectText(story, 0, 1));

    EXPECT_EQ(log.fSelections,
              (std::vector<std::string>{"2 text", "2 text edit", "1 layout text", "3 layout table", "0 table"}));
    (void)document;
}

// Selections of a document behind the front one are not the active selection: they are not
// told until that document comes to the front, which tells its selection as it stands.
TEST_F(ActiveSelectionObserverTest, ASelectionBehindTheFrontDocumentIsToldWhenItComesToTheFront)
{
    DocumentBuilder first;
    const UIDRef behind = first.Pages(1).TextFrame(0, PMRect(36, 36, 500, 300), "Behind").Build();
    const UIDRef behindStory = first.GetStory(0);
    DocumentBuilder second;
    const UIDRef front = second.Pages(1).TextFrame(0, PMRect(36, 36, 500, 300), "Front").Build();
    DocumentManager::Get().SetFrontDocument(front);
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> behindSelection(selection->QuerySelection(behind));
    ASSERT_TRUE(behindSelection);

    FrontDocumentLog log;
    log.AutoAttach();
    ASSERT_TRUE(behindSelection->SelectText(behindStory, RangeData(1, 3)));
    EXPECT_TRUE(log.fSelections.empty());
    DocumentManager::Get().SetFrontDocument(behind);
    EXPECT_EQ(log.fSelections, (std::vector<std::string>{"2 layout text table"}));
    log.AutoDetach();
}

}  // namespace
