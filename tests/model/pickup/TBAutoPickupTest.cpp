// The auto pickup as the panels reach it, through the text selection's suite: regular
// templates with and without new records, template and delimiter edge cases, the choice of
// kind, regular expressions (spans checked against perl), character styles, prototypes and
// a document's remembered settings.

#include "FailingCommand.h"
#include "PickupFixture.h"

#include "ITBAutoPickup.h"
#include "ITBAutoPickupData.h"
#include "TBAutoPickupParse.h"
#include "TBTableUtils.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModel.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "text/IStyleInfo.h"
#include "text/StyleUtils.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

class TBAutoPickupTest : public PickupFixture {
protected:
    // Code (key) and Colour; A1 is in the data with an outdated colour.
    void DefineColours() { Define({{"Code", true}, {"Colour"}}, {{"A1", "Old"}}); }

    // The whole primary text selected and picked up.
    ErrorCode Pickup(const char* pattern, const char* recordEnd, int16 addNew, size_t story = 0)
    {
        HeadlessUser::Get().ClearRecord();
        ITBSelectionSuite* suite = SelectText(story, 0, Story(story)->GetPrimaryStoryThreadSpan() - 1);
        if (!suite) return -1;
        const ErrorCode result = suite->AutoPickup(fProject, PMString(pattern), PMString(recordEnd), addNew);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    static ITBAutoPickup* NewPickup()
    {
        return static_cast<ITBAutoPickup*>(CreateObject(kTBAutoPickupBoss, IID_ITBAUTOPICKUP));
    }
};

// Both records' fields are marked, end marker before start, the text written into the
// record, all as one undo step; a key the data lacks stays untagged, a heading "Code" is
// never a record, and "A1*" finds A1 when no record has the star.
TEST_F(TBAutoPickupTest, RegularTemplatesMarkTheRecordsTheDataHas)
{
    DefineColours();
    ASSERT_NO_FATAL_FAILURE(Build({u"Code\tColour\rA1\tRed\rA2\tBlue\rA1*\tGreen\r"}));
    const int32 steps = UndoSteps();
    EXPECT_EQ(Pickup("[Code]^t[Colour]", "^p", 0), kSuccess);
    EXPECT_EQ(Marked(), "Code^tColour^p<A1.Code>A1</>^t<A1.Colour>Red</>^pA2^tBlue^p"
                        "<A1.Code>A1*</>^t<A1.Colour>Green</>^p");
    EXPECT_EQ(Content("A1", "Colour"), "Red") << "marked from the end: the first text is written last";
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_FALSE(Record("A2"));
    EXPECT_FALSE(Record("Code"));
    EXPECT_TRUE(Alerts().empty());

    Undo();
    EXPECT_EQ(Marked(), "Code^tColour^pA1^tRed^pA2^tBlue^pA1*^tGreen^p");
}

// With new records on, A2 joins the data as inserted, is saved and synchronised (its
// placed count), and both of its fields are marked; the heading line still is not a record.
TEST_F(TBAutoPickupTest, NewRecordsAreMadeSavedAndCounted)
{
    DefineColours();
    ASSERT_NO_FATAL_FAILURE(Build({u"Code\tColour\rA1\tRed\rA2\tBlue\rA2\tNavy"}));
    EXPECT_EQ(Pickup("[Code]^t[Colour]", "^p", 1), kSuccess);
    EXPECT_EQ(Marked(), "Code^tColour^p<A1.Code>A1</>^t<A1.Colour>Red</>^p<A2.Code>A2</>^t<A2.Colour>Blue</>^p"
                        "<A2.Code>A2</>^t<A2.Colour>Navy</>");
    ITBRecord* a2 = Record("A2");
    ASSERT_TRUE(a2);
    EXPECT_EQ(a2->GetSynchroniseStatus(), ITBRecord::kInserted);
    EXPECT_EQ(Content("A2", "Colour"), "Blue") << "two lines of one new key make one record";
    EXPECT_EQ(a2->GetFieldByName(PMString("Code"))->GetPlacedCount(), 2) << "synchronised with the document";
    EXPECT_FALSE(Record("Code"));
    EXPECT_TRUE(Alerts().empty()) << Alerts()[0];

    Undo();
    EXPECT_EQ(Marked(), "Code^tColour^pA1^tRed^pA2^tBlue^pA2^tNavy");
    EXPECT_TRUE(Record("A2")) << "records made stay in the data source after undo";
}

// A placement that cannot be counted stops the marking up there and says so; what was done
// before stays, and the request is still one undo step.
TEST_F(TBAutoPickupTest, APickupStoppedPartWayIsReported)
{
    DefineColours();
    ASSERT_NO_FATAL_FAILURE(Build({u"A1\tRed\rA1\tBlue"}));
    {
        FailingCommand refused(kTBIncrementPlacedCountCmdBoss, 2);
        EXPECT_EQ(Pickup("[Code]^t[Colour]", "^p", 0), kFailure);
    }
    EXPECT_EQ(Marked(), "A1^tRed^p<A1.Code>A1</>^t<A1.Colour>Blue</>");
    EXPECT_EQ(Content("A1", "Colour"), "Blue");
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("stopped part-way: the placement of the field \"Code\" of \"A1\""), std::string::npos)
        << alerts[0];
    Undo();
    EXPECT_EQ(Marked(), "A1^tRed^pA1^tBlue");
}

