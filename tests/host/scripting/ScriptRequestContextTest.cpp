// The context a script request runs in: the request keeps it, and an object that no database
// of its own holds is held in the context's database, while documents, page items and text in
// a story stay in theirs.

#include "ScriptingTestFixture.h"

#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "scripting/IScript.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/IScriptTextRange.h"
#include "scripting/ScriptInfo.h"
#include "scripting/TextAttrScriptUtility.h"
#include "testing/DocumentBuilder.h"

namespace {

class ScriptRequestContextTest : public ScriptingTest {
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "Text").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fFrame = builder.GetFrame(0);
        fStory = builder.GetStory(0);
        fOther = DocumentBuilder().Pages(1).Build();
        ASSERT_NE(fOther, UIDRef::gNull);
    }

    static InterfacePtr<IScript> Text(const UIDRef& story)
    {
        InterfacePtr<IScriptTextRange> range(
            static_cast<IScriptTextRange*>(CreateObject(kTextScriptBoss, IID_ISCRIPTTEXTRANGE)));
        if (range) range->Set(story, 0, 1);
        return InterfacePtr<IScript>(range, IID_ISCRIPT);
    }

    UIDRef fDocument, fFrame, fStory, fOther;
};

TEST_F(ScriptRequestContextTest, ARequestKeepsItsContextAndObjectsOutsideAnyDatabaseAreHeldInItsOne)
{
    InterfacePtr<IScriptRequestData> request(
        static_cast<IScriptRequestData*>(CreateObject(kScriptRequestDataBoss, IID_ISCRIPTREQUESTDATA)));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetRequestContext().GetDataBase(), nullptr) << "no context until one is given";

    InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kJavaScriptManagerBoss));
    ASSERT_TRUE(manager);
    IDataBase* other = fOther.GetDataBase();
    request->SetRequestContext(
        ScriptInfo::RequestContext(ScriptInfo::EngineContext(manager, 7, PMString("en_GB")), other));
    const ScriptInfo::RequestContext& context = request->GetRequestContext();
    EXPECT_EQ(context.GetDataBase(), other);
    EXPECT_EQ(context.GetEngineContext().GetManager(), manager.get());
    EXPECT_EQ(context.GetEngineContext().GetFormatIdentifier(), 7u);

    // Text of no story is held where the request works, and nowhere without a context.
    InterfacePtr<IScript> loose = Text(UIDRef::gNull);
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->GetDataBase(context), other);
    EXPECT_EQ(loose->GetDataBase(ScriptInfo::RequestContext()), nullptr);
    EXPECT_EQ(TextAttrScriptUtility(loose, context).GetTargetDataBase(), other);

    // Objects a document holds stay in it, whatever the context says.
    IDataBase* own = fDocument.GetDataBase();
    EXPECT_EQ(Text(fStory)->GetDataBase(context), own);
    EXPECT_EQ(TextAttrScriptUtility(Text(fStory), context).GetTargetDataBase(), own);
    for (const UIDRef& held : {fFrame, fDocument}) {
        InterfacePtr<IScript> script(held, IID_ISCRIPT);
        ASSERT_TRUE(script);
        EXPECT_EQ(script->GetDataBase(context), own);
        EXPECT_EQ(script->GetDataBase(ScriptInfo::RequestContext()), own);
    }
}

}  // namespace
