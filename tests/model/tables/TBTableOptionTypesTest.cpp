// Row, column and cell option values: option by class ID, XML by name, the stream form and
// the tolerance of width comparison.

#include "ITBXMLAttribute.h"
#include "TBCellFormattingOptions.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBTableCellOptions.h"
#include "TBTableColumnOptions.h"
#include "TBTableRowOptions.h"
#include "TBXMLClassMapper.h"
#include "TBXMLNode.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Attributes = std::map<std::string, std::string>;

// Attributes is a sorted map, so the node gets its attributes in alphabetical order whatever order
// a test lists them in, and a name can occur only once.
void SetOptionAttributes(ITBXMLNode* node, const Attributes& attributes)
{
    for (const auto& [name, value] : attributes) node->SetAttribute(PMString(name), PMString(value));
}

// ReadWriteXML serves both directions and the mapper's mode picks one. The options come in by
// value, so a test can pass a const record or a temporary and keep its own object out of the call.
template <class Options>
Attributes WrittenAttributes(Options options)
{
    TBRefCountedPtr<ITBXMLNode> node(new TBXMLNode("options"), kTrue);
    TBXMLClassMapper writer(node.get(), ITBXMLClassMapper::eWrite);
    options.ReadWriteXML(&writer);
    Attributes written;
    // Collecting into a map drops the order in which the attributes were written, so an expected
    // list may name them in any order.
    for (int32 i = 0; i < node->NoOfAttributes(); ++i) {
        ITBXMLAttribute* attribute = node->GetNthAttribute(i);
        written[attribute->GetName().GetUTF8String()] = attribute->GetValue().GetUTF8String();
    }
    return written;
}

// Reads the attributes over a record the caller may supply, not always over a default one. That is
// how a test sees what a missing or unknown attribute does: a record with a maximum width of 8,
// read from no attributes, must come back with 8. Calls name the type explicitly, as a braced list
// gives the template nothing to deduce it from.
template <class Options>
Options ReadOptions(const Attributes& attributes, Options options = Options())
{
    TBRefCountedPtr<ITBXMLNode> node(new TBXMLNode("options"), kTrue);
    SetOptionAttributes(node.get(), attributes);
    TBXMLClassMapper reader(node.get(), ITBXMLClassMapper::eRead);
    options.ReadWriteXML(&reader);
    return options;
}

// Writes and reads with the same ReadWrite; the stream it is given decides the direction. The
// result starts as a default record, so a field that did not travel shows up as its default when
// the caller compares it with the original.
template <class Options>
Options StreamedBack(Options options)
{
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    options.ReadWrite(out.get());
    // The writing stream is declared first and so outlives the reading one, which is built from
    // its bytes.
    InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(out->GetBytes()));
    Options read;
    read.ReadWrite(in.get());
    // Checked apart from the values, because a failed read could otherwise show only as defaults
    // in the result, and a default may be just what the caller expects.
    EXPECT_EQ(in->GetStreamState(), IPMStream::kStreamStateGood);
    return read;
}

// Equality of two records allows a small difference in width. The limit lies between the two
// values tried: a minimum of 1e-9 still equals 0, one of 1e-7 does not.
TEST(TBTableColumnOptionsTest, DefaultsAndToleranceOfWidths)
{
    const TBTableColumnOptions defaults;
    EXPECT_EQ(defaults.GetWidthOption(), TBTableColumnOptions::eColumnWidthFixed);
    EXPECT_EQ(defaults.GetDeleteOption(), TBTableColumnOptions::eColumnDeleteFixed);
    EXPECT_EQ(defaults.GetAlignOption(), TBTableColumnOptions::eColumnNoAlign);
    EXPECT_TRUE(defaults.GetFieldSpecifiedWidthFieldName().IsEmpty());

    TBTableColumnOptions nearly;
    nearly.SetMinimumWidth(1e-9);
    EXPECT_EQ(nearly, defaults);
    nearly.SetMinimumWidth(1e-7);
    EXPECT_NE(nearly, defaults);
    // The field name counts in the comparison even while the width option is fixed, so two records
    // that differ only in that name are unequal.
    TBTableColumnOptions named;
    named.SetFieldSpecifiedWidthFieldName("Width");
    EXPECT_NE(named, defaults);
}