// Template and delimiter cases over one story each: the marked result, or nothing.
TEST_F(TBAutoPickupTest, TemplatesAndDelimiters)
{
    DefineColours();
    const struct {
        const char* fName;
        std::u16string fText;
        const char* fPattern;
        const char* fRecordEnd;
        const char* fExpected;
    } cases[] = {
        {"a stray ] is literal", u"A1]Red\r", "[Code]][Colour]", "^p", "<A1.Code>A1</>]<A1.Colour>Red</>^p"},
        {"an unclosed [ names the rest", u"A1\tRed\r", "[Code]^t[Colour", "^p", "<A1.Code>A1</>^t<A1.Colour>Red</>^p"},
        {"^p^p splits at empty lines only", u"A1\rRed\r\rA2\rBlue", "[Code]^p[Colour]", "^p^p",
         "<A1.Code>A1</>^p<A1.Colour>Red</>^p^pA2^pBlue"},
        {"a leading delimiter makes no record", u"\rA1\tRed", "[Code]^t[Colour]", "^p",
         "^p<A1.Code>A1</>^t<A1.Colour>Red</>"},
        {"a record end ending in a field does nothing", u"A1\tRed\r", "[Code]^t[Colour]", "[Colour]", "A1^tRed^p"},
        {"an end template before the delimiter", u"A1\tRed\r", "[Code]^t", "^t[Colour]^p",
         "<A1.Code>A1</>^t<A1.Colour>Red</>^p"},
        {"a group delimiter matches either character", u"A1\tRed\nA1\tBlue\r", "[Code]^t[Colour]", "(^p^n)",
         "<A1.Code>A1</>^t<A1.Colour>Red</>\n<A1.Code>A1</>^t<A1.Colour>Blue</>^p"},
        {"an automatic page number keeps the positions", u"\x18\tA1\tRed\r", "[*]^t[Code]^t[Colour]", "^p",
         "\x18^t<A1.Code>A1</>^t<A1.Colour>Red</>^p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        ASSERT_NO_FATAL_FAILURE(Build({c.fText}));
        EXPECT_EQ(Pickup(c.fPattern, c.fRecordEnd, 0), kSuccess);
        EXPECT_EQ(Marked(), c.fExpected);
        EXPECT_TRUE(Alerts().empty());
    }
}

// The parse model on its own: what a template splits into, and what each parse gives.
TEST_F(TBAutoPickupTest, TemplatesSplitAndParse)
{
    const auto split = [](const char* text) {
        std::string out;
        for (const TBParseElement& element : TBParseElements::FromTemplate(PMString(text)))
            out += (element.fType == TBParseElement::kFieldName ? "F:" : "T:") + element.fText.GetUTF8String() + " ";
        return out;
    };
    EXPECT_EQ(split("No. [Code]\t"), "T:No.  F:Code T:\t ");
    EXPECT_EQ(split("a]b[]c[Name"), "T:a]b T:c F:Name ");

    TBParsedRecord start;
    EXPECT_TRUE(TBParseElements::FromTemplate(PMString("[A][B]-")).ParseStart(PMString("one-two"), start));
    ASSERT_EQ(start.fFields.size(), 1u);
    EXPECT_EQ(start.fFields[0].fName, PMString("B")) << "the field before the literal takes the text";
    TBParsedRecord missing;
    EXPECT_FALSE(TBParseElements::FromTemplate(PMString("[A]-[B]+")).ParseStart(PMString("x-y"), missing));
    EXPECT_EQ(missing.fFields.size(), 1u) << "fields found before the missing literal stay";
    TBParsedRecord marked;
    TBParseElements::FromTemplate(PMString("[A]")).ParseEnd(PMString(u"\xFEFFx\xFEFF"), marked);
    ASSERT_EQ(marked.fFields.size(), 1u);
    EXPECT_EQ(marked.fFields[0].fLength, 3);
    EXPECT_EQ(marked.fFields[0].fContent, PMString("x"));
}

// The kind is read from the stripped pattern's start, case-sensitively; the keyword alone
// is removed, whatever white space stood before it.
TEST_F(TBAutoPickupTest, ThePatternChoosesTheKind)
{
    InterfacePtr<ITBAutoPickup> pickup(NewPickup());
    ASSERT_TRUE(pickup);
    const std::pair<const char*, int32> kinds[] = {
        {"regex:(?<Code>\\w+)", ITBAutoPickup::kRegular},
        {"  REGEX:(?<Code>\\w+)", ITBAutoPickup::kRegularExpression},
        {"USECHARSTYLES", ITBAutoPickup::kCharacterStyles},
        {"[Code] USECHARSTYLES", ITBAutoPickup::kRegular},
    };
    for (const auto& [pattern, kind] : kinds) EXPECT_EQ(pickup->GetPickupType(PMString(pattern)), kind) << pattern;
    K2Vector<PMString> names;
    pickup->GetFieldNamesFromString(PMString("[Code]^t[*] [Colour]"), names);
    EXPECT_EQ(names, (K2Vector<PMString>{PMString("Code"), PMString("*"), PMString("Colour")}));
    PMString delimiter;
    EXPECT_TRUE(pickup->GetEndOfRecord(PMString("[Colour]^p"), delimiter));
    EXPECT_EQ(delimiter, PMString("\r"));

    Define({{"Code", true}, {"Colour"}}, {{"A1", "Red"}});
    ASSERT_NO_FATAL_FAILURE(Build({u"A1 B2"}));
    EXPECT_EQ(Pickup("  REGEX:(?<Code>\\w+)", "", 0), kSuccess);
    EXPECT_EQ(Marked(), "<A1.Code>A1</> B2");
}

// perl's spans of the expression's groups over `text`: "start end" per group and match.
std::vector<std::string> PerlSpans(const std::filesystem::path& folder, const std::u16string& text,
                                   const std::string& expression)
{
    const std::filesystem::path input = folder / "text.txt";
    std::ofstream(input, std::ios::binary) << PMString(text).GetUTF8String();
    const std::filesystem::path script = folder / "spans.pl";
    std::ofstream(script) << "use utf8; local $/; open(my $f, '<:utf8', $ARGV[0]); my $t = <$f>;\n"
                          << "while ($t =~ /" << expression << "/g) { for my $g (1..$#-) "
                          << "{ print \"$-[$g] $+[$g]\\n\" if defined $-[$g]; } }\n";
    std::vector<std::string> spans;
    FILE* pipe = popen(("perl " + script.string() + " " + input.string()).c_str(), "r");
    if (!pipe) return spans;
    char line[64];
    while (fgets(line, sizeof line, pipe)) spans.emplace_back(line, std::strlen(line) - 1);
    pclose(pipe);
    return spans;
}

// Matches of existing records only are tagged, at the spans perl finds (without markers);
// no content changes. An expression without a named group is one alert; a group named
// beyond ASCII matches its field.
TEST_F(TBAutoPickupTest, RegularExpressionsTagExistingRecords)
{
    Define({{"Code", true}, {"Price", false, true}, {"Prix_\xC3\xA9"}}, {{"A1", "1.00", "x"}, {"B2", "2.00", "y"}});
    const std::u16string text = u"A1\t9.99\rZ9\t1.00\rB2\t12.5\r";
    ASSERT_NO_FATAL_FAILURE(Build({text}));
    EXPECT_EQ(Pickup("REGEX:(?<Code>\\w+)\\t(?<Price>[\\d.]+)", "", 0), kSuccess);
    EXPECT_EQ(Marked(), "<A1.Code>A1</>^t<A1.Price>9.99</>^pZ9^t1.00^p<B2.Code>B2</>^t<B2.Price>12.5</>^p");
    EXPECT_EQ(Content("A1", "Price"), "1.00");
    for (const char* key : {"A1", "B2"})
        for (const char* name : {"Code", "Price"})
            EXPECT_EQ(Record(key)->GetFieldByName(PMString(name))->GetPlacedCount(), 1) << key << "." << name;

    // Every span perl finds (of the records the data has) lies between a start and an end
    // marker: each marker before the span shifts it by one.
    const std::vector<std::string> spans = PerlSpans(fSandbox, text, "(\\w+)\\t([\\d.]+)");
    ASSERT_EQ(spans.size(), 6u);
    ITextModel* story = Story();
    int32 markersBefore = 0;
    std::vector<std::string> tagged;
    for (int32 i = 0; i < story->GetPrimaryStoryThreadSpan(); ++i) {
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, i));
        if (!marker) continue;
        if (marker->IsStartMarker()) tagged.push_back(std::to_string(i - markersBefore));
        else tagged.back() += " " + std::to_string(i - markersBefore);
        ++markersBefore;
    }
    EXPECT_EQ(tagged, (std::vector<std::string>{spans[0], spans[1], spans[4], spans[5]}));

    ASSERT_NO_FATAL_FAILURE(Build({u"A1 x\r"}));
    EXPECT_EQ(Pickup("REGEX:\\w+", "", 0), kFailure);
    EXPECT_EQ(Alerts(), (std::vector<std::string>{
                            "The regular expression names no field: give each field a named group, as in (?<Code>...)."}));
    EXPECT_EQ(Pickup("REGEX:(?<Code>\\w+) (?<Prix_\xC3\xA9>\\w+)", "", 0), kSuccess);
    EXPECT_EQ(Marked(), "<A1.Code>A1</> <A1.Prix_\xC3\xA9>x</>^p");
    const std::string before = Marked();
    EXPECT_EQ(Pickup("REGEX:(?<Code>[\\w+) (", "", 0), kFailure);
    EXPECT_EQ(Marked(), before) << "an invalid expression tags nothing";
    const std::vector<std::string> refused = Alerts();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("The regular expression cannot be used: ", 0), 0u) << refused[0];
    EXPECT_EQ(Pickup("REGEX<charstyles>:(?<Code>(\\w+)", "", 0), kFailure) << "nor with character styles";
    EXPECT_EQ(Alerts().size(), 1u);
}

