// A field definition: its defaults, change tracking, derived answers, copy and comparison,
// and its picture and database options.

#include "TBExternalDataManager.h"
#include "TBDatabaseOptions.h"
#include "TBFieldDefinition.h"
#include "TBPictureOptions.h"
#include "TBRefCountedPtr.h"

#include "base/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps order, duplicates and empty entries, since the extension tests below depend on all three.
std::vector<std::string> Texts(const K2Vector<PMString>& list)
{
    std::vector<std::string> texts;
    for (const PMString& text : list) texts.push_back(text.GetUTF8String());
    return texts;
}

// A definition with a value other than its default in every setting that Compare looks at.
void FillEverything(ITBFieldDefinition& d)
{
    // A setting left at its default would let the clone test pass even if Clone skipped it. A
    // setting newly added to Compare therefore needs a line here as well.
    d.SetKeyField(kTrue);
    // Compare looks at the numeric mask for a numeric field but ignores it for an alpha field, so
    // the type has to fit the options set below.
    d.SetType(ITBFieldDefinition::kNumeric);
    d.SetName("Price");
    d.SetLogicalPosition(4);
    // This flag, like the ones for missing images and overmatter below, is true by default, so
    // false is the value that tells.
    d.SetStripWhiteSpace(kFalse);
    TBNumericOptions numeric;
    numeric.SetMask("$###,###.##;-$###,###.##");
    numeric.SetName("Money");
    numeric.SetCategory(TBNumericOptions::kFormatCategoryCurrency);
    d.SetNumericOptions(numeric);
    // Text options are changed in place through the pointer, whereas the numeric, picture,
    // database and tabular options are filled in first and then set as a whole.
    ITBTextOptions* text = d.GetTextOptionsPtr();
    text->SetPrefix("EUR ");
    text->SetSuffix("^t-");
    text->SetCleansingOptions("cm=mm;");
    TBPictureOptions picture;
    picture.SetImagePath("[$Images$]/x");
    picture.SetImageExtensions("jpg;tif");
    picture.SetImageScalePercent(50.0);
    TBURLConnectionSettings connection;
    connection.fUseProxy = kTrue;
    connection.fProxyServer = "proxy:8080";
    connection.fProxyUserNamePassword = "user:secret";
    // The connection settings are a part of the picture options, so they go in before the picture
    // options are handed to the definition.
    picture.SetConnectionSettings(connection);
    d.SetPictureOptions(picture);
    TBDatabaseOptions database;
    database.SetStatement("UPDATE t SET p = ?");
    database.SetUpdateDatabase(kTrue);
    d.SetDatabaseOptions(database);
    TBTabularFieldOptions tabular;
    tabular.SetFormattingRule("Rule");
    tabular.SetInsertion(TBTabularFieldOptions::kInsertRulePerRow);
    tabular.SetDependencies("A,B");
    tabular.SetGroupPath("G");
    d.SetTabularFieldOptions(tabular);
    d.SetImportThousandsSeparator(".");
    d.SetImportDecimalSeparator(",");
    d.SetFillDownOnSynchronize(kTrue);
    d.SetExcludeFromStatusFlagging(kTrue);
    d.SetIsCustomField(kTrue);
    d.SetCustomFieldContent("UPPER(Name)");
    d.SetFieldGroupName("Group");
    d.SetFieldGroupMatch("G.*");
    d.SetDocumentLanguage("German");
    d.SetMissingImageContentIsError(kFalse);
    // The default is 1, and that of the tabular record ID further down is 3; both get another
    // number here.
    d.SetCustomFieldUpdateType(2);
    d.SetDateTimeOutputFormat("%d");
    d.SetRuleName("R");
    d.SetDrawCommands("draw");
    d.SetTabularFields({PMString("A"), PMString("B")});
    d.SetTabularRecordID(1);
    d.SetTabularLua("return 1");
    d.SetCustomFieldType(ITBFieldDefinition::kCustomFieldAdvanced);
    d.SetCheckForOvermatter(kFalse);
    d.SetNotes("note");
    d.SetAdvancedCustomFieldDependencies("Name");
}

