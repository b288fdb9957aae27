// The class factory: reached on the utility boss, it makes every kind of the plug-ins' own
// objects fresh, in its default state, with the ownership its kind has.

#include "FilesHostFixture.h"
#include "InertProject.h"

#include "ITBCellFormattingOptions.h"
#include "ITBClassFactory.h"
#include "ITBDSVFieldView.h"
#include "ITBFieldDefinition.h"
#include "ITBHTMLTable.h"
#include "ITBLUAExecutionContext.h"
#include "ITBLUAProcessor.h"
#include "ITBLogFile.h"
#include "ITBObjectRegistry.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBTabularData.h"
#include "ITBTextOptions.h"
#include "ITBTextTag.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBCellFormattingOptions.h"
#include "TBClassMakers.h"
#include "TBComplexField.h"
#include "TBDSVFieldView.h"
#include "TBError.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBGroupWrapper.h"
#include "TBHTMLTable.h"
#include "TBLUAExecutionContext.h"
#include "TBLUAProcessor.h"
#include "TBLogFile.h"
#include "TBNumericOptions.h"
#include "TBPlaceCountInvalHandler.h"
#include "TBProductWrapper.h"
#include "TBRecord.h"
#include "TBRecordRow.h"
#include "TBRefCountedPtr.h"
#include "TBTabularData.h"
#include "TBTextOptions.h"
#include "TBTextTag.h"
#include "TBTopLevelGroupWrapper.h"
#include "TBUIImageCache.h"
#include "TBXMLClassMapper.h"
#include "TBXMLNode.h"

#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <memory>

namespace {

// A project that only counts its references, so that holders can be seen to take and
// give back theirs.
class CountingProject : public InertProject<ITBProject> {
public:
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    // Counting has to work through const pointers, hence the mutable counter.
    void AddRef() const override { ++fCount; }
    // Deletes nothing at zero, because the tests keep this object on the stack.
    void Release() const override { --fCount; }
    PMString GetProjectName() const override { return PMString("Shop"); }

    // Starts with the test's own reference: 1 means that every holder has given its reference
    // back, 2 that one still has it.
    mutable int32 fCount = 1;
};

// Fetches the factory from the utility boss for each test, so the tests go the way that callers in
// the plug-ins go, not straight to the implementing class.
class TBClassFactoryTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        fFactory =
            InterfacePtr<ITBClassFactory>(static_cast<ITBClassFactory*>(UtilsBoss::QueryUtils(IID_ITBCLASSFACTORY)));
        ASSERT_TRUE(fFactory) << "the class factory is an add-in of the utility boss";
    }
    void TearDown() override
    {
        // Let go before the base stops the host, since the factory is an add-in living in that
        // host.
        fFactory = InterfacePtr<ITBClassFactory>();
        FilesHostFixture::TearDown();
    }

    // Two calls give two distinct objects of class `Concrete`, neither referenced yet;
    // the first reference taken and dropped destroys each.
    template <class Concrete, class Make>
    void ExpectFreshCounted(Make make)
    {
        // `auto` is whatever type the factory method returns, often an interface; the cast to
        // Concrete further down checks the class behind it.
        auto* first = make();
        auto* second = make();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(static_cast<void*>(first), static_cast<void*>(second));
        // A fresh object belongs to nobody yet. A caller who takes no reference leaks it, and one
        // who releases without having added a reference breaks the count.
        EXPECT_EQ(first->GetRefCount(), 0);
        EXPECT_EQ(second->GetRefCount(), 0);
        EXPECT_NE(dynamic_cast<Concrete*>(first), nullptr) << typeid(Concrete).name();
        // The count goes from 0 to 1 and back to 0, which destroys the object and makes it give up
        // whatever it holds. The totals checked after all the kinds were made depend on this.
        for (auto* object : {first, second}) {
            object->AddRef();
            object->Release();
        }
    }

    InterfacePtr<ITBClassFactory> fFactory;
};