// Each paragraph is one record of the runs in its fields' character styles: A1 is tagged
// (its price narrowed to the digits); a key of two records, or a price without a digit,
// tags nothing of it.
TEST_F(TBAutoPickupTest, CharacterStylesMakeTheFields)
{
    Define({{"Code", true, false, "Code style"}, {"Size", true}, {"Price", false, true, "Price style"}},
           {{"A1", "S", "1"}, {"A2", "S", "2"}, {"A2", "M", "3"}, {"A3", "S", "4"}});
    ASSERT_NO_FATAL_FAILURE(Build({u"A1 EUR 9.50 net\rA2 7.00\rA3 n/a\r"}));
    IDataBase* db = fDocument.GetDataBase();
    for (const char* style : {"Code style", "Price style"})
        ASSERT_TRUE(StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, PMString(style)).IsValid());
    Utils<ITBTextUtils> text;
    const std::tuple<const char16_t*, int32, int32> runs[] = {
        {u"Code style", 0, 2}, {u"Price style", 3, 12}, {u"Code style", 16, 2}, {u"Price style", 19, 4},
        {u"Code style", 24, 2}, {u"Price style", 27, 3}};
    for (const auto& [style, start, length] : runs)
        ASSERT_TRUE(text->ApplyCharacterStyle(Story(), WideString(std::u16string(style)), start, length));
    EXPECT_EQ(Pickup("USECHARSTYLES anything", "", 0), kSuccess);
    EXPECT_EQ(Marked(), "<A1||S.Code>A1</> EUR <A1||S.Price>9.50</> net^pA2 7.00^p<A3||S.Code>A3</> n/a^p");
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Record("A1||S")->GetFieldByName(PMString("Code"))->GetPlacedCount(), 1);
    EXPECT_EQ(Record("A1||S")->GetFieldByName(PMString("Price"))->GetPlacedCount(), 1);
    EXPECT_EQ(Record("A3||S")->GetFieldByName(PMString("Price"))->GetPlacedCount(), 0);
}

