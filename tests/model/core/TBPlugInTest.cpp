// The plug-in object: its entry, its registrations, and the warning about documents
// edited while it was not loaded.

#include "ModelHostTest.h"

#include "ITBTagBoundsAttrData.h"
#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBPlugIn.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/UtilsBoss.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(TBPlugInTest, GetPlugInAlwaysAnswersTheOneObject)
{
    PlugIn* first = GetPlugIn();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetPlugIn(), first);
    EXPECT_NE(dynamic_cast<TBPlugIn*>(first), nullptr);
}

TEST(TBPlugInTest, EveryRecordHasItsOwnIDAndOnlyPersistentDataStreams)
{
    const std::set<ImplementationID> persistent = {
        kTBTagBoundsAttrDataImpl, kTBPreferencesImpl, kTBVersionDataImpl, kTBPageItemDataImpl, kTBAppliedRuleSetImpl,
        kTBProjectImpl, kTBRuleFacadeImpl, kTBRecordSetsPersistDataImpl,
        // the parts of a data source view its commands change
        kTBDSVSortOptionsImpl, kTBDSVGroupOptionsImpl, kTBDSVAdvancedFilterOptionsImpl, kTBDSVFilterImpl,
        kTBDSVFilterListImpl, kTBDSVFilterCreatorImpl, kTBDSVFieldViewListImpl, kTBDSVDataImpl,
        // the rows a view keeps
        kTBDSVCacheImpl,
        // the workspace's list of every view
        kTBDSVBossListImpl,
        // the workspace's user-defined number formats
        kTBFieldFormatListImpl,
        // the register of the session's projects
        kTBProjectManagerImpl,
        // the tabular cell a field-marker attribute names
        kTBTabularFieldIDsImpl,
        // what a record-marker attribute marks
        kTBRecordMarkerAttrDataImpl,
        // a document's field-marker display option
        kTBDisplayTagsDataImpl,
        // a document's last auto pickup settings
        kTBAutoPickupDataImpl,
        // the rule data of a rule box
        kTBRulePersistDataImpl,
        // the document's rule list and its rules
        kTBFormattingRulesMgrImpl, kTBRuleDataImpl, kTBFormattingRuleSetMgrImpl, kTBFormattingRulesDocDataImpl,
        // the values of table option attributes that no host data keeps
        kTBMergeCellsCellAttribImpl, kTBTableAttrBoolDataImpl, kTBTableAttrRealDataImpl,
        // a page's page-level formatting overrides
        kTBPageLevelFormattingDataImpl,
        // a data source's pagination options
        kTBPaginationOptionsImpl,
        // a document's merged-document settings
        kTBMergedDocumentDataImpl};
    std::set<ImplementationID> seen;
    int32 count = 0;
    for (const InterfaceFactory* record = PlugInFactoryList(); record; record = record->fNext, ++count) {
        SCOPED_TRACE(record->fImpl.Get());
        EXPECT_TRUE(seen.insert(record->fImpl).second) << "registered twice";
        EXPECT_TRUE(record->fCreate && record->fDestroy && record->fSizeOf);
        EXPECT_EQ(record->IsPersistent(), persistent.count(record->fImpl) == 1);
        const uint32 id = record->fImpl.Get();
        EXPECT_TRUE((id >= 0x53500 && id <= 0x535FF) || (id >= 0x191500 && id <= 0x1917FF))
            << "outside the plug-in's blocks";
    }
    EXPECT_EQ(DontDeadStrip(), count);
    EXPECT_TRUE(seen.count(kTBErrorUtilsImpl) && seen.count(kTBErrorStringServiceImpl));
}

// The services through which earlier subsystems reach later ones: each one missing from the
// utility boss would leave its callers failing where they once worked.
class TBPlugInServicesTest : public ModelHostTest {
protected:
    TBPlugInServicesTest() : ModelHostTest("services") {}
};