TEST_F(TBClassFactoryTest, EveryCountedKindIsMadeFreshWithNoReference)
{
    const ITBClassFactory* f = fFactory.get();
    CountingProject project;
    // kTrue makes the pointer add a reference of its own, which brings the new record from 0 to 1.
    TBRefCountedPtr<ITBRecord> record(new TBRecord(PMString("K1")), kTrue);

    ExpectFreshCounted<TBRecord>([f] { return f->NewRecord(); });
    ExpectFreshCounted<TBField>([f] { return f->NewField(); });
    ExpectFreshCounted<TBComplexField>([f] { return f->NewComplexField(); });
    ExpectFreshCounted<TBFieldDefinition>([f] { return f->NewFieldDefinition(); });
    ExpectFreshCounted<TBDSVFieldView>([f] { return f->NewFieldView(); });
    // The wrappers get the shared project and record, so a reference they failed to return would
    // show in the two counts at the end.
    ExpectFreshCounted<TBTopLevelGroupWrapper>([f, &project] { return f->NewTopLevelGroupWrapper(&project); });
    ExpectFreshCounted<TBGroupWrapper>([f] { return f->NewGroupWrapper(1); });
    ExpectFreshCounted<TBProductWrapper>(
        [f, &project, &record] { return f->NewProductWrapper(&project, record.get(), 0); });
    ExpectFreshCounted<TBXMLNode>([f] { return f->NewXMLNode(); });
    ExpectFreshCounted<TBTextTag>([f] { return f->NewTextTag(); });
    ExpectFreshCounted<TBRecordRow>([f, &record] { return f->NewRecordRow(record.get()); });
    ExpectFreshCounted<TBXMLClassMapper>([f] { return f->NewXMLClassMapper(); });
    ExpectFreshCounted<TBHTMLTable>([f] { return f->NewHTMLTable(); });
    ExpectFreshCounted<TBTabularData>([f] { return f->NewTabularData(); });
    ExpectFreshCounted<TBCellFormattingOptions>([f] { return f->NewCellFormattingOptions(); });
    ExpectFreshCounted<TBUIImageCache>([f] { return f->NewImageCache(); });
    ExpectFreshCounted<TBLUAProcessor>([f] { return f->NewLUAProcessor(); });

    EXPECT_EQ(project.fCount, 1) << "every wrapper gave back the project it held";
    EXPECT_EQ(record->GetRefCount(), 1) << "every row and wrapper gave back the record it held";
}