// A field never holds an anchor: the table anchored in "Red" stays outside every pickup's
// fields, so that replacing the field's content later cannot take the table with it.
TEST_F(TBAutoPickupTest, NoPickupMakesAFieldAroundATablesAnchor)
{
    DefineColours();
    const std::pair<const char*, const char*> patterns[] = {
        {"[Code]^t[Colour]", "^p"},
        {"REGEX:(?<Code>\\w+)\\t(?<Colour>\\S+)", ""},
    };
    for (const auto& [pattern, recordEnd] : patterns) {
        SCOPED_TRACE(pattern);
        ASSERT_NO_FATAL_FAILURE(Build({u"A1\tRed\r"}));
        const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStories[0], 4, 1, 1);
        ASSERT_NE(table, UIDRef::gNull);
        EXPECT_EQ(Pickup(pattern, recordEnd, 0), kSuccess);
        EXPECT_EQ(Marked(),
                  "<A1.Code>A1</>^tR\x16"
                  "ed^p")
            << (Alerts().empty() ? "" : Alerts()[0]);
        EXPECT_EQ(Content("A1", "Colour"), "Old");
        EXPECT_EQ(Record("A1")->GetFieldByName(PMString("Colour"))->GetPlacedCount(), 0);
        EXPECT_EQ(TBTableUtils::GetAnchorIndex(InterfacePtr<ITableModel>(table, IID_ITABLEMODEL).get()), 6)
            << "after the two markers of the code";
    }
}

