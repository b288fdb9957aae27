/*
 * Exercises how families of versioned field members are found, made and described, using five
 * product records laid out in two slots. The base fixture adds the records; a test then refreshes
 * and asks fVersions for a member, whose fFamily leads to the members, values and required
 * versions beside it. The flag passed to Find decides whether a missing family is made, so earlier
 * lookups in a test affect later ones. A second fixture turns on field-based versioning, where a
 * script held in the document may choose the target version.
 */
#include "VersionRecordsFixture.h"

#include "TBVersionFamilies.h"
#include "user/HeadlessUser.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

class FamiliesTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone; the macro makes
        // this one stop as well, so no record is added to a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        // The last two columns tell the slots apart. In slot 1, 1 the first DE record pairs with
        // the first FR record and the second with the second; DE3 is alone in slot 2, 1 and has no
        // counterpart.
        Add({{"DE1", "Lampe", "DE", "1", "1"},
             {"DE2", "Stehlampe", "DE", "1", "1"},
             {"FR1", "Lampe", "FR", "1", "1"},
             {"FR2", "Lampadaire", "FR", "1", "1"},
             {"DE3", "Sofa", "DE", "2", "1"}});
    }
    // Writes the whole family of the member, not just the member itself, as "key>target version"
    // with a space after each entry. A null member gives "none", so a failed lookup can be
    // compared like any other result.
    static std::string Members(const VersionedFieldFamilyMember* member)
    {
        if (!member) return "none";
        std::string text;
        for (const VersionedFieldFamilyMember* m : member->fFamily->fMembers)
            text += m->GetKey().GetUTF8String() + ">" + m->fTargetVersion.GetUTF8String() + " ";
        return text;
    }
    // Collects the alerts recorded so far. A refresh does not clear them, so the counts in a test
    // add up over its refreshes.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }
};

TEST_F(FamiliesTest, AFieldOfOneSlotIsOneFamilyPerMemberIndex)
{
    Refresh();
    ASSERT_EQ(Error(), "");
    VersionedFieldFamilyMember* first = fVersions->Find(PMString("DE1"), PMString("Name"), kTrue);
    ASSERT_TRUE(first);
    EXPECT_EQ(Members(first), "DE1>DE FR1>FR ");
    EXPECT_TRUE(first->fFamily->fAllSame) << "Lampe in both";
    EXPECT_EQ(Join(first->fFamily->fRequiredVersions), "DE FR ");

    // The lookup starts from the French record, yet DE2 is still listed first: the order in a
    // family does not depend on the member asked for.
    VersionedFieldFamilyMember* second = fVersions->Find(PMString("FR2"), PMString("Name"), kTrue);
    ASSERT_TRUE(second);
    EXPECT_EQ(Members(second), "DE2>DE FR2>FR ");
    EXPECT_FALSE(second->fFamily->fAllSame);
    EXPECT_EQ(Join(second->fFamily->fValues), "Stehlampe Lampadaire ");

    // Found again, not made again.
    EXPECT_EQ(fVersions->Find(PMString("FR1"), PMString("Name"), kFalse), first->fFamily->fMembers.GetAt(1));
    // The two families are DE1 with FR1 and DE2 with FR2; the repeated lookup of FR1 added none.
    EXPECT_EQ(Data()->GetFieldFamilies().Length(), 2);
    // With kFalse nothing is made, so DE3 has no family yet. With kTrue an unknown key still gives
    // null, as there is no record to start from.
    EXPECT_EQ(fVersions->Find(PMString("DE3"), PMString("Name"), kFalse), nullptr);
    EXPECT_EQ(fVersions->Find(PMString("XX"), PMString("Name"), kTrue), nullptr);
}