TEST_F(TBClassFactoryTest, UncountedKindsBelongToTheCaller)
{
    // Declared ahead of the objects that use it, so it is destroyed after them; the execution
    // context at the end depends on that.
    CountingProject project;
    // These kinds have no reference count. The caller deletes them, which a unique_ptr does here
    // even when an assertion ends the test early.
    std::unique_ptr<TBNumericOptions> numeric(fFactory->NewNumericOptions());
    EXPECT_EQ(numeric->GetName(), PMString("0x53500kTBWholeNumberFormatStringKey"));
    EXPECT_EQ(numeric->GetMask(), PMString("#.;-#."));
    EXPECT_EQ(numeric->GetCategory(), TBNumericOptions::kFormatCategoryNumber);
    // Filling in the defaults does not count as a change; the first setter call with a new mask
    // does.
    EXPECT_FALSE(numeric->IsDirty());
    numeric->SetMask(PMString("#.##"));
    EXPECT_TRUE(numeric->IsDirty());

    std::unique_ptr<ITBTextOptions> text(fFactory->NewTextOptions());
    ASSERT_NE(dynamic_cast<TBTextOptions*>(text.get()), nullptr);
    EXPECT_TRUE(text->GetTagged());
    EXPECT_EQ(text->GetHTMLType(), ITBTextOptions::kHTMLTypeEN);
    EXPECT_EQ(text->GetIgnoreWhitespaceChars().Units(),
              u" \u0007\u0008\t\n\r\u00A0\u00AD\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A")
        << "the default list, caret codes converted";
    text->SetPrefix(text->GetPrefix());
    EXPECT_FALSE(text->GetDirty()) << "an unchanged value marks nothing";
    // The first real change brings the revision to 1, so setting the same prefix before did not
    // count either.
    text->SetPrefix(PMString("^t"));
    EXPECT_EQ(text->GetRevisionNumber(), 1);

    // The title is marked as not to be translated, so it is taken as it stands and not looked up
    // as a string key.
    std::unique_ptr<ITBLogFile> log(fFactory->NewLogFile(PMString("Report", PMString::kDontTranslateDuringCall)));
    ASSERT_NE(dynamic_cast<TBLogFile*>(log.get()), nullptr);
    EXPECT_EQ(log->GetTitle(), PMString("Report"));

    std::unique_ptr<IInvalHandler> handler(fFactory->NewPlaceCountInvalHandler());
    ASSERT_NE(dynamic_cast<TBPlaceCountInvalHandler*>(handler.get()), nullptr);
    EXPECT_EQ(handler->GetID(), kTBPlaceCountInvalHandlerID);
    EXPECT_EQ(handler->EndCollectingInvals(), nullptr) << "nothing collected, nothing for the host";

    // The context keeps a bare pointer to the project: the count is still 1 while the context is
    // alive. Whoever makes a context must keep the project alive for as long as it is used.
    std::unique_ptr<ITBLUAExecutionContext> context(fFactory->NewLUAExecutionContext(&project, 7));
    auto* concrete = dynamic_cast<TBLUAExecutionContext*>(context.get());
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->GetProject(), &project);
    EXPECT_EQ(concrete->GetFlag(), 7);
    EXPECT_EQ(project.fCount, 1) << "the context does not hold its project";
}

// A build whose subsystem left a kind without its maker: the factory says so instead of
// handing out nil.
TEST_F(TBClassFactoryTest, AKindWithoutItsMakerIsAnInternalError)
{
    // Empties one slot of the shared table of makers for the length of a scope. The destructor
    // puts it back however the scope is left; otherwise later tests in the same process would find
    // no maker for text tags.
    struct MakerTakenAway {
        TBClassMakers& fMakers = ClassMakers();
        // Members are initialised in the order of their declaration, so the table is bound first,
        // then the maker saved, and the constructor's body clears the slot last.
        decltype(TBClassMakers::fNewTextTag) fSaved = fMakers.fNewTextTag;
        MakerTakenAway() { fMakers.fNewTextTag = nullptr; }
        ~MakerTakenAway() { fMakers.fNewTextTag = fSaved; }
    };
    {
        const MakerTakenAway away;
        try {
            // Has to throw. If it returns, the next line reports the failure, and an exception of
            // another type is not caught here and fails the test as well.
            fFactory->NewTextTag();
            ADD_FAILURE() << "no maker, yet something was made";
        } catch (const TBError& error) {
            EXPECT_EQ(error.GetErrorCode(), kTBUnhandledExceptionErr);
            // The error text names the source file that raised it, which tells a missing maker in
            // the factory from an error raised elsewhere.
            EXPECT_NE(error.GetErrorText().GetUTF8String().find("TBClassFactory.cpp"), std::string::npos)
                << error.GetErrorText().GetUTF8String();
        }
        // Made while the text tag slot is still empty, to show that one missing maker does not
        // disturb the others.
        const std::unique_ptr<ITBTextOptions> options(fFactory->NewTextOptions());
        EXPECT_NE(options, nullptr) << "the other kinds are still made";
    }
    // Runs after the inner scope has ended, when the destructor has put the maker back.
    TBRefCountedPtr<ITBTextTag> tag(fFactory->NewTextTag(), kTrue);
    EXPECT_NE(tag.get(), nullptr) << "made again once its maker is back";
}