TEST(TBFieldDefinitionTest, NewDefinitionHasItsDefaultsAndIsClean)
{
    TBFieldDefinition d;
    EXPECT_EQ(d.GetType(), ITBFieldDefinition::kNoType);
    EXPECT_TRUE(d.GetStripWhiteSpace());
    EXPECT_TRUE(d.GetMissingImageContentIsError());
    EXPECT_TRUE(d.GetRuleMultiples());
    EXPECT_TRUE(d.GetCheckForOvermatter());
    EXPECT_EQ(d.GetCustomFieldUpdateType(), 1);
    EXPECT_EQ(d.GetTabularRecordID(), 3);
    // Compared with what the class itself reads from the system, because the characters depend on
    // the settings of the machine and cannot be written down here.
    EXPECT_EQ(d.GetImportThousandsSeparator(), TBFieldDefinition::GetSystemThousandsSeparator());
    EXPECT_EQ(d.GetImportDecimalSeparator(), TBFieldDefinition::GetSystemDecimalSeparator());
    EXPECT_FALSE(d.GetImportThousandsSeparator() == d.GetImportDecimalSeparator())
        << "the same character for both would make every decimal point vanish on import";
    // The separators are filled in while the definition is made, yet it starts clean.
    EXPECT_FALSE(d.GetDirty());
    // The count does not start at zero even though nothing has changed, so code should compare
    // revisions with an earlier one and not with a fixed number.
    EXPECT_EQ(d.GetRawRevisionNumber(), 2);
    EXPECT_EQ(d.GetPictureOptions().GetImageScale(), TBPictureOptions::kScaleProportionally);
    EXPECT_EQ(d.GetPictureOptions().GetClipping(), TBPictureOptions::kClippingNone);
    EXPECT_TRUE(d.GetPictureOptions().GetUpdatesPreserveScaleAndAlign());
    EXPECT_EQ(ToDouble(d.GetPictureOptions().GetImageScalePercent()), 100.0);
}

TEST(TBFieldDefinitionTest, SettersCountOnlyRealChanges)
{
    TBFieldDefinition d;
    // The numbers below add up from here: one for the key field, one for the name and one for the
    // tabular fields give start + 3, and two calls of SetDirty give start + 5.
    const int32 start = d.GetRawRevisionNumber();
    d.SetKeyField(kTrue);
    // Setting the value a field already has is no change and does not move the revision.
    d.SetKeyField(kTrue);
    EXPECT_EQ(d.GetRawRevisionNumber(), start + 1);
    d.SetLogicalPosition(7);
    EXPECT_EQ(d.GetRawRevisionNumber(), start + 1) << "positions are renumbered freely";
    EXPECT_EQ(d.GetLogicalPosition(), 7);
    d.SetName("Name");
    EXPECT_EQ(d.GetNameSTD(), "Name");
    EXPECT_FALSE(d.GetName().IsTranslatable());
    d.SetTabularFields({PMString("A")});
    // Lists are compared by their contents: a new list with the same single name counts as equal.
    d.SetTabularFields({PMString("A")});
    EXPECT_EQ(d.GetRawRevisionNumber(), start + 3);

    d.SetDirty(kTrue);
    // SetDirty(kTrue) counts on every call, even on a definition that is already dirty, unlike the
    // setters above.
    d.SetDirty(kTrue);
    EXPECT_EQ(d.GetRawRevisionNumber(), start + 5);
    // GetRevisionNumber covers the options as well as the definition's own settings. Cleaning must
    // move neither number, or saving would look like another change.
    const int32 total = d.GetRevisionNumber();
    d.SetDirty(kFalse);
    EXPECT_EQ(d.GetRawRevisionNumber(), start + 5);
    EXPECT_EQ(d.GetRevisionNumber(), total);
    EXPECT_FALSE(d.GetDirty());
}

