// Collecting the fields of a data source that is stored but not open: left out, or opened
// first when the collector is asked to.

#include "../project/ScriptedWorkspaceFixture.h"

#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBSelectedFieldsTagProcessor.h"
#include "TBTextUtils.h"

#include "commands/ICommand.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

namespace {

// Builds a project, gives it a specifier, saves it as Shop and closes it, then tags the whole text
// of a one-page document as a field of that project. Two collectors then walk the same text range
// and write to one shared field list. The first must leave the list empty and the project closed.
// The second, built with kOpenDataSources, must add the field and leave one project open.
class TBSelectedFieldsLoadPolicyTest : public ScriptedWorkspaceFixture {};

TEST_F(TBSelectedFieldsLoadPolicyTest, AClosedDataSourceIsOpenedOnlyWhenAsked)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> create(commands->QueryTBNewProjectCmd(PMString("Test")));
    ASSERT_EQ(commands->ProcessCommand(create, kFalse, nullptr), kSuccess);
    UIDRef project = create->GetItemListReference().GetRef(0);
    InterfacePtr<ITBDataProvider>(project, IID_ITBDATAPROVIDER)->SetSpecifier(PMString("shop.test"));
    InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, PMString("Shop"), kTrue));
    ASSERT_EQ(commands->ProcessCommand(save, kFalse, nullptr), kSuccess);
    fManager->CloseProject(project);
    ASSERT_EQ(fManager->CountProjects(), 0);

    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 200), WideString(std::u16string(u"\uFEFFLamp\uFEFF"))).Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    // The text is a marker, four letters and a marker, so the start goes on position 0 and the end
    // on 5. The project name has to match the one given to the save command.
    for (const auto& [at, type] : {std::pair{0, ITBTagBoundsAttrData::eFieldStart}, {5, ITBTagBoundsAttrData::eFieldEnd}})
        ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString("Shop"), PMString("1"),
                                                                PMString("Name"), 0, 0));
    K2Vector<TBProjectProductField> fields;
    {
        TBSelectedFieldsTagProcessor onlyOpen(fields);
        TBTextUtils::ProcessTextModelRange(story, 0, 5, &onlyOpen, 31);
    }
    EXPECT_TRUE(fields.empty());
    EXPECT_EQ(fManager->CountProjects(), 0) << "not opened";
    {
        // The list is still empty after the first walk, so a size of 1 can only come from this
        // one.
        TBSelectedFieldsTagProcessor opening(fields, TBSelectedFieldsTagProcessor::kOpenDataSources);
        TBTextUtils::ProcessTextModelRange(story, 0, 5, &opening, 31);
    }
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].GetField()->GetContent().GetUTF8String(), "Lamp");
    EXPECT_EQ(fManager->CountProjects(), 1);
}

}  // namespace