TEST_F(TBClassFactoryTest, FieldsDefinitionsColumnsAndTagsStartInTheirDefaults)
{
    TBRefCountedPtr<ITBField> field(fFactory->NewField(), kTrue);
    TBRefCountedPtr<ITBField> complex(fFactory->NewComplexField(), kTrue);
    // IsComplex() belongs to the class and not to the interface, hence the casts. The static ones
    // rest on both makers returning a TBField or a class derived from it.
    EXPECT_FALSE(static_cast<TBField*>(field.get())->IsComplex());
    EXPECT_EQ(dynamic_cast<TBComplexField*>(field.get()), nullptr) << "a plain field";
    EXPECT_TRUE(static_cast<TBField*>(complex.get())->IsComplex());
    // The value is 32: one bit set and no other.
    EXPECT_EQ(static_cast<TBField*>(complex.get())->GetFlags(), 1 << 5);
    EXPECT_TRUE(complex->GetName().empty());

    TBRefCountedPtr<ITBFieldDefinition> definition(fFactory->NewFieldDefinition(), kTrue);
    EXPECT_EQ(definition->GetType(), ITBFieldDefinition::kNoType);
    EXPECT_FALSE(definition->IsKeyField());
    EXPECT_FALSE(definition->IsCustomField());
    EXPECT_TRUE(definition->GetStripWhiteSpace());
    EXPECT_EQ(definition->GetNumericOptions().GetMask(), PMString("#.;-#."));
    EXPECT_TRUE(definition->GetTextOptions().GetContentHasHTMLTags());
    definition->SetName(PMString("Price"));
    // The same name a second time is no change, so the revision below is 3 and not 4.
    definition->SetName(PMString("Price"));
    EXPECT_EQ(definition->GetRawRevisionNumber(), 3) << "2 from the import separators, 1 from the name";
    EXPECT_FALSE(definition->GetName().IsTranslatable());

    ITBDSVFieldView* column = fFactory->NewFieldView();
    // Held by hand instead of by a smart pointer: this reference is the only one, so the Release()
    // at the end destroys the column and it must not be used after that.
    column->AddRef();
    EXPECT_EQ(column->GetWidth(), 100);
    EXPECT_TRUE(column->GetVisible());
    EXPECT_TRUE(column->GetName().empty());
    // Being forced invisible overrides the column's own flag without changing it. GetVisible()
    // answers false while GetVisibleFlag() still answers true, so the user's choice can come back
    // when the force is lifted.
    column->SetForceInvisible(kTrue);
    EXPECT_FALSE(column->GetVisible());
    EXPECT_TRUE(column->GetVisibleFlag());
    column->Release();

    TBRefCountedPtr<ITBTextTag> tag(fFactory->NewTextTag(), kTrue);
    EXPECT_TRUE(tag->GetTagName().empty());
    EXPECT_TRUE(tag->GetStylesheetName().empty());
    EXPECT_EQ(tag->GetAffects(), 0);
    EXPECT_EQ(tag->GetAction(), 0);
}