TEST(TBFieldDefinitionTest, OptionChangesMakeTheDefinitionDirtyUntilItIsCleaned)
{
    // One change to one group of options. The lambdas capture nothing, so they convert to the
    // plain function pointer.
    struct Case {
        const char* what;
        void (*change)(TBFieldDefinition&);
        bool revisionMoves;  // the tabular options have no revision of their own
    };
    const Case cases[] = {
        {"text", [](TBFieldDefinition& d) { d.GetTextOptionsPtr()->SetPrefix("x"); }, true},
        {"numeric",
         [](TBFieldDefinition& d) {
             TBNumericOptions numeric;
             numeric.SetMask("#.##");
             d.SetNumericOptions(numeric);
         },
         true},
        {"picture",
         [](TBFieldDefinition& d) {
             TBPictureOptions picture;
             picture.SetLocationType(TBPictureOptions::kLocationURL);
             d.SetPictureOptions(picture);
         },
         true},
        {"database",
         [](TBFieldDefinition& d) {
             TBDatabaseOptions database;
             database.SetStatement("x");
             d.SetDatabaseOptions(database);
         },
         true},
        {"tabular",
         [](TBFieldDefinition& d) {
             TBTabularFieldOptions tabular;
             tabular.SetGroupPath("g");
             d.SetTabularFieldOptions(tabular);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a new, clean definition for each case, so that dirtiness and revisions come
        // from the one change.
        TBFieldDefinition d;
        const int32 raw = d.GetRawRevisionNumber();
        const int32 total = d.GetRevisionNumber();
        c.change(d);
        EXPECT_TRUE(d.GetDirty());
        EXPECT_EQ(d.GetRawRevisionNumber(), raw) << "the option tracks its own change";
        // For four of the groups the total moves while the raw number stays. A change to the
        // tabular options moves neither, so GetDirty is the one that tells.
        EXPECT_EQ(d.GetRevisionNumber() > total, c.revisionMoves);
        // Cleaning the definition has to clean its options too; an option left dirty would make
        // the next check fail.
        d.SetDirty(kFalse);
        EXPECT_FALSE(d.GetDirty());
    }
}

TEST(TBFieldDefinitionTest, GenerateDefaultNameChangesOnlyADifferentName)
{
    TBFieldDefinition d;
    d.GenerateDefaultName(12);
    EXPECT_EQ(d.GetName().GetUTF8String(), "Field 12");
    // The std::string form of the name is kept along with the PMString, so both have to follow a
    // generated name.
    EXPECT_EQ(d.GetNameSTD(), "Field 12");
    EXPECT_TRUE(d.GetDirty());
    d.SetDirty(kFalse);
    const int32 revision = d.GetRawRevisionNumber();
    // The name for 12 is already in place, so neither the dirty state nor the revision moves. The
    // definition was cleaned before to make this visible.
    d.GenerateDefaultName(12);
    EXPECT_FALSE(d.GetDirty());
    EXPECT_EQ(d.GetRawRevisionNumber(), revision);
}

TEST(TBFieldDefinitionTest, DisplayTypeFollowsTypeAndPictureLocation)
{
    // The inputs are the type and the picture location with its path; pictureSettings and display
    // are the answers expected from HasPictureSettings and GetDisplayType.
    struct Case {
        ITBFieldDefinition::eFieldType type;
        int32 location;
        const char* path;
        bool pictureSettings;
        int32 display;
    };
    // A folder or URL counts as a picture setting once it has a path, a live URL counts without
    // one, and the custom and field content locations do not count even with "/img". The type
    // comes before the picture: a tabular field stays tabular and a formatting rule stays text
    // although both have picture settings.
    const Case cases[] = {
        {ITBFieldDefinition::kAlpha, TBPictureOptions::kLocationFolder, "", false, ITBFieldDefinition::kDisplayText},
        {ITBFieldDefinition::kAlpha, TBPictureOptions::kLocationFolder, "/img", true, ITBFieldDefinition::kDisplayImage},
        {ITBFieldDefinition::kAlpha, TBPictureOptions::kLocationURL, "", false, ITBFieldDefinition::kDisplayText},
        {ITBFieldDefinition::kAlpha, TBPictureOptions::kLocationURL, "http://x", true,
         ITBFieldDefinition::kDisplayImage},
        {ITBFieldDefinition::kAlpha, TBPictureOptions::kLocationCustom, "/img", false, ITBFieldDefinition::kDisplayText},
        {ITBFieldDefinition::kAlpha, TBPictureOptions::kLocationFieldContent, "/img", false,
         ITBFieldDefinition::kDisplayText},
        {ITBFieldDefinition::kAlpha, TBPictureOptions::kLocationURLLive, "", true, ITBFieldDefinition::kDisplayImage},
        {ITBFieldDefinition::kTabular, TBPictureOptions::kLocationURLLive, "", true,
         ITBFieldDefinition::kDisplayTabular},
        {ITBFieldDefinition::kFormattingRule, TBPictureOptions::kLocationURLLive, "", true,
         ITBFieldDefinition::kDisplayText},
    };
    for (const Case& c : cases) {
        // Names the failing row by its type and location numbers and its path, since the table has
        // no names.
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.location) + "/" + c.path);
        TBFieldDefinition d;
        d.SetType(c.type);
        TBPictureOptions picture;
        picture.SetLocationType(c.location);
        picture.SetImagePath(c.path);
        d.SetPictureOptions(picture);
        EXPECT_EQ(d.HasPictureSettings() != 0, c.pictureSettings);
        EXPECT_EQ(d.GetDisplayType(), c.display);
    }
}