// Set and Get are overloaded by value type, and a call takes effect only when the class ID belongs
// to an option of that type. A mismatch reports nothing: Set leaves the record and Get leaves the
// caller's variable as they were.
TEST(TBTableColumnOptionsTest, OptionsByClassIdTouchOnlyTheirOwnField)
{
    TBTableColumnOptions options;
    options.Set(kTBColumnMinWidthAttrBoss, PMReal(12.5));
    options.Set(kTBColumnWidthAttrBoss, PMReal(99));            // a width option is not a real
    options.Set(kTBColumnDeleteAttrBoss, PMString("ignored"));  // nor the delete option a text
    // Comparing whole records shows more than that the two mismatched calls missed their own
    // fields: nothing else changed either, and 12.5 is the only difference from a default record.
    TBTableColumnOptions expected;
    expected.SetMinimumWidth(12.5);
    EXPECT_EQ(options, expected);

    options.Set(kTBColumnWidthAttrBoss, TBTableColumnOptions::eColumnWidthFitToText);
    options.Set(kTBColumnDeleteAttrBoss, TBTableColumnOptions::eColumnDeleteIfCellsEmpty);
    options.Set(kTBColumnAlignAttrBoss, TBTableColumnOptions::eColumnBlockAlign);
    options.Set(kTBColumnMaxWidthAttrBoss, PMReal(40));
    options.Set(kTBColumnWidthFieldNameAttrBoss, PMString("W"));

    // Starts at a value that is neither the default nor the one stored above, so a Get that wrote
    // anything at all would be noticed.
    TBTableColumnOptions::TBTableColumnWidthAttr width = TBTableColumnOptions::eColumnWidthVariable;
    options.Get(kTBColumnDeleteAttrBoss, width);  // another option's ID: the caller's value stays
    EXPECT_EQ(width, TBTableColumnOptions::eColumnWidthVariable);
    options.Get(kTBColumnWidthAttrBoss, width);
    EXPECT_EQ(width, TBTableColumnOptions::eColumnWidthFitToText);
    // Neither option holds -1, so 12.5 and 40 below can only have come from Get.
    PMReal min = -1, max = -1;
    options.Get(kTBColumnMinWidthAttrBoss, min);
    options.Get(kTBColumnMaxWidthAttrBoss, max);
    EXPECT_EQ(min.GetValue(), 12.5);
    EXPECT_EQ(max.GetValue(), 40.0);
    // The cell style field name is a text option too, so the value type fits and only the ID is
    // foreign to columns. That alone must keep Get from writing.
    PMString name("caller's");
    options.Get(kTBCellStyleFieldNameAttrBoss, name);
    EXPECT_EQ(name, PMString("caller's"));
    options.Get(kTBColumnWidthFieldNameAttrBoss, name);
    EXPECT_EQ(name, PMString("W"));
}