TEST_F(TBClassFactoryTest, WrappersBuildATreeForTheirProject)
{
    CountingProject project;
    auto* record = new TBRecord(PMString("K1"));
    record->AddField(new TBField(PMString("Price"), PMString("12")));
    // The test's own reference keeps the record alive when the tree below is taken apart; without
    // it, the last wrapper to go would take the record along and the later checks would read freed
    // memory.
    TBRefCountedPtr<ITBRecord> recordHolder(record, kTrue);

    TBRefCountedPtr<ITBProductGroupWrapper> top(fFactory->NewTopLevelGroupWrapper(&project), kTrue);
    // One reference is the test's, the other the wrapper's.
    EXPECT_EQ(project.fCount, 2);
    EXPECT_EQ(top->GetType(), ITBProductGroupWrapper::kGroupWrapper);
    EXPECT_FALSE(top->HasGeometry()) << "the top level carries the wrapper flag 0";
    EXPECT_EQ(top->GetRootProject(), &project);
    EXPECT_EQ(top->GetGroupName(), PMString("TBTopLevelGroupWrapper"));
    EXPECT_EQ(top->GetFirstRecordWrapper(), nullptr);

    // Neither wrapper has a reference yet. Appending hands them to their parent, which is why the
    // test does not release them itself.
    ITBProductGroupWrapper* group = fFactory->NewGroupWrapper(1);
    ITBProductGroupWrapper* product = fFactory->NewProductWrapper(&project, record, 0);
    EXPECT_TRUE(group->HasGeometry());
    EXPECT_EQ(product->GetType(), ITBProductGroupWrapper::kRecordWrapper);
    top->Append(group);
    group->Append(product);
    EXPECT_EQ(product->GetParent(), group);
    EXPECT_EQ(group->IndexPosition(), 0);
    EXPECT_EQ(product->GetName(), PMString("K1"));
    // The group was made without a project, so the answer has to come from further up the tree.
    EXPECT_EQ(group->GetRootProject(), &project) << "asked of the top level";
    EXPECT_EQ(top->GetFirstRecordWrapper(), product);
    EXPECT_NE(top->GetFieldByName(PMString("Price")), nullptr) << "through the first record";
    // Found by way of the first record wrapper in the tree, two levels down. A field that no
    // record has gives null, as the next line shows.
    EXPECT_EQ(top->GetRecordForField(PMString("Price")), record);
    EXPECT_EQ(top->GetProjectForField(PMString("Nope")), nullptr);
    // The holder has one reference and the product wrapper the other.
    EXPECT_EQ(record->GetRefCount(), 2);

    // Destroys the group and with it the product, so `group` and `product` point to nothing from
    // here on. The product gives back its record, and the count falls from 2 to 1.
    EXPECT_TRUE(top->RemoveByIndex(0));
    EXPECT_EQ(record->GetRefCount(), 1) << "the subtree went with its group";
    // The top level is empty now: an index that does not exist is answered with false and changes
    // nothing.
    EXPECT_FALSE(top->RemoveByIndex(0));
}

TEST_F(TBClassFactoryTest, RecordRowsHoldTheirRecord)
{
    TBRefCountedPtr<ITBRecord> record(fFactory->NewRecord(), kTrue);
    TBRecordRow* row = fFactory->NewRecordRow(record.get());
    // 1 for the test's pointer and 1 for the row, which takes its reference on construction.
    EXPECT_EQ(record->GetRefCount(), 2);
    EXPECT_EQ(row->GetRecord(), record.get());
    EXPECT_EQ(row->GetRowType(), TBTableRow::kPlainRow);
    // Updating to null makes the row give up its record at once, while the row itself lives on.
    row->Update(nullptr);
    EXPECT_EQ(record->GetRefCount(), 1);
    // The row was made without a reference, so this pair is what destroys it.
    row->AddRef();
    row->Release();

    // A row without a record is allowed: it answers null and can be destroyed like the others.
    TBRecordRow* empty = fFactory->NewRecordRow(nullptr);
    EXPECT_EQ(empty->GetRecord(), nullptr);
    empty->AddRef();
    empty->Release();
}