TEST_F(FamiliesTest, ADeletedMemberAddsNoRequiredVersionOrValue)
{
    // The status is set before the refresh, so the family is built with the record already
    // deleted.
    fProject->FindRecord(PMString("DE1"))->SetSynchroniseStatus(ITBRecord::kDeleted);
    Refresh();
    VersionedFieldFamilyMember* member = fVersions->Find(PMString("FR1"), PMString("Name"), kTrue);
    ASSERT_TRUE(member);
    // The deleted record keeps its place as a member; it is left out of the required versions and
    // values alone.
    EXPECT_EQ(Members(member), "DE1>DE FR1>FR ");
    EXPECT_EQ(Join(member->fFamily->fRequiredVersions), "FR ");
    EXPECT_EQ(Join(member->fFamily->fValues), "Lampe ");
    EXPECT_FALSE(member->fFamily->fAllSame) << "the first member's record is deleted";
}

TEST_F(FamiliesTest, AFamilyThatCannotBeMadeAlertsOncePerRefreshAndKeepsTheMessage)
{
    Refresh();
    EXPECT_EQ(fVersions->Find(PMString("DE1"), PMString("Colour"), kTrue), nullptr);
    // A different record with the same unknown field fails again without a second alert, which the
    // comparison with a one-element list proves.
    EXPECT_EQ(fVersions->Find(PMString("DE2"), PMString("Colour"), kTrue), nullptr);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"\"Colour\" is neither a field nor a special field name."});
    EXPECT_EQ(Error(), "\"Colour\" is neither a field nor a special field name.");
    EXPECT_EQ(Data()->GetFieldFamilies().Length(), 0);
    Refresh();
    EXPECT_EQ(fVersions->Find(PMString("DE1"), PMString("Colour"), kTrue), nullptr);
    // The first alert is still on record, so two in all means the refresh let the same message be
    // shown once more.
    EXPECT_EQ(Alerts().size(), 2u);
}

TEST_F(FamiliesTest, RelinkingToAVersionGivesTheCounterpartsKey)
{
    Refresh();
    struct Case {
        const char* version;
        const char* key;
        bool found;
        const char* after;
    };
    const Case cases[] = {
        {"FR", "DE1", true, "FR1"},  {"FR", "DE2", true, "FR2"},  {"DE", "FR2", true, "DE2"},
        {"IT", "DE1", false, "DE1"}, {"FR", "DE3", false, "DE3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.key);
        PMString key(c.key);
        // The key goes in as the record to start from and comes out as its counterpart. On failure
        // it must stay untouched: asking for IT from DE1 returns false and leaves DE1.
        EXPECT_EQ(fVersions->GetRelink(PMString(c.version), PMString("Markets"), key, PMString("Name")), c.found);
        EXPECT_EQ(key.GetUTF8String(), c.after);
        PMString other;
        // Takes the second route to the same answer, from the record instead of its key. The
        // result goes to a separate string, which is checked only when a counterpart was found.
        EXPECT_EQ(fVersions->_GetKeyForVersionOfRecord(nullptr, fProject->FindRecord(PMString(c.key)),
                                                       PMString(c.version), other),
                  c.found);
        if (c.found) {
            EXPECT_EQ(other.GetUTF8String(), c.after);
        }
    }
}

}  // namespace

namespace {

class FamilyScriptTest : public FamiliesTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FamiliesTest::SetUp());
        // The script is consulted for field-based versioning; under the frame-based method the
        // records keep their own versions.
        Data()->SetVersioningMethod(ITBVersionData::kFieldBased);
        K2Vector<PMString> fields;
        fields.push_back(PMString("Page"));
        fields.push_back(PMString("Position"));
        Data()->SetCommonFieldNames(fields);
    }
    // Stores the script and refreshes before the lookup, so the family is made anew under that
    // script. The word "script" is added at the end when the script, not the records, decided the
    // target.
    std::string MembersWithScript(const char* script)
    {
        Data()->SetCustomScript(PMString(script));
        Refresh();
        VersionedFieldFamilyMember* member = fVersions->Find(PMString("DE1"), PMString("Name"), kTrue);
        return Members(member) + (member && member->fFamily->fDecidedByScript ? "script" : "");
    }
};