TEST(TBFieldDefinitionTest, DerivedAnswers)
{
    TBFieldDefinition d;
    d.SetType(ITBFieldDefinition::kTabular);
    EXPECT_FALSE(d.IsFormattingRuleMarkerType()) << "a table is placed as a table";
    TBTabularFieldOptions tabular;
    // The type alone does not make a marker: the same tabular field becomes one when its insertion
    // changes to one rule per table.
    tabular.SetInsertion(TBTabularFieldOptions::kInsertRulePerTable);
    d.SetTabularFieldOptions(tabular);
    EXPECT_TRUE(d.IsFormattingRuleMarkerType());

    EXPECT_TRUE(d.CanUpdateDataSource());
    d.SetIsCustomField(kTrue);
    // The flag alone makes the content count as computed, while updating the data source is ruled
    // out only once there is content to compute. The two answers therefore differ until
    // SetCustomFieldContent is called.
    EXPECT_TRUE(d.HasComputedContent());
    EXPECT_TRUE(d.CanUpdateDataSource()) << "a custom field without content";
    d.SetCustomFieldContent("UPPER(Name)");
    EXPECT_TRUE(d.HasCustomFieldContent());
    EXPECT_FALSE(d.CanUpdateDataSource());
    d.SetCustomFieldType(ITBFieldDefinition::kCustomFieldType2);
    EXPECT_TRUE(d.IsCustomFieldOfType2());

    // A second definition that is not a custom field, so that the preprocess method alone decides
    // about computed content.
    TBFieldDefinition p;
    EXPECT_FALSE(p.HasComputedContent());
    p.SetPreprocessMethod(ITBFieldDefinition::kPreprocessMustache);
    EXPECT_TRUE(p.HasComputedContent());
    p.SetExcludeFromDataSourceUpdate(kTrue);
    EXPECT_FALSE(p.CanUpdateDataSource());
    p.SetType(ITBFieldDefinition::kDateTime);
    EXPECT_TRUE(p.IsNumericOrDateTime());
    p.SetImportedTextExtensions("txt;.rtf");
    // The list starts with an empty extension. "txt" has no dot and is tried as "txt" and ".txt",
    // while ".rtf" is taken as it stands.
    EXPECT_EQ(Texts(p.GetImportedTextExtensionList()), (std::vector<std::string>{"", "txt", ".txt", ".rtf"}));
}

TEST(TBFieldDefinitionTest, UsesCustomFieldFunctionsLooksAtEveryTextThatCanHoldCommands)
{
    // 7 is neither kTrue nor kFalse, so a value the call left alone can be told from one it wrote.
    bool16 unsafe = 7;
    TBFieldDefinition plain;
    plain.SetType(ITBFieldDefinition::kAlpha);
    EXPECT_FALSE(plain.UsesCustomFieldFunctions(&unsafe));
    EXPECT_EQ(unsafe, 7) << "left alone when nothing uses commands";
    plain.GetTextOptionsPtr()->SetSuffix(" UPPER(Unit)");
    // The pointer may be null when the caller does not ask about start-up.
    EXPECT_TRUE(plain.UsesCustomFieldFunctions(nullptr));

    TBFieldDefinition tabular;
    tabular.SetType(ITBFieldDefinition::kTabular);
    // A tabular field counts as using commands by its type, with no command in its texts. Now the
    // output is written, and 7 becomes false.
    EXPECT_TRUE(tabular.UsesCustomFieldFunctions(&unsafe));
    EXPECT_FALSE(unsafe);
    // The command stands in the replacement part of a cleansing rule, after the equals sign, and
    // has to be found there as well.
    tabular.GetTextOptionsPtr()->SetCleansingOptions("x=CALLSCRIPT('a');");
    EXPECT_TRUE(tabular.UsesCustomFieldFunctions(&unsafe));
    EXPECT_TRUE(unsafe) << "a cleansing replacement that cannot run at start-up";

    TBFieldDefinition custom;
    custom.SetIsCustomField(kTrue);
    // The blank before the parenthesis does not hide the command.
    custom.SetCustomFieldContent("SNIPPETWIDTH ()");
    EXPECT_TRUE(custom.UsesCustomFieldFunctions(&unsafe));
    EXPECT_TRUE(unsafe);

    TBFieldDefinition link;
    link.SetType(ITBFieldDefinition::kHyperlink);
    // The destination of a link is searched too; LOWER can run at start-up, so the output goes
    // back to false.
    link.SetHyperlinkDestination("LOWER(Url)");
    EXPECT_TRUE(link.UsesCustomFieldFunctions(&unsafe));
    EXPECT_FALSE(unsafe);
}