// Each enumerated option is written as a fixed lower-case word and read back by exact match.
// Reading changes a field only when its attribute is present and its word is known for that
// option.
TEST(TBTableColumnOptionsTest, XmlByName)
{
    // The whole map is compared, so an attribute too many fails as well as one missing. Empty and
    // zero values are written out too: the name as empty text, the widths as "0".
    EXPECT_EQ(WrittenAttributes(TBTableColumnOptions()), (Attributes{{"width", "fixed"},
                                                                     {"delete", "fixed"},
                                                                     {"align", "noalign"},
                                                                     {"fieldname", ""},
                                                                     {"minwidth", "0"},
                                                                     {"maxwidth", "0"}}));

    // Only two of the six attributes are given; the other four fields must keep the defaults the
    // record started with.
    const TBTableColumnOptions read =
        ReadOptions<TBTableColumnOptions>({{"width", "fittotext"}, {"delete", "whencellsareempty"}});
    EXPECT_EQ(read.GetWidthOption(), TBTableColumnOptions::eColumnWidthFitToText);
    EXPECT_EQ(read.GetDeleteOption(), TBTableColumnOptions::eColumnDeleteIfCellsEmpty);
    EXPECT_EQ(read.GetAlignOption(), TBTableColumnOptions::eColumnNoAlign);
    EXPECT_TRUE(read.GetFieldSpecifiedWidthFieldName().IsEmpty());
    EXPECT_EQ(read.GetMinimumWidth().GetValue(), 0.0);
    EXPECT_EQ(read.GetMaximumWidth().GetValue(), 0.0);

    // A number where a name belongs, a name of another table, or an unknown name: unchanged.
    for (const char* text : {"3", "whencellsareempty", "Variable"})
        EXPECT_EQ(ReadOptions<TBTableColumnOptions>({{"width", text}}).GetWidthOption(),
                  TBTableColumnOptions::eColumnWidthFixed)
            << text;
    // The same check the other way round: "fittotext" is a good word for the width but not for the
    // delete option, so each attribute has to look only among its own words.
    EXPECT_EQ(ReadOptions<TBTableColumnOptions>({{"delete", "fittotext"}}).GetDeleteOption(),
              TBTableColumnOptions::eColumnDeleteFixed);

    // All six fields are moved off their defaults, so a field lost on the way out or back makes
    // the final comparison fail.
    TBTableColumnOptions full;
    full.SetWidthOption(TBTableColumnOptions::eColumnWidthFieldSpecified);
    // Blanks, an ampersand and angle brackets pass from one node's attribute to another's and must
    // arrive unchanged.
    full.SetFieldSpecifiedWidthFieldName("Breite & <mm>");
    full.SetDeleteOption(TBTableColumnOptions::eColumnDeleteIfFieldsEmpty);
    full.SetAlignOption(TBTableColumnOptions::eColumnBlockAlign);
    full.SetMinimumWidth(20.25);
    full.SetMaximumWidth(60);
    // The words are checked one by one before the round trip, since a misspelt word used for both
    // writing and reading would still read back correctly.
    const Attributes written = WrittenAttributes(full);
    EXPECT_EQ(written.at("width"), "fieldspecified");
    EXPECT_EQ(written.at("delete"), "whenfieldsareempty");
    EXPECT_EQ(written.at("align"), "blockalign");
    EXPECT_EQ(ReadOptions<TBTableColumnOptions>(written), full);
    // Missing widths keep what the record held instead of reading as 0.
    TBTableColumnOptions withWidths;
    withWidths.SetMaximumWidth(8);
    EXPECT_EQ(ReadOptions<TBTableColumnOptions>({}, withWidths), withWidths);
}

// The stream holds the enumerated options as plain integers and does not check their range, while
// the XML needs a word for each value. The same record therefore survives the stream whole but
// loses its width option in XML.
TEST(TBTableColumnOptionsTest, StreamKeepsEveryValue)
{
    TBTableColumnOptions odd;
    // No width option has the value 17. It must come back as 17, neither reset to a default nor
    // forced into range.
    odd.SetWidthOption(static_cast<TBTableColumnOptions::TBTableColumnWidthAttr>(17));
    odd.SetFieldSpecifiedWidthFieldName("Width");
    odd.SetDeleteOption(TBTableColumnOptions::eColumnDeleteIfCellsEmpty);
    odd.SetMinimumWidth(50);
    odd.SetMaximumWidth(10);  // smaller than the minimum: nothing orders them
    EXPECT_EQ(StreamedBack(odd), odd);
    EXPECT_EQ(WrittenAttributes(odd).at("width"), "");  // a value without a name

    // Six fields, no version word: width, name, delete, align, maximum, minimum.
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    // The fields are read by hand here because a round trip cannot notice a changed layout: writer
    // and reader would change together and still agree. With no tags or version in the stream, a
    // moved or added field would make data already written unreadable.
    odd.ReadWrite(out.get());
    InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(out->GetBytes()));
    // Every starting value differs from the one expected, so a read that leaves its variable alone
    // is noticed.
    int32 width = 0, deleteOption = 0, align = 0;
    PMString name;
    double maximum = 0, minimum = 0;
    in->XferInt32(width);
    // The name has no fixed length and must be read whole here, or the integers after it would be
    // taken from the wrong place.
    name.ReadWrite(in.get());
    in->XferInt32(deleteOption);
    in->XferInt32(align);
    // Both widths are reals, so reading them in the wrong order would not fail by itself; the
    // different values 10 and 50 reveal it.
    in->XferReal(maximum);
    in->XferReal(minimum);
    EXPECT_EQ(width, 17);
    EXPECT_EQ(name, PMString("Width"));
    // These are the stored numbers of eColumnDeleteIfCellsEmpty and, as the alignment was never
    // set, of eColumnNoAlign. Renumbering either enumeration would change the meaning of streams
    // already written.
    EXPECT_EQ(deleteOption, 3);
    EXPECT_EQ(align, 2);
    EXPECT_EQ(maximum, 10.0);
    EXPECT_EQ(minimum, 50.0);
}