TEST_F(TBPlugInServicesTest, EveryServiceOfALaterSubsystemIsOnTheUtilityBoss)
{
    for (const PMIID iid : {IID_ITBUPDATERULESETS, IID_ITBSYNCWITHDOCUMENT, IID_ITBSCRIPTLABELUPDATE,
                            IID_ITBFOREIGNLINKMIGRATION, IID_ITBTABLEFILL, IID_ITBTABLEATTRTEXTGUARD,
                            IID_ITBCUSTOMERSPECIFICUTILS, IID_ITBCUSTOMERTABLEPICKUP, IID_ITBCUSTOMRELINK}) {
        SCOPED_TRACE(iid.Get());
        InterfacePtr<IPMUnknown> service(UtilsBoss::QueryUtils(iid));
        EXPECT_NE(service.get(), nullptr);
    }
}

// Two U+FEFF marker characters around a price.
constexpr const char* kMarkedText = "Price: \xEF\xBB\xBF" "12.50\xEF\xBB\xBF";

// A running host with this plug-in linked in; documents live in a fresh sandbox.
class FixUpDataTest : public ModelHostTest {
protected:
    FixUpDataTest() : ModelHostTest("fixup") {}

    // A marker character of `type` (or none) in a story, saved as if the plug-in had
    // been absent (or present), closed, and opened again.
    void SaveAndReopen(int16 markerType, bool savedWithPlugIn, const char* text = kMarkedText)
    {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(10, 10, 300, 300), text);
        if (markerType != 0) {
            InterfacePtr<ITBTagBoundsAttrData> marker(
                static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
            ASSERT_TRUE(marker);
            marker->SetType(markerType);
            marker->SetFieldName("Price");
            builder.Run(7, 1, {InterfacePtr<IPMUnknown>(marker, IID_ITBTAGBOUNDSATTRDATA)});
        }
        UIDRef document = builder.Build();
        ASSERT_NE(document, UIDRef::gNull);

        if (!savedWithPlugIn) DataBaseFactory::SetLoadedPlugInsProvider([] { return std::vector<PluginID>{}; });
        IDFile file(fSandbox / "Marked.tzdoc");
        auto& manager = DocumentManager::Get();
        ASSERT_EQ(manager.SaveDocumentAs(document, file), kSuccess);
        ASSERT_EQ(manager.CloseDocument(document), kSuccess);
        DataBaseFactory::SetLoadedPlugInsProvider([] { return PlugInManager::Get().GetLoadedPlugInIDs(); });

        HeadlessUser::Get().ClearRecord();
        UIDRef reopened;
        ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);
    }

    std::vector<UserEvent> Alerts() const { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); }
};

TEST_F(FixUpDataTest, MarkedDocumentEditedWithoutThePlugInWarnsOnce)
{
    SaveAndReopen(ITBTagBoundsAttrData::eFieldStart, /*savedWithPlugIn=*/false);
    const auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    PMString expected("0x53500kTBEditedWithoutPlugin");
    expected.Translate();
    EXPECT_EQ(alerts[0].fAction, "warning");
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), expected.GetUTF8String());
    EXPECT_NE(expected.GetUTF8String(), "0x53500kTBEditedWithoutPlugin") << "the key has an English text";
}

TEST_F(FixUpDataTest, DocumentsThatNeedNoWarning)
{
    struct Case {
        const char* fName;
        int16 fMarkerType;  // 0: no marker attribute at all
        bool fSavedWithPlugIn;
        const char* fText;
    };
    const Case cases[] = {
        {"no marker character", 0, false, "Price: 12.50"},
        {"marker characters without marker data", 0, false, kMarkedText},
        {"marker of the unspecified kind", ITBTagBoundsAttrData::eUnspecified, false, kMarkedText},
        {"saved while the plug-in was loaded", ITBTagBoundsAttrData::eFieldStart, true, kMarkedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        SaveAndReopen(c.fMarkerType, c.fSavedWithPlugIn, c.fText);
        EXPECT_TRUE(Alerts().empty());
        DocumentManager::Get().Reset();
    }
}

}  // namespace