// A hand-tagged line reads back as its template; untagged text after a break is "[*]".
TEST_F(TBAutoPickupTest, APrototypeIsReadFromTaggedText)
{
    DefineColours();
    ASSERT_NO_FATAL_FAILURE(Build({u"A1\tRed\r", u"A1\tRed\tmore\r"}));
    ASSERT_EQ(Pickup("[Code]^t[Colour]", "^p", 0, 0), kSuccess);
    ASSERT_EQ(Pickup("[Code]^t[Colour]^t", "^p", 0, 1), kSuccess);
    ASSERT_EQ(Marked(1), "<A1.Code>A1</>^t<A1.Colour>Red</>^tmore^p");
    for (const auto& [story, expected] : {std::pair<size_t, const char*>{0, "[Code]^t[Colour]^p"},
                                          {1, "[Code]^t[Colour]^t[*]^p"}}) {
        ASSERT_TRUE(SelectText(story, 0, Story(story)->GetPrimaryStoryThreadSpan() - 1));
        PMString prototype;
        EXPECT_EQ(fSuite->AutoPickupPrototype(prototype), kSuccess);
        EXPECT_EQ(prototype, PMString(expected));
    }
}

// The settings a document remembers: the defaults, the set command (undoable), a clone, and
// the values after saving and opening again.
TEST_F(TBAutoPickupTest, ADocumentRemembersItsPickupSettings)
{
    ASSERT_NO_FATAL_FAILURE(Build({u"text"}));
    InterfacePtr<ITBAutoPickupData> data(fDocument, IID_ITBAUTOPICKUPDATA);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPattern(), PMString());
    EXPECT_EQ(data->GetRecordEnd(), PMString());
    EXPECT_TRUE(data->GetAddNewRecords());

    const auto set = [&](const char* pattern, const char* recordEnd, bool16 addNew) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetAutoPickupDataCmdBoss));
        InterfacePtr<ITBAutoPickupData> carried(command, IID_ITBAUTOPICKUPDATA);
        carried->SetPattern(PMString(pattern));
        carried->SetRecordEnd(PMString(recordEnd));
        carried->SetAddNewRecords(addNew);
        command->SetItemList(UIDList(fDocument));
        return CmdUtils::ProcessCommand(command);
    };
    const int32 steps = UndoSteps();
    ASSERT_EQ(set("[SKU]^t[Price]", "^p", kFalse), kSuccess);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(data->GetPattern(), PMString("[SKU]^t[Price]"));
    EXPECT_EQ(data->GetRecordEnd(), PMString("^p"));
    EXPECT_FALSE(data->GetAddNewRecords());
    ASSERT_EQ(set("REGEX:(?<SKU>\\w+)", "", kTrue), kSuccess);
    Undo();
    EXPECT_EQ(data->GetPattern(), PMString("[SKU]^t[Price]")) << "undo gives the old values back";
    EXPECT_FALSE(data->GetAddNewRecords());

    InterfacePtr<ICommand> empty(CmdUtils::CreateCommand(kTBSetAutoPickupDataCmdBoss));
    EXPECT_EQ(CmdUtils::ProcessCommand(empty), kFailure) << "no target";
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    const IDFile file(fSandbox / "settings.tzd");
    DocumentManager& manager = DocumentManager::Get();
    data = InterfacePtr<ITBAutoPickupData>();
    fHeld = InterfacePtr<ITextModel>();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);
    fDocument = reopened;
    InterfacePtr<ITBAutoPickupData> read(reopened, IID_ITBAUTOPICKUPDATA);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetPattern(), PMString("[SKU]^t[Price]"));
    EXPECT_EQ(read->GetRecordEnd(), PMString("^p"));
    EXPECT_FALSE(read->GetAddNewRecords());
}

}  // namespace