TEST_F(TBClassFactoryTest, XMLNodesAndTheFourMapperForms)
{
    TBRefCountedPtr<ITBXMLNode> node(fFactory->NewXMLNode(), kTrue);
    EXPECT_TRUE(node->GetName().empty());
    EXPECT_EQ(node->GetParent(), nullptr);
    node->SetName(PMString("item"));
    // Gives the node one child, at index 0, for the mapper by name to find.
    node->NewChild(PMString("child"));

    TBRefCountedPtr<ITBXMLClassMapper> onNode(fFactory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eRead), kTrue);
    EXPECT_EQ(onNode->GetNode(), node.get());
    EXPECT_TRUE(onNode->IsReading());

    // This form looks up a child of the parent mapper's node by name and stands on the existing
    // node; it does not make a new one.
    TBRefCountedPtr<ITBXMLClassMapper> child(fFactory->NewXMLClassMapper(onNode.get(), PMString("child")), kTrue);
    EXPECT_EQ(child->GetNode(), node->GetNthChild(0));
    // A name that no child has makes the constructor throw, so no object comes back that would
    // need releasing.
    EXPECT_THROW(fFactory->NewXMLClassMapper(onNode.get(), PMString("missing")),
                 TBXMLClassMapper::RuleViolationException)
        << "the constructor's failure reaches the caller";

    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    ASSERT_TRUE(parser);
    // This form starts from a parser and writes: it comes with a root node to which children can
    // be added.
    TBRefCountedPtr<ITBXMLClassMapper> root(
        fFactory->NewXMLClassMapper(parser.get(), PMString(), ITBXMLClassMapper::eWrite), kTrue);
    ASSERT_NE(root->GetNode(), nullptr);
    EXPECT_EQ(root->GetNode()->GetName(), PMString("tabrova"));

    // Children made through the mapper come from the factory too.
    TBRefCountedPtr<ITBXMLClassMapper> made(root->CreateChildNodeMapper(PMString("made")), kFalse);
    EXPECT_NE(dynamic_cast<TBXMLClassMapper*>(made.get()), nullptr);
    EXPECT_EQ(made->GetNode()->GetParent(), root->GetNode());

    // Without arguments the mapper stands on no node and is set to read.
    TBRefCountedPtr<ITBXMLClassMapper> bare(fFactory->NewXMLClassMapper(), kTrue);
    EXPECT_EQ(bare->GetNode(), nullptr);
    EXPECT_TRUE(bare->IsReading());
}

TEST_F(TBClassFactoryTest, TablesCellsAndTabularDataGrowOnDemand)
{
    TBRefCountedPtr<ITBHTMLTable> table(fFactory->NewHTMLTable(), kTrue);
    EXPECT_EQ(table->GetRowCount(), 0);
    // The arguments are column, then row: asking for column 2 of row 1 makes the table grow to two
    // rows.
    table->GetCell(2, 1).fColSpan = 2;
    table->GetCell(0, 0).fText = PMString("A");
    EXPECT_EQ(table->GetRowCount(), 2);
    // The cell in column 2 spans two, so it covers columns 2 and 3 and the width is 4, although
    // row 0 has just its first cell.
    EXPECT_EQ(table->GetColCount(), 4) << "three cells, the last spanning two";

    TBRefCountedPtr<ITBCellFormattingOptions> options(fFactory->NewCellFormattingOptions(), kTrue);
    EXPECT_TRUE(options->GetCellStyleName().empty());
    EXPECT_TRUE(options->AddRegExReplacement(PMString("a+"), PMString("b")));
    // A pattern that is already there is refused and its replacement stays as it was, so index 0
    // still gives "b" and there is no index 1.
    EXPECT_FALSE(options->AddRegExReplacement(PMString("a+"), PMString("c"))) << "patterns are distinct";
    PMString pattern, replacement;
    ASSERT_TRUE(options->GetRegExReplacement(0, pattern, replacement));
    EXPECT_EQ(replacement, PMString("b"));
    EXPECT_FALSE(options->GetRegExReplacement(1, pattern, replacement));

    TBRefCountedPtr<ITBTabularData> data(fFactory->NewTabularData(), kTrue);
    EXPECT_EQ(data->RowCount(), 0);
    // kDynamic makes the cell when it is missing, which is why the result can be used without a
    // check. Without it GetCell() just looks, and gives null for a cell nobody made.
    data->GetCell(0, 0, ITBTabularData::ICell::kDynamic)->SetData(PMString("x"));
    data->GetCell(1, 1, ITBTabularData::ICell::kDynamic)->SetData(PMString("z"));
    EXPECT_EQ(data->ColCount(), 2);
    ASSERT_NE(data->GetCell(1, 1), nullptr);
    EXPECT_EQ(data->GetCell(1, 1)->GetContent(), PMString("z"));
    // The table is two by two by now, yet this cell was not filled, so it is still null: growing
    // does not create the cells in between.
    EXPECT_EQ(data->GetCell(0, 1), nullptr);
}

