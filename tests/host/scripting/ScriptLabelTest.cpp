// Script labels on page items: set through the script utilities as undoable commands,
// kept with the document.

#include "ScriptingTestFixture.h"

#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptPreferences.h"
#include "scripting/ScriptObject.h"
#include "testing/DocumentBuilder.h"

namespace {

// Sets labels on a text frame through the script utilities, then checks the tags, the undo steps
// and the global error state. SetUp builds a one-page document whose frame is the item under test
// and fetches the JavaScript manager, which Context turns into the engine context that SetLabel
// passes on. Label reads the tag straight from the item, so writing and reading take separate
// paths.
class ScriptLabelTest : public ScriptingTest {
protected:
    void SetUp() override
    {
        // The base starts the host, which the builder and the manager lookup need.
        ScriptingTest::SetUp();
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "Label me").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fItem = builder.GetFrame(0);
        fManager.reset(Utils<IScriptUtils>()->QueryScriptManager(kJavaScriptManagerBoss));
        ASSERT_TRUE(fManager);
    }

    void TearDown() override
    {
        // The manager reference is released while the host still runs, because the base destroys
        // the host.
        fManager.reset();
        ScriptingTest::TearDown();
    }

    ScriptInfo::EngineContext Context() const
    {
        InterfacePtr<IScriptPreferences> preferences(fManager, IID_ISCRIPTPREFERENCES);
        return ScriptInfo::EngineContext(fManager, preferences->GetFormatIdentifier(), preferences->GetLocale());
    }

    ErrorCode SetLabel(const UIDRef& item, const PMString& key, const PMString& value) const
    {
        InterfacePtr<IScript> script(item, IID_ISCRIPT);
        return Utils<IScriptUtils>()->SetScriptLabel(ScriptObject(script), Context(), key, value);
    }

    PMString Label(const PMString& key) const
    {
        InterfacePtr<IScriptLabel> label(fItem, IID_ISCRIPTLABEL);
        // The marker keeps an item without the label interface apart from a key that was not set,
        // which reads as an empty string.
        return label ? label->GetTag(key) : PMString("<no labels>");
    }

    UIDRef fDocument;
    UIDRef fItem;
    InterfacePtr<IScriptManager> fManager;
};

TEST_F(ScriptLabelTest, EachLabelSetIsOneUndoStep)
{
    InterfacePtr<IScript> script(fItem, IID_ISCRIPT);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->GetObjectType(), kPageItemObjectScriptElement);
    IDataBase* db = fDocument.GetDataBase();

    ASSERT_EQ(SetLabel(fItem, "price", "12.50"), kSuccess);
    ASSERT_EQ(SetLabel(fItem, IScriptLabel::kDefaultScriptLabelKey, "frame A"), kSuccess);
    ASSERT_EQ(SetLabel(fItem, "price", "13.00"), kSuccess);
    EXPECT_EQ(Label("price"), PMString("13.00"));
    EXPECT_EQ(Label(IScriptLabel::kDefaultScriptLabelKey), PMString("frame A"));
    // Setting "price" a second time counts as a step of its own, and building the document left
    // none.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 3);
    EXPECT_EQ(CmdUtils::GetUndoStepName(db), PMString("Set Label"));

    // Undoing the last set restores the earlier price instead of removing the key. The next two
    // undos take away "frame A" and then the first price, leaving no tags.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Label("price"), PMString("12.50"));
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    InterfacePtr<IScriptLabel> labels(fItem, IID_ISCRIPTLABEL);
    EXPECT_EQ(labels->GetTagCount(), 0);
    // Two redos out of three bring back 12.50 and "frame A" but not 13.00.
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(labels->GetTagCount(), 2);
    // The default key comes first although "price" was set first, so tags are not listed in the
    // order of setting.
    EXPECT_EQ(labels->GetNthTagKey(0), PMString(IScriptLabel::kDefaultScriptLabelKey));
    EXPECT_EQ(labels->GetNthTagKey(1), PMString("price"));
    EXPECT_EQ(Label("price"), PMString("12.50"));
}

TEST_F(ScriptLabelTest, LabelsAreSavedWithTheDocument)
{
    ASSERT_EQ(SetLabel(fItem, "id", "K-100"), kSuccess);
    const IDFile file(fSandbox / "Labelled.tzdoc");
    DocumentManager& documents = DocumentManager::Get();
    ASSERT_EQ(documents.SaveDocumentAs(fDocument, file), kSuccess);
    // The UID is taken before closing, since the old reference belongs to the closed document's
    // database. Paired with the reopened database it finds the item again.
    const UID item = fItem.GetUID();
    ASSERT_EQ(documents.CloseDocument(fDocument), kSuccess);

    UIDRef reopened;
    ASSERT_EQ(documents.OpenDocument(file, &reopened), kSuccess);
    InterfacePtr<IScriptLabel> label(UIDRef(reopened.GetDataBase(), item), IID_ISCRIPTLABEL);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetTag("id"), PMString("K-100"));
}

TEST_F(ScriptLabelTest, FailuresChangeNothingAndLeaveNoErrorBehind)
{
    IDataBase* db = fDocument.GetDataBase();
    InterfacePtr<IScript> script(fItem, IID_ISCRIPT);

    EXPECT_EQ(Utils<IScriptUtils>()->SetScriptLabel(ScriptObject(script), ScriptInfo::EngineContext(), "k", "v"),
              kFailure)
        << "a context without a manager";
    EXPECT_EQ(Utils<IScriptUtils>()->SetScriptLabel(ScriptObject(), Context(), "k", "v"), kFailure) << "no object";
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    ErrorUtils::PMSetGlobalErrorCode(kCancel);
    EXPECT_EQ(SetLabel(fItem, "k", "v"), kCancel) << "a pending error is answered, not cleared";
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kCancel);
    // Reset by hand, because the refused call left the error pending.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    EXPECT_EQ(Label("k"), PMString(""));
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 0);
}

}  // namespace