// One cell record is carried through the whole test: set by class ID, changed by name, then sent
// through XML, the stream and Copy. Later expectations therefore depend on the earlier steps.
TEST(TBTableCellOptionsTest, MergeOptionsByIdByNameAndInBothForms)
{
    TBTableCellOptions cell;
    cell.Set(kTBCellVertMergeAttrBoss, TBTableCellOptions::eIfContentMatches);
    // The value is a merge option but the ID is a column's, so neither merge field may take it;
    // the horizontal one is still eDontMerge below.
    cell.Set(kTBColumnWidthAttrBoss, TBTableCellOptions::eMergeIfPopulatedContentMatches);
    cell.Set(kTBCellStyleFieldNameAttrBoss, PMString("Style"));
    EXPECT_EQ(cell.GetVerticalMergeOption(), TBTableCellOptions::eIfContentMatches);
    EXPECT_EQ(cell.GetHorizontalMergeOption(), TBTableCellOptions::eDontMerge);
    // Neither merge field holds this value now, so it shows whether the Get with a row's ID wrote
    // anything.
    TBTableCellOptions::eMergeOption got = TBTableCellOptions::eMergeIfPopulatedContentMatches;
    cell.Get(kTBRowTypeAttrBoss, got);
    EXPECT_EQ(got, TBTableCellOptions::eMergeIfPopulatedContentMatches);
    cell.Get(kTBCellHorizMergeAttrBoss, got);
    EXPECT_EQ(got, TBTableCellOptions::eDontMerge);

    // One call of SetByName and the answer it must give.
    struct ByName {
        const char* option;
        const char* value;
        bool16 accepted;
    };
    // The first two rows are accepted and change the cell; the second takes the vertical merge
    // back from eIfContentMatches to none. The others are refused for different reasons: an option
    // that takes no merge word, a word that is no merge option, and an option name in the wrong
    // case.
    for (const ByName& row : {ByName{"horizontalmerge", "ifpopulatedcontentmatches", kTrue},
                              ByName{"verticalmerge", "none", kTrue}, ByName{"cellstylefield", "none", kFalse},
                              ByName{"verticalmerge", "always", kFalse}, ByName{"VerticalMerge", "none", kFalse}}) {
        // Copied anew for each row, because a refused call must leave what the earlier accepted
        // rows made of the cell, not its state before the loop.
        TBTableCellOptions before = cell;
        EXPECT_EQ(cell.SetByName(row.option, row.value), row.accepted) << row.option << " " << row.value;
        if (!row.accepted) {
            EXPECT_EQ(cell, before) << row.option << " " << row.value;
        }
    }
    EXPECT_EQ(cell.GetHorizontalMergeOption(), TBTableCellOptions::eMergeIfPopulatedContentMatches);
    EXPECT_EQ(cell.GetVerticalMergeOption(), TBTableCellOptions::eDontMerge);

    EXPECT_EQ(WrittenAttributes(TBTableCellOptions()),
              (Attributes{{"horizontalmerge", "none"}, {"verticalmerge", "none"}, {"cellstylefield", ""}}));
    // By now the cell holds a horizontal merge set by name and the style field "Style" set by ID,
    // so both forms have values other than the defaults to carry.
    EXPECT_EQ(ReadOptions<TBTableCellOptions>(WrittenAttributes(cell)), cell);
    EXPECT_EQ(StreamedBack(cell), cell);

    TBTableCellOptions copy;
    copy.Copy(cell);
    EXPECT_EQ(copy, cell);
}

