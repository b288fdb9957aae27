// Group layers: versions whose slot shows a group's value and whose banked frame would show the
// same data share one placeholder on the group's layer, which then manages every one of them.

#include "VersionRecordsFixture.h"

#include "ITBLayoutUtils.h"
#include "ITBProductGroupWrapper.h"
#include "TBVersionFrameReinstator.h"

namespace {

class GroupLayersTest : public VersionRecordsTest {
protected:
    // Prepares one slot with three versions, each with a record, a layer and a banked override
    // frame. The French name is the one thing that varies: it decides whether FR shows the same
    // value as DE.
    void Build(const char* frenchName)
    {
        Add({{"DE1", "Lampe", "DE", "1", "1"},
             {"FR1", frenchName, "FR", "1", "1"},
             {"IT1", "Lampada", "IT", "1", "1"}});
        for (const char* version : {"DE", "FR", "IT"}) {
            fVersions->AppendVersion(ITBVersionData::Version(PMString(version), kTrue, kTrue, kFalse));
            auto collection = std::make_shared<VersionFrameCollection>();
            // Each version gets a frame object of its own with equal content, so sharing a
            // placeholder cannot rest on the frames being one object.
            auto frame = std::make_shared<VersionFrame>();
            frame->fName = PMString("Price");
            frame->fOverride = kTrue;
            frame->fFieldNames.push_back(PMString("Name"));
            collection->fFrames.push_back(frame);
            Data()->GetAssetBank().ReplaceOrAddOverrideAsset(VersionSlot(PMString(version), PMString("1::::1")),
                                                             collection);
        }
        // False is the good answer from this call: the layers have been made.
        ASSERT_FALSE(Data()->CreateLayersForAllVersions(fDocument));
        // The group EU stands for the value Lampe in the field Name. It is set before the refresh,
        // so that the containers read afterwards take it into account.
        fVersions->SetVersionGroups(
            {std::make_shared<VersionGroup>(PMString("Name"), PMString("Lampe"), PMString("EU"))});
        Refresh();
        ASSERT_EQ(Error(), "");
    }
    // Each placeholder: its version and the versions it manages.
    std::string Placeholders()
    {
        // The managed versions are written without a separator, so "EU(DEFR) " is one placeholder
        // for the version EU that manages both DE and FR.
        std::string text;
        for (TBContainerData* container : fVersions->GetContainers()) {
            if (!container->IsPlaceHolder()) continue;
            // The cast is valid because containers that are not placeholders were passed over just
            // above.
            auto* placeholder = static_cast<PlaceHolderContainerData*>(container);
            text += Text(placeholder->GetVersionName()) + "(";
            for (const char* version : {"DE", "FR", "IT"})
                if (placeholder->ManagesLayer(*Data(), PMString(version))) text += version;
            text += ") ";
        }
        return text;
    }
};

TEST_F(GroupLayersTest, VersionsShowingTheGroupsValueAndTheSameDataShareOnePlaceholderOnItsLayer)
{
    Build("Lampe");
    EXPECT_EQ(Placeholders(), "EU(DEFR) IT(IT) ") << "the folded-in version is managed too";
}

TEST_F(GroupLayersTest, AValueShownInOneVersionOnlyGroupsNothing)
{
    // "Lampe FR" is not the group's value, so DE alone shows it. One version is not enough for a
    // group, and each keeps its own placeholder.
    Build("Lampe FR");
    EXPECT_EQ(Placeholders(), "DE(DE) FR(FR) IT(IT) ");
}

TEST_F(GroupLayersTest, AFrameOfOneBankedFrameShowingTheSameDataIsMovedOntoTheTarget)
{
    Build("Lampe");
    auto frame = std::make_shared<VersionFrame>();
    frame->fFieldNames.push_back(PMString("Name"));
    // Makes a reinstator for the version's wrapper in the slot, with an empty frame collection and
    // the banked frame given. Passing the same frame pointer for DE and FR makes them versions of
    // one banked frame.
    const auto reinstatorFor = [&](const char* version, VersionFramePtr banked) {
        InterfacePtr<ITBProductGroupWrapper> wrapper(
            Data()->QuerySlotWrapper(VersionSlot(PMString(version), PMString("1::::1"))));
        return std::make_shared<VersionFrameReinstator>(PMString(version), std::make_shared<VersionFrameCollection>(),
                                                        banked, wrapper);
    };
    const std::vector<VersionFrameReinstatorPtr> same{reinstatorFor("DE", frame), reinstatorFor("FR", frame)};
    const K2Vector<PMString> versions{PMString("DE"), PMString("FR")};
    // "de" is written in lower case on purpose: it has to match the DE in the versions list.
    const K2Vector<PMString> allowed{PMString("de"), PMString("FR")};
    auto* container = new TBContainerData(PageItemOnFirstPage(), PMString("DE"));
    // The list keeps a reference to the container made with new, so it lives as long as the checks
    // below need it.
    TBRefCountedList<TBContainerData> keep;
    keep.Append(container);
    struct Case {
        const char* target;
        K2Vector<PMString> deleteOn;
        bool answer;
        const char* actions;
    };
    // The container is on DE. The target EU moves it there; the same target listed for deletion,
    // in another case, deletes it instead. The target "de" is where it already is, so the answer
    // is true with no action.
    const Case cases[] = {
        {"EU", {}, true, "Move To EU "},
        {"EU", {PMString("eu")}, true, "Delete "},
        {"de", {}, true, ""},
    };
    for (const Case& c : cases) {
        // One container serves all rows, so actions left from the row before would be counted
        // again.
        container->fActions.EmptyList();
        EXPECT_EQ(container->DetermineContainerAction_ForGroup(versions, PMString(c.target), *Data(), same, allowed,
                                                               c.deleteOn) != kFalse,
                  c.answer)
            << c.target;
        std::string actions;
        for (ContainerAction* action : container->fActions) actions += Text(ContainerActionText(*action)) + " ";
        EXPECT_EQ(actions, c.actions) << c.target;
    }
    // Another banked frame, another content, or a version not allowed: no action.
    container->fActions.EmptyList();
    // FR now has a frame object of its own, so the two reinstators no longer share one banked
    // frame.
    const std::vector<VersionFrameReinstatorPtr> other{reinstatorFor("DE", frame),
                                                       reinstatorFor("FR", std::make_shared<VersionFrame>())};
    EXPECT_FALSE(container->DetermineContainerAction_ForGroup(versions, PMString("EU"), *Data(), other, allowed, {}));
    // The frame is shared again, but IT shows Lampada where DE shows Lampe.
    const std::vector<VersionFrameReinstatorPtr> italian{reinstatorFor("DE", frame), reinstatorFor("IT", frame)};
    EXPECT_FALSE(container->DetermineContainerAction_ForGroup(versions, PMString("EU"), *Data(), italian, allowed, {}));
    EXPECT_FALSE(container->DetermineContainerAction_ForGroup(K2Vector<PMString>{PMString("IT")}, PMString("EU"),
                                                              *Data(), same, allowed, {}));
    // The list was emptied once before the three refusals, so this covers them together.
    EXPECT_EQ(container->fActions.Length(), 0);
}

}  // namespace