TEST(TBFieldDefinitionTest, CloneCopiesEverySettingAndComparesEqual)
{
    TBFieldDefinition source;
    FillEverything(source);
    // Barcode and preprocess settings are not part of FillEverything because Compare ignores them.
    // They are set here and checked one by one below, since an equal comparison would not show
    // that they were lost.
    source.SetBarcodeType(kBarcodeEAN8);
    source.SetPreprocessMethod(ITBFieldDefinition::kPreprocessLua);
    source.SetPreprocess("return x");

    TBRefCountedPtr<ITBFieldDefinition> copy(new TBFieldDefinition, kTrue);
    EXPECT_FALSE(copy->Compare(&source));
    // Clears the state first, so that the dirty flag checked next can come from Clone alone.
    copy->SetDirty(kFalse);
    copy->Clone(&source);
    EXPECT_TRUE(copy->GetDirty());
    EXPECT_TRUE(copy->Compare(&source));
    // Compared in both directions, since each object runs its own comparison.
    EXPECT_TRUE(source.Compare(copy.get()));
    EXPECT_EQ(copy->GetBarcodeType(), kBarcodeEAN8);
    EXPECT_EQ(copy->GetPreprocess(), PMString("return x"));
    EXPECT_EQ(copy->GetPictureOptions().GetConnectionSettings().fProxyUserNamePassword, PMString("user:secret"));
    EXPECT_EQ(copy->GetNameSTD(), "Price");

    // The second Clone meets settings that are already equal. It has to leave the revision alone,
    // or a repeated copy would look like a change to whoever compares revisions.
    copy->SetDirty(kFalse);
    const int32 revision = copy->GetRevisionNumber();
    copy->Clone(&source);
    EXPECT_FALSE(copy->GetDirty()) << "cloning equal settings changes nothing";
    EXPECT_EQ(copy->GetRevisionNumber(), revision);
}