TEST_F(TBClassFactoryTest, ImageCachesAreRegisteredForTheirLifetime)
{
    InterfacePtr<ITBObjectRegistry> registry(GetExecutionContextSession(), IID_ITBOBJECTREGISTRY);
    ASSERT_TRUE(registry);
    // The cache enters itself in the registry on construction, before anyone holds a reference to
    // it.
    TBUIImageCache* cache = fFactory->NewImageCache();
    EXPECT_TRUE(cache->IsRegistered());
    EXPECT_TRUE(registry->IsRegistered(cache));
    EXPECT_EQ(cache->GetDownloadState(), TBUIImageCache::kDownloadNotStarted);
    cache->AddRef();
    // The address is kept as a plain number to ask about. The cache is gone after the Release(),
    // and the registry is given the address without the object being touched.
    void* address = cache;
    cache->Release();
    EXPECT_FALSE(registry->IsRegistered(address));
}

TEST_F(TBClassFactoryTest, LogDocumentsNumberTheirEntriesAndWriteXML)
{
    IDTime now;
    ASSERT_TRUE(now.SetTime(2021, 10, 27, 9, 5, 7));
    // Stops the clock so that the date in the written file can be compared exactly; the fixture's
    // TearDown() returns to the system clock.
    HostClock::SetFixedTime(now);
    std::unique_ptr<ITBLogFile> log(fFactory->NewLogFile(PMString("Report", PMString::kDontTranslateDuringCall)));
    ASSERT_NE(log->GetRootElement(), nullptr);
    // A key and value need an entry to go into. Before the first NewEntry() the call gives null
    // and adds nothing, so the file below has no trace of "key".
    EXPECT_EQ(log->AppendToEntry(PMString("key"), PMString("value")), nullptr) << "no entry yet";
    log->NewEntry(nullptr);
    // XML 1.0 has no way to write the character 1, so a value that kept it would make the file
    // unreadable for parsers.
    log->AppendToEntry(PMString("Field"), PMString("Price\x01"));
    log->NewEntry(nullptr);
    log->AppendToEntry(PMString("Count"), 3);

    const IDFile file(fSandbox / "report.xml");
    ASSERT_TRUE(log->Write(file, kFalse, kTrue));
    // Entries are numbered from 1 in the order they were begun, and the number 3 is written as
    // text like the other values.
    EXPECT_EQ(ReadBytes(fSandbox / "report.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<tabrova datetime = \"2021-10-27, 09:05:07\" title = \"Report\" "
              "version = \"17.0.0.20211027(24841)\">\n"
              "\t<logentries>\n"
              "\t\t<entry index = \"1\">\n"
              "\t\t\t<keyvalue key = \"Field\" value = \"Price\"/>\n"
              "\t\t</entry>\n"
              "\t\t<entry index = \"2\">\n"
              "\t\t\t<keyvalue key = \"Count\" value = \"3\"/>\n"
              "\t\t</entry>\n"
              "\t</logentries>\n"
              "</tabrova>\n")
        << "the control character is left out of the value";

    // The format can be changed after a write: the entries are still there and go out a second
    // time. The CSV ends its lines with a carriage return and line feed, the XML with a line feed
    // alone.
    log->SetOutputFormat(ITBLogFile::kCSV);
    ASSERT_TRUE(log->Write(IDFile(fSandbox / "report.csv"), kFalse, kTrue));
    EXPECT_EQ(ReadBytes(fSandbox / "report.csv"), "\"Field\"\r\n\r\n\"Price\"\r\n\"3\"\r\n")
        << "the heading, the collection's empty row, the entries";
}

TEST_F(TBClassFactoryTest, LuaProcessorsOfferTheProviderObjects)
{
    // The processor can be asked for its commands and its state before it has run anything; the
    // null state has to be expected by callers.
    TBRefCountedPtr<ITBLUAProcessor> processor(fFactory->NewLUAProcessor(), kTrue);
    EXPECT_EQ(processor->GetCommandAvailability(), 0x8DEDE6);
    EXPECT_EQ(processor->GetState(), nullptr) << "no script loaded";
}

}  // namespace