// Fills one record by class ID and another from XML and expects them to agree, so both routes must
// mean the same options.
TEST(TBTableRowOptionsTest, DefaultsByIdAndXml)
{
    TBTableRowOptions row;
    EXPECT_EQ(row.GetRowType(), TBTableRowOptions::kRowTypeBody);
    EXPECT_EQ(row.GetPopulateWith(), TBTableRowOptions::kPopulateWithRecord);
    EXPECT_EQ(row.GetDeleteOption(), TBTableRowOptions::kDeleteRowNever);
    EXPECT_EQ(row.GetAllowSingleInstances(), kTrue);
    EXPECT_EQ(WrittenAttributes(row), (Attributes{{"groupname", ""},
                                                  {"rowtype", "body"},
                                                  {"populatewith", "record"},
                                                  {"delete", "never"},
                                                  {"allowsingle", "true"}}));

    row.Set(kTBRowGroupNameAttrBoss, PMString("A"));
    row.Set(kTBRowDeleteAttrBoss, TBTableRowOptions::kDeleteRowIfCellsEmpty);
    // The explicit bool16 selects the overload of Set for flags. False is the telling value, as
    // the option is true by default.
    row.Set(kTBRowAllowSingleInstanceAttrBoss, bool16(kFalse));
    row.Set(kTBColumnWidthAttrBoss, TBTableRowOptions::kRowTypeHeader);  // not a row option: nothing
    EXPECT_EQ(row.GetRowType(), TBTableRowOptions::kRowTypeBody);
    TBTableRowOptions::eDeleteRowOption deleteOption = TBTableRowOptions::kDeleteRowNever;
    row.Get(kTBRowDeleteAttrBoss, deleteOption);
    EXPECT_EQ(deleteOption, TBTableRowOptions::kDeleteRowIfCellsEmpty);

    // No "populatewith" is given, so that option must stay at its default, the record.
    const TBTableRowOptions read = ReadOptions<TBTableRowOptions>(
        {{"groupname", "A"}, {"rowtype", "footer"}, {"delete", "emptycells"}, {"allowsingle", "false"}});
    EXPECT_EQ(read.GetRowType(), TBTableRowOptions::kRowTypeFooter);
    EXPECT_EQ(read.GetPopulateWith(), TBTableRowOptions::kPopulateWithRecord);
    // The row still carries what was set by ID above: group "A", delete if cells are empty, no
    // single instances. With the footer type added it must equal the record read from XML.
    TBTableRowOptions expected = row;
    expected.SetRowType(TBTableRowOptions::kRowTypeFooter);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(ReadOptions<TBTableRowOptions>(WrittenAttributes(expected)), expected);
}

// Two options can both be enumerations and still not be interchangeable: the ID and the value's
// own type must belong together.
TEST(TBTableRowOptionsTest, ClassIdAndValueTypeMustBothMatchAndFlagsReadCaseBlind)
{
    TBTableRowOptions row;
    row.Set(kTBRowTypeAttrBoss, TBTableRowOptions::kPopulateWithGroup);  // the row type's ID, another type
    row.Set(kTBRowPopulateWithAttrBoss, TBTableRowOptions::kRowTypeHeader);
    EXPECT_EQ(row, TBTableRowOptions());
    // Neither the default nor the value tried in the Set above, so both a stray write and a stray
    // read would show.
    TBTableRowOptions::ePopulateWith with = TBTableRowOptions::kPopulateWithRelationalRecord;
    row.Get(kTBRowTypeAttrBoss, with);
    EXPECT_EQ(with, TBTableRowOptions::kPopulateWithRelationalRecord);

    // The flag is true by default, so "YES" is read over a record where it is false; otherwise an
    // ignored word would give the same answer.
    EXPECT_EQ(ReadOptions<TBTableRowOptions>({{"allowsingle", "YES"}}, [] {
                  TBTableRowOptions off;
                  off.SetAllowSingleInstances(kFalse);
                  return off;
              }()).GetAllowSingleInstances(),
              kTrue);
    EXPECT_EQ(ReadOptions<TBTableRowOptions>({{"allowsingle", "no"}}).GetAllowSingleInstances(), kFalse);
    // An unknown row type keeps the one there was; one outside the enumeration is written empty.
    EXPECT_EQ(ReadOptions<TBTableRowOptions>({{"rowtype", "Header"}}).GetRowType(), TBTableRowOptions::kRowTypeBody);
    TBTableRowOptions odd;
    odd.SetRowType(static_cast<TBTableRowOptions::eRowType>(7));
    EXPECT_EQ(WrittenAttributes(odd)["rowtype"], "");
}