TEST(TBFieldDefinitionTest, CompareIgnoresWhatDoesNotApplyToTheType)
{
    // Each change is made to a clone, and stillEqual says whether Compare may overlook it.
    struct Case {
        const char* what;
        void (*change)(ITBFieldDefinition&);
        bool stillEqual;
    };
    // Settings that Compare leaves out can differ between two definitions it calls equal, so an
    // equal answer does not mean identical. The case of the name does count here, although the
    // field list ignores case when it looks names up.
    const Case cases[] = {
        {"barcode", [](ITBFieldDefinition& d) { d.SetBarcodeType(kBarcodeUPCA); }, true},
        {"swatch", [](ITBFieldDefinition& d) { d.SetBarcodeSwatchName("Black"); }, true},
        {"preprocess", [](ITBFieldDefinition& d) { d.SetPreprocessMethod(ITBFieldDefinition::kPreprocessLua); }, true},
        {"rule dependencies", [](ITBFieldDefinition& d) { d.SetRuleDependencies("A"); }, true},
        {"hyperlink of an alpha field", [](ITBFieldDefinition& d) { d.SetHyperlinkLegend("x"); }, true},
        {"mask of an alpha field",
         [](ITBFieldDefinition& d) {
             TBNumericOptions numeric;
             numeric.SetMask("#.##");
             d.SetNumericOptions(numeric);
         },
         true},
        {"mask of a numeric field",
         [](ITBFieldDefinition& d) {
             d.SetType(ITBFieldDefinition::kNumeric);
             TBNumericOptions numeric;
             numeric.SetMask("#.##");
             d.SetNumericOptions(numeric);
         },
         false},
        {"name case", [](ITBFieldDefinition& d) { d.SetName("price"); }, false},
        {"position", [](ITBFieldDefinition& d) { d.SetLogicalPosition(3); }, false},
        {"notes", [](ITBFieldDefinition& d) { d.SetNotes("n"); }, false},
        {"cleansing", [](ITBFieldDefinition& d) { d.GetTextOptionsPtr()->SetCleansingOptions("a=b;"); }, false},
        {"scale percent within tolerance",
         [](ITBFieldDefinition& d) {
             // Starts from the present options and changes one value, so that the percentage is
             // the sole difference. It is off by a billionth, which the comparison of reals
             // accepts.
             TBPictureOptions picture = d.GetPictureOptions();
             picture.SetImageScalePercent(100.000000001);
             d.SetPictureOptions(picture);
         },
         true},
        {"proxy password",
         [](ITBFieldDefinition& d) {
             TBPictureOptions picture = d.GetPictureOptions();
             // The other connection settings keep their defaults, so the password alone has to
             // make the difference.
             TBURLConnectionSettings connection;
             connection.fProxyUserNamePassword = "a:b";
             picture.SetConnectionSettings(connection);
             d.SetPictureOptions(picture);
         },
         false},
        {"tabular group path",
         [](ITBFieldDefinition& d) {
             TBTabularFieldOptions tabular;
             tabular.SetGroupPath("g");
             d.SetTabularFieldOptions(tabular);
         },
         false},
        {"tabular fields", [](ITBFieldDefinition& d) { d.SetTabularFields({PMString("A")}); }, false},
        {"separator", [](ITBFieldDefinition& d) { d.SetImportDecimalSeparator(";"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBFieldDefinition a;
        a.SetType(ITBFieldDefinition::kAlpha);
        a.SetName("Price");
        TBFieldDefinition b;
        b.Clone(&a);
        // Makes sure that the pair is equal before the change; otherwise a failed clone would make
        // the unequal cases pass.
        ASSERT_TRUE(b.Compare(&a));
        c.change(b);
        if (c.stillEqual) {
            EXPECT_TRUE(a.Compare(&b));
        } else {
            EXPECT_FALSE(a.Compare(&b));
        }
    }
}

// ---- picture and database options

TEST(TBPictureOptionsTest, ExtensionsListTheBareNameFirstAndNoEntryTwice)
{
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    // An entry without a dot is followed by its dotted form: "jpg" gives "jpg" and ".jpg". In
    // ".png;png" the dotted form is there already and is not added again. Empty text still gives
    // one empty entry.
    const Case cases[] = {
        {"jpg;tif", {"", "jpg", ".jpg", "tif", ".tif"}},
        {".png;png", {"", ".png", "png"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        TBPictureOptions options;
        options.SetImageExtensions(c.text);
        EXPECT_EQ(Texts(options.GetExtensions()), c.expected) << c.text;
    }
}

TEST(TBPictureOptionsTest, CopyingEqualOptionsChangesNothing)
{
    TBPictureOptions a;
    // The default is 100, and a difference of a billionth is not taken as a change.
    a.SetImageScalePercent(100.000000001);
    EXPECT_FALSE(a.GetDirty()) << "within the real tolerance";
    a.SetScaleField("Scale");
    a.SetDirty(kFalse);
    const int32 revision = a.GetRevisionNumber();

    // The scale field differs from the default, which is enough to make the copy dirty although
    // its source was cleaned just before.
    TBPictureOptions b(a);
    EXPECT_TRUE(b.GetDirty()) << "a copy starts from the defaults and takes the differences";
    EXPECT_TRUE(b == a);
    // Assignment takes over differences and finds none, so neither the flag nor the revision of
    // the target moves. The dirty state of b is not passed on.
    a = b;
    EXPECT_FALSE(a.GetDirty());
    EXPECT_EQ(a.GetRevisionNumber(), revision);

    TBURLConnectionSettings connection;
    connection.fUseHTTPAuthentication = kTrue;
    b.SetConnectionSettings(connection);
    // The connection settings are compared and replaced as one value, so they add a single
    // revision.
    a = b;
    EXPECT_TRUE(a.GetDirty());
    EXPECT_EQ(a.GetRevisionNumber(), revision + 1);
    EXPECT_TRUE(a.GetConnectionSettings() == connection);
}

TEST(TBPictureOptionsTest, StreamCarriesOnlyWhatItsVersionHolds)
{
    TBPictureOptions written;
    written.SetImageScale(TBPictureOptions::kScaleFill);
    written.SetImageAlign(TBPictureOptions::kAlignBottomRight);
    written.SetImagePath("/images");
    written.SetImageSubstitute("missing.png");
    written.SetImageExtensions("jpg");
    // 42.5 has an exact binary form, so the value read back can be compared without a tolerance.
    written.SetImageScalePercent(42.5);
    written.SetLocationType(TBPictureOptions::kLocationURLLive);
    written.SetRotationField("Angle");
    MemoryStream out;
    written.ReadWrite(&out);

    // The bytes go into a second stream, which reads them from the start.
    MemoryStream in(out.GetBytes());
    TBPictureOptions read;
    read.ReadWrite(&in);
    EXPECT_EQ(read.GetImageScale(), TBPictureOptions::kScaleFill);
    EXPECT_EQ(read.GetImageAlign(), TBPictureOptions::kAlignBottomRight);
    EXPECT_EQ(read.GetImagePath(), PMString("/images"));
    EXPECT_EQ(read.GetImageSubstitute(), PMString("missing.png"));
    EXPECT_EQ(read.GetImageExtensions(), PMString("jpg"));
    EXPECT_EQ(ToDouble(read.GetImageScalePercent()), 42.5);
    EXPECT_EQ(read.GetLocationType(), TBPictureOptions::kLocationURLLive);
    EXPECT_TRUE(read.GetRotationField().empty()) << "kept in the XML form only";

    // Older versions: 3 without the location type, 1 with scale and alignment alone.
    for (int16 version : {int16(3), int16(1)}) {
        SCOPED_TRACE(version);
        MemoryStream old;
        // The old forms are put together by hand in the order in which they are read: version,
        // scale, alignment, then three texts and the percentage. The data has no labels, so a
        // value out of order would be taken for its neighbour.
        old.XferInt16(version);
        int32 scale = TBPictureOptions::kScaleFixed;
        int32 align = TBPictureOptions::kAlignTopLeft;
        old.XferInt32(scale);
        old.XferInt32(align);
        // Version 1 ends after the alignment. Reading on from there would run past the data.
        if (version > 1) {
            PMString path("/old"), substitute, extensions;
            path.ReadWrite(&old);
            substitute.ReadWrite(&old);
            extensions.ReadWrite(&old);
            double percent = 10.0;
            old.XferReal(percent);
        }
        MemoryStream oldIn(old.GetBytes());
        TBPictureOptions fresh;
        fresh.ReadWrite(&oldIn);
        EXPECT_EQ(fresh.GetImageScale(), TBPictureOptions::kScaleFixed);
        EXPECT_EQ(fresh.GetImageAlign(), TBPictureOptions::kAlignTopLeft);
        // Neither version holds a location type, so the default has to remain.
        EXPECT_EQ(fresh.GetLocationType(), TBPictureOptions::kLocationFolder);
        EXPECT_EQ(fresh.GetImagePath(), PMString(version > 1 ? "/old" : ""));
        // The percentage is 10 if the stream had one; for version 1 the default of 100 stays.
        EXPECT_EQ(ToDouble(fresh.GetImageScalePercent()), version > 1 ? 10.0 : 100.0);
    }
}

TEST(TBDatabaseOptionsTest, CopyCompareAndStream)
{
    TBDatabaseOptions a;
    EXPECT_FALSE(a.GetDirty());
    // These options count from zero, whereas a field definition starts at 2.
    EXPECT_EQ(a.GetRevisionNumber(), 0);
    a.SetStatement("SELECT 1");
    a.SetUpdateDatabase(kTrue);
    // Repeats the value and adds nothing: the statement and the first call for the flag make 2.
    a.SetUpdateDatabase(kTrue);
    EXPECT_EQ(a.GetRevisionNumber(), 2);

    TBDatabaseOptions b;
    // Assignment works through the differences: statement and flag both differ from the defaults,
    // so b arrives at 2 by its own count.
    b = a;
    EXPECT_TRUE(b == a);
    EXPECT_EQ(b.GetRevisionNumber(), 2);
    b.SetDirty(kFalse);
    // Both sides are equal by now, so the cleaned target stays clean.
    b = a;
    EXPECT_FALSE(b.GetDirty());

    MemoryStream out;
    a.ReadWrite(&out);
    MemoryStream in(out.GetBytes());
    TBDatabaseOptions read;
    read.ReadWrite(&in);
    EXPECT_TRUE(read == a);
    EXPECT_FALSE(read.GetDirty()) << "the stream form bypasses the setters";
}

// ---- the stream form of a definition

TEST(TBFieldDefinitionTest, StreamFormKeepsTheCoreAndLosesXMLOnlySettings)
{
    TBFieldDefinition written;
    // Every value differs from its default, so a setting that the stream does not carry shows up
    // as a default after reading.
    FillEverything(written);
    MemoryStream out;
    written.ReadWrite(&out);

    MemoryStream in(out.GetBytes());
    TBFieldDefinition read;
    read.ReadWrite(&in);
    EXPECT_EQ(read.GetType(), ITBFieldDefinition::kNumeric);
    EXPECT_EQ(read.GetName(), PMString("Price"));
    // The stream has to bring the std::string form of the name up to date as well, not just the
    // PMString.
    EXPECT_EQ(read.GetNameSTD(), "Price");
    EXPECT_TRUE(read.IsKeyField());
    EXPECT_EQ(read.GetLogicalPosition(), 4);
    EXPECT_FALSE(read.GetStripWhiteSpace());
    EXPECT_TRUE(read.GetNumericOptions() == written.GetNumericOptions());
    EXPECT_EQ(read.GetTextOptions().GetPrefix(), PMString("EUR "));
    EXPECT_EQ(read.GetTextOptions().GetCleansingOptions(), PMString("cm=mm;"));
    EXPECT_EQ(read.GetPictureOptions().GetImagePath(), PMString("[$Images$]/x"));
    EXPECT_TRUE(read.GetDatabaseOptions() == written.GetDatabaseOptions());
    EXPECT_TRUE(read.GetNotes().empty());
    // The flag for custom fields is lost along with the notes, so a custom field read from a
    // stream comes back as an ordinary one.
    EXPECT_FALSE(read.IsCustomField());
    EXPECT_FALSE(read.Compare(&written)) << "the XML-only settings are gone";
}

TEST(TBFieldDefinitionTest, VersionOneStreamHasNoDatabaseOptions)
{
    TBFieldDefinition source;
    source.SetType(ITBFieldDefinition::kAlpha);
    source.SetName("Old");
    source.SetLogicalPosition(2);
    MemoryStream old;
    // A version 1 stream is laid out by hand below. The order and width of the values are the
    // format itself: key field and position take 16 bits, the type 32.
    int16 version = 1;
    old.XferInt16(version);
    int32 type = ITBFieldDefinition::kAlpha;
    old.XferInt32(type);
    PMString name("Old");
    name.ReadWrite(&old);
    // The skipped slots hold 9, which differs from the position 2, so a reader that took one of
    // them for the position would fail the check below.
    int16 key = kTrue, skipped16 = 9, position = 2;
    int32 skipped32 = 9;
    bool16 strip = kFalse;
    old.XferInt16(key);
    old.XferInt16(skipped16);
    old.XferInt32(skipped32);
    old.XferInt16(position);
    old.XferBool(strip);
    old.XferInt16(skipped16);
    TBNumericOptions numeric;
    // The option objects write their own forms, in the order numeric, text, picture, and the
    // reader has to take them in the same order.
    numeric.ReadWrite(&old);
    TBTextOptions text;
    text.ReadWrite(&old);
    TBPictureOptions picture;
    picture.SetImagePath("/pictures");
    picture.ReadWrite(&old);
    // Stands directly behind the picture options. A reader that went on to database options would
    // use up these bytes, and the last check would not find the marker.
    int32 marker = 0x12345678;
    old.XferInt32(marker);

    MemoryStream in(old.GetBytes());
    TBFieldDefinition read;
    read.ReadWrite(&in);
    EXPECT_EQ(read.GetName(), PMString("Old"));
    EXPECT_TRUE(read.IsKeyField());
    EXPECT_EQ(read.GetLogicalPosition(), 2);
    EXPECT_FALSE(read.GetStripWhiteSpace());
    EXPECT_EQ(read.GetPictureOptions().GetImagePath(), PMString("/pictures"));
    int32 next = 0;
    // Continues in the same stream at the point where the definition stopped reading.
    in.XferInt32(next);
    EXPECT_EQ(next, marker) << "no database options were read";
}

// ---- the sources of a combined data source, as records and definitions look them up

TEST(TBExternalDataManagerTest, SourcesAreFoundByExactNameAndByFieldPrefix)
{
    TBExternalDataManager manager(nullptr);
    EXPECT_EQ(manager.GetDataSourceFieldName(), PMString("datasource"));
    EXPECT_FALSE(manager.FindDataSourceByFieldName("A_Name"));
    // Makes a source, fills it in and adds it, then returns the pointer so that the lookups can be
    // checked for the very same object.
    const auto add = [&manager](const char* name, const char* fieldPrefix) {
        ITBExternalDataManager::SourcePtr source = manager.NewExternalDataSource();
        source->SetName(name);
        source->SetFieldPrefix(fieldPrefix);
        source->SetKeyPrefix(PMString(name) + PMString(":"));
        manager.AddExternalDataSource(source);
        return source;
    };
    const auto shop = add("Shop", "S_");
    const auto stock = add("Stock", "ST_");
    // The empty prefix fits any field name, so this source catches what the others leave. It is
    // added last, behind the two with a real prefix.
    const auto rest = add("Rest", "");
    EXPECT_EQ(manager.GetExternalDataSourceCount(), 3);
    EXPECT_EQ(manager.GetNthExternalDataSource(1), stock);
    // The index counts from zero, so 3 is one past the last source and gives a null pointer.
    EXPECT_FALSE(manager.GetNthExternalDataSource(3));

    EXPECT_EQ(manager.GetExternalDataSource("Stock"), stock);
    EXPECT_FALSE(manager.GetExternalDataSource("stock")) << "names match exactly";
    EXPECT_EQ(manager.FindDataSourceByFieldName("S_Price"), shop);
    // "S_" does not fit ST_Count, since the second character is T and not an underscore, so Shop
    // and Stock do not compete for this name.
    EXPECT_EQ(manager.FindDataSourceByFieldName("ST_Count"), stock);
    EXPECT_EQ(manager.FindDataSourceByFieldName("s_price"), rest) << "prefixes are case-sensitive; an empty one matches all";
    EXPECT_EQ(shop->GetKeyPrefix(), PMString("Shop:"));
}

}  // namespace