TEST_F(FamilyScriptTest, TheDocumentsScriptChoosesTheTargetVersion)
{
    EXPECT_EQ(MembersWithScript("return 'FR'"), "DE1>FR FR1>FR script");
    // An empty answer means no decision: each member keeps the version of its own record and the
    // family is not marked as decided by the script.
    EXPECT_EQ(MembersWithScript("return ''"), "DE1>DE FR1>FR ");
    // The script sees the two records of the family. Its answer, IT, applies to both members
    // although neither record is of that version.
    EXPECT_EQ(MembersWithScript("if records:size() == 2 then return 'IT' end return ''"), "DE1>IT FR1>IT script");
    EXPECT_TRUE(Alerts().empty());

    EXPECT_EQ(MembersWithScript("error('no version')"), "none");
    // The failing script also stops the second family of this refresh, but adds no alert of its
    // own.
    EXPECT_EQ(fVersions->Find(PMString("DE2"), PMString("Name"), kTrue), nullptr);
    EXPECT_EQ(Alerts().size(), 1u) << "one alert for the refresh";
    EXPECT_NE(Error().find("no version"), std::string::npos) << Error();

    Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
    EXPECT_EQ(MembersWithScript("return 'FR'"), "DE1>DE FR1>FR ") << "frame-based versioning runs no script";
}

// The script comes with the document or a versions settings file: it reads, writes and runs
// nothing of the system, and one that runs away or grows without end is stopped with its error.
TEST_F(FamilyScriptTest, TheDocumentsScriptReachesNothingOfTheSystemAndIsHeldToItsLimits)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tz-familyscript";
    std::filesystem::create_directories(folder);
    const std::filesystem::path secret = folder / "secret.txt";
    const std::filesystem::path made = folder / "made";
    std::ofstream(secret) << "private";
    // A file left by an earlier run would make the final existence check fail.
    std::filesystem::remove(made);
    const std::string read = "local f = io.open('" + secret.string() + "') return f:read('a')";
    const std::string run = "os.execute('touch " + made.string() + "') return 'FR'";
    const std::string load = "return loadfile('" + secret.string() + "')";
    // Each expected text is a fragment of the error. The first four scripts fail because the name
    // they use is nil; os itself is there, but without execute. The last two run into limits: the
    // string doubles on each turn, so 2 to the power n characters exhaust the memory quickly.
    const std::pair<std::string, const char*> cases[] = {
        {read, "attempt to index a nil value (global 'io')"},
        {run, "attempt to call a nil value (field 'execute')"},
        {load, "attempt to call a nil value (global 'loadfile')"},
        {"return require('os')", "attempt to call a nil value (global 'require')"},
        {"while true do end", "the code was stopped after"},
        {"local s = 'x' while true do s = s .. s end", "not enough memory"},
    };
    for (const auto& [script, expected] : cases) {
        SCOPED_TRACE(script);
        EXPECT_EQ(MembersWithScript(script.c_str()), "none");
        EXPECT_NE(Error().find(expected), std::string::npos) << Error();
    }
    // Checks the effect as well as the message: the command must not have created the file.
    EXPECT_FALSE(std::filesystem::exists(made));
    std::filesystem::remove_all(folder);
}

// What the script leaves in its variables is read after its run, round any metamethod it gave
// the globals: one that would never end does not hold the refresh.
TEST_F(FamilyScriptTest, TheDocumentsScriptsVariablesAreReadRoundTheGlobalsMetatable)
{
    // Lua consults __index only for absent names, so both variables are set to nil first. An
    // ordinary read of either would then enter the endless loop, while a raw read returns nil at
    // once.
    EXPECT_EQ(MembersWithScript("records, version_field = nil, nil "
                                "setmetatable(_G, {__index = function() while true do end end}) return 'FR'"),
              "DE1>FR FR1>FR script");
}

}  // namespace
