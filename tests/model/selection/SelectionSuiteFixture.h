#pragma once
// The selection suite tests' fixture: a data source "Products" of three records, each with
// Name, Price and Category, a one-page document with a text frame and a frame for tables,
// and the active selection's abstract suite as the panels reach it.

#include "FailingCommand.h"
#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBID.h"
#include "TBPictureOptions.h"
#include "TBProject.h"
#include "TBProjectProductFieldString.h"
#include "TBRecord.h"
#include "TBRuleFieldData.h"
#include "TBTextSelectionSuiteCSB.h"
#include "TBTextUtils.h"

#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "commands/ICommandHistory.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/IIntegratorTarget.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/IStoryLockData.h"
#include "text/ITextModelCmds.h"
#include "text/TextRange.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Field indices of every record: Name, Price, Category.
constexpr int32 kNameIndex = 0;
constexpr int32 kPriceIndex = 1;
constexpr int32 kCategoryIndex = 2;

class TBSelectionSuiteTest : public ModelHostTest {
protected:
    TBSelectionSuiteTest() : ModelHostTest("selsuite") {}

    // "Products" with TB-100, TB-200 and TB-300, each { Name, Price, Category }, none placed;
    // a document whose first story is `fText` and whose second receives the tables.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The session's first idle time settles the workspace, before the data source joins it.
        fHost->RunIdle();
        InterfacePtr<ITBProject> project(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fProject);
        const char* const rows[][4] = {{"TB-100", "Lamp", "9.00", "Lights"},
                                       {"TB-200", "Cushion", "26.00", "Textiles"},
                                       {"TB-300", "Kettle", "0", "Kitchen"}};
        for (const auto& row : rows) {
            auto* record = new TBRecord(PMString(row[0]));
            record->AddField(new TBField(PMString("Name"), PMString(row[1])));
            record->AddField(new TBField(PMString("Price"), PMString(row[2])));
            record->AddField(new TBField(PMString("Category"), PMString(row[3])));
            fProject->AddRecord(record);
        }
        InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : {"Name", "Price", "Category"}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            list->Append(definition);
            for (const char* key : {"TB-100", "TB-200", "TB-300"})
                fProject->FindRecord(PMString(key))->GetFieldByName(PMString(name))->SetFieldDefinition(definition);
        }
        for (const char* key : {"TB-100", "TB-200", "TB-300"})
            fProject->FindRecord(PMString(key))->CreateRegularFieldsFormattedContent();
    }

    // The record's field "Image" holding `file`, a small PNG written into the sandbox's
    // "Images" folder, where the field's definition finds its pictures.
    TBField* AddImageField(const char* key, const char* file, bool missingIsError = false)
    {
        const std::filesystem::path images = fSandbox / "Images";
        std::filesystem::create_directories(images);
        {
            std::ofstream out(images / file, std::ios::binary);
            const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                         0,    0,   40,  0,   0,    0,    30,   8,    2, 0, 0, 0,  0,   0,   0,   0};
            out.write(reinterpret_cast<const char*>(png), sizeof png);
        }
        auto* image = new TBField(PMString("Image"), PMString(file));
        Record(key)->AddField(image);
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString("Image"));
        TBPictureOptions options = definition->GetPictureOptions();
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        options.SetImagePath(PMString(images.string()));
        definition->SetPictureOptions(options);
        definition->SetMissingImageContentIsError(missingIsError ? kTrue : kFalse);
        InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST)->Append(definition);
        image->SetFieldDefinition(definition);
        return image;
    }

    // Rule field data naming the rule "Sale" and the command UPPER('x').
    static TBRuleFieldData SaleData()
    {
        TBRuleFieldData data;
        data.SetRuleName(PMString("Sale"));
        data.SetCommand(WideString(std::u16string(u"UPPER('x')")));
        return data;
    }

    // The data is SaleData's.
    static bool IsSaleData(const TBRuleFieldData& data)
    {
        return data.GetRuleName() == PMString("Sale") && data.GetCommand() == WideString(std::u16string(u"UPPER('x')"));
    }

    // A further product { Name, Price, Category } with the definitions of the first three.
    void AddProduct(const std::string& key, const std::string& name)
    {
        auto* record = new TBRecord(PMString(key.c_str()));
        const std::pair<const char*, std::string> fields[] = {{"Name", name}, {"Price", "1.00"}, {"Category", "More"}};
        for (const auto& [field, content] : fields) {
            auto* made = new TBField(PMString(field), PMString(content.c_str()));
            made->SetFieldDefinition(Field("TB-100", field)->GetFieldDefinition());
            record->AddField(made);
        }
        fProject->AddRecord(record);
        record->CreateRegularFieldsFormattedContent();
    }

    void TearDown() override
    {
        fSuite = InterfacePtr<ITBSelectionSuite>();
        ModelHostTest::TearDown();
    }

    UIDRef BuildDocument(const std::u16string& text)
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(1)
                        .TextFrame(0, PMRect(36, 36, 500, 200), WideString(text))
                        .TextFrame(0, PMRect(36, 220, 500, 500), "Cells")
                        .Build();
        fStory = builder.GetStory(0);
        fCellStory = builder.GetStory(1);
        fTextFrame = builder.GetFrame(0);
        return fDocument;
    }

    ITBSelectionSuite* Suite()
    {
        fSuite = InterfacePtr<ITBSelectionSuite>(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        return fSuite.get();
    }

    ITBRecord* Record(const char* key) const { return fProject->FindRecord(PMString(key)); }
    ITBField* Field(const char* key, const char* name) const { return Record(key)->GetFieldByName(PMString(name)); }

    // A panel's selection: the products given, each with the fields at `columns` selected.
    std::shared_ptr<ITBProductGroupWrapper> Wrapper(const std::vector<const char*>& keys,
                                                    const K2Vector<int32>& columns,
                                                    const K2Vector<int32>& widths = K2Vector<int32>())
    {
        Utils<ITBClassFactory> factory;
        ITBProductGroupWrapper* top = factory->NewTopLevelGroupWrapper(fProject);
        top->AddRef();
        std::shared_ptr<ITBProductGroupWrapper> root(top, [](ITBProductGroupWrapper* held) { held->Release(); });
        root->SetSelectedColumns(columns);
        if (!widths.empty()) root->SetSelectedColumnWidths(widths);
        for (const char* key : keys) {
            ITBProductGroupWrapper* product = factory->NewProductWrapper(fProject, Record(key), 0);
            product->SetSelected(kTrue);
            product->SetSelectedColumns(columns);
            root->Append(product);
        }
        return root;
    }

    // The story as text, '|' for each marker character.
    static std::string Shown(const UIDRef& storyRef)
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
        for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
        return text;
    }

    // "type key field" of the marker at `position`, or "none".
    static std::string MarkerAt(const UIDRef& storyRef, int32 position)
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, position));
        if (!marker) return "none";
        return std::to_string(marker->GetType()) + " " + marker->GetUniqueIdentifier().GetUTF8String() + " " +
               marker->GetFieldName().GetUTF8String();
    }

    std::string StepName() const { return CmdUtils::GetUndoStepName(fDocument.GetDataBase()).GetUTF8String(); }
    void Undo() const
    {
        InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY)->Undo(fDocument);
    }

    // Each cell's text, row by row.
    static void Fill(ITableModel* model, const std::vector<std::vector<const char*>>& texts)
    {
        InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(model));
        InterfacePtr<ITextModelCmds> edit(cells, IID_ITEXTMODELCMDS);
        // From the last cell back, so that the earlier cells' starts stay where they are.
        for (int32 r = static_cast<int32>(texts.size()) - 1; r >= 0; --r)
            for (int32 c = static_cast<int32>(texts[r].size()) - 1; c >= 0; --c) {
                int32 start = 0, length = 0;
                ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(r, c), model, start, length));
                InterfacePtr<ICommand> insert(edit->InsertCmd(start, boost::make_shared<WideString>(texts[r][c])));
                ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
            }
    }

    // The cell's text, '|' for each marker character.
    static std::string CellText(ITableModel* model, int32 r, int32 c)
    {
        InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(model));
        int32 start = 0, length = 0;
        TBTextUtils::GetTableCellStartLength(GridAddress(r, c), model, start, length);
        std::string text = PMString(cells->GetText(start, length - 1)).GetUTF8String();
        for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
        return text;
    }

    // The field placed at a caret at `at` of `story` through the suite (counted, formatted).
    void Place(const UIDRef& story, int32 at, const char* key, const char* field)
    {
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(story, at, 0));
        ASSERT_TRUE(Suite());
        PMString errorText;
        ASSERT_EQ(fSuite->InsertProduct(fProject, Record(key), Field(key, field), PMString(), errorText), kSuccess)
            << errorText.GetUTF8String();
    }

    // The story's insert lock, set by an undoable command as the host's user would.
    static void LockStory(const UIDRef& story, bool16 locked = kTrue)
    {
        InterfacePtr<IStoryLockData> lock(story, IID_ISTORYLOCKDATA);
        ASSERT_TRUE(lock);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        lock->SetInsertLock(locked);
        CmdUtils::EndCommandSequence(sequence);
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    TBProject* fProject = nullptr;  // borrowed from the workspace
    UIDRef fDocument;
    UIDRef fStory;
    UIDRef fCellStory;
    UIDRef fTextFrame;
    InterfacePtr<ITBSelectionSuite> fSuite;
};