// Fills one set of cell options, copies it and streams the copy, checking at each stage what
// travels and what stays behind.
TEST(TBCellFormattingOptionsTest, KeyedListsUIColourMergeNamesAndCopies)
{
    TBRefCountedPtr<TBCellFormattingOptions> source(new TBCellFormattingOptions, kTrue);
    PMReal red, green, blue;
    EXPECT_FALSE(source->GetUIRGBValues(red, green, blue));
    // The weights are kept by key: setting key 2 again replaces its entry, and the count stays at
    // 1.
    source->SetStrokeWeight(2, PMReal(1));
    source->SetStrokeWeight(2, PMReal(3));
    EXPECT_EQ(source->GetStrokeWeightCount(), 1);
    for (int32 edge = 0; edge <= 4; ++edge) source->SetStrokeWeight(edge, PMReal(0.5));
    source->SetUIRGBValues(PMReal(1), PMReal(0.5), PMReal(0));
    // Keys 0 to 4 give five entries, with 2 replaced once more, and the three colour parts bring
    // the count to 8. The UI colour is thus counted among the stroke weights, and the same 8 is
    // expected after copying and streaming.
    EXPECT_EQ(source->GetStrokeWeightCount(), 8);
    ASSERT_TRUE(source->GetUIRGBValues(red, green, blue));
    EXPECT_EQ(std::vector<PMReal>({red, green, blue}), std::vector<PMReal>({PMReal(1), PMReal(0.5), PMReal(0)}));

    EXPECT_TRUE(source->SetMergeOptionByName(PMString("horizontalmerge"), PMString("ifcontentmatches")));
    EXPECT_FALSE(source->SetMergeOptionByName(PMString("verticalmerge"), PMString("always")));
    // "none" is a good merge word, but the width is not a merge option, so the name alone causes
    // the refusal.
    EXPECT_FALSE(source->SetMergeOptionByName(PMString("width"), PMString("none")));
    EXPECT_EQ(source->GetCellOptions().GetHorizontalMergeOption(), TBTableCellOptions::eIfContentMatches);
    EXPECT_EQ(source->GetCellOptions().GetVerticalMergeOption(), TBTableCellOptions::eDontMerge);
    source->AddRegExReplacement(PMString("a"), PMString("b"));
    // A pattern already present is not added again and keeps its first replacement, "b"; the copy
    // below accordingly counts one entry.
    source->AddRegExReplacement(PMString("a"), PMString("c"));
    PMString pattern, replacement;
    ASSERT_TRUE(source->GetRegExReplacement(0, pattern, replacement));
    EXPECT_EQ(replacement, PMString("b"));

    source->SetCellKind(3);
    source->SetFill(PMString("Red"));
    source->SetRowFlags(4);
    source->SetScriptLabel(PMString("label"));
    // Set on the source so that the empty project name in the copy means that Copy left the field
    // out, not that there was nothing to copy.
    source->SetLinkedField(TBProjectProductFieldString(PMString("Shop"), PMString("P1"), PMString("Size")));
    TBRefCountedPtr<TBCellFormattingOptions> copy(new TBCellFormattingOptions, kTrue);
    copy->Copy(source.get());
    EXPECT_EQ(copy->GetStrokeWeightCount(), 8);
    EXPECT_EQ(copy->GetCellKind(), 3);
    EXPECT_EQ(copy->GetFill(), PMString("Red"));
    EXPECT_EQ(copy->GetRowFlags(), 4);
    EXPECT_EQ(copy->GetScriptLabel(), PMString("label"));
    EXPECT_EQ(copy->GetCellOptions().GetHorizontalMergeOption(), TBTableCellOptions::eIfContentMatches);
    EXPECT_EQ(copy->GetRegExReplacementCount(), 1);
    EXPECT_TRUE(copy->GetLinkedField().GetProjectName().IsEmpty()) << "the linked field stays with its cell";

    // The cell kind is not streamed.
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    copy->ReadWrite_ToFormattedContentFile(out.get());
    InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(out->GetBytes()));
    TBRefCountedPtr<TBCellFormattingOptions> read(new TBCellFormattingOptions, kTrue);
    read->ReadWrite_ToFormattedContentFile(in.get());
    // The copy held kind 3 when it was written, so 0 is the fresh object's own value.
    EXPECT_EQ(read->GetCellKind(), 0);
    EXPECT_EQ(read->GetStrokeWeightCount(), 8);
    EXPECT_EQ(read->GetFill(), PMString("Red"));
}

}  // namespace
