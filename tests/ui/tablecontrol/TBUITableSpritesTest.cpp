// The table's sprites: kinded ones replaced and removed by their kind bits, painted in the
// order they were attached, transient ones dropped after a paint that leaves them dead, and
// clicks taken by whichever sprite claims the point.

#include "ITBTableController.h"
#include "ITBTableSprite.h"
#include "ITBUITableController.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "TableTestPlugIn.h"
#include "UIHostTest.h"
#include "drawing/RectRegion.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// What the probes saw: their paints in order, and which of them were deleted.
struct ProbeLog {
    // One entry for each Draw call, so a sprite painted in two paints is listed twice.
    std::vector<std::string> fDrawn;
    // False from a probe's construction, true from its destruction. Names must be unique within a
    // log, since a second probe of the same name would set the entry back to false.
    std::map<std::string, bool> fDeleted;
    std::vector<std::string> fClicked;
};

// A sprite whose kind, life and claim on a point are fixed when it is made. It holds its log by
// reference and writes to it even from its destructor, so the log must outlive the last reference
// to the probe.
class ProbeSprite : public TTBRefCountedObject<ITBTableSprite> {
public:
    ProbeSprite(ProbeLog& log, std::string name, int32 kind, int16 alive = 1, bool hit = false)
        : fLog(log), fName(std::move(name)), fKind(kind), fAlive(alive), fHit(hit)
    {
        fLog.fDeleted[fName] = false;
    }
    ~ProbeSprite() override { fLog.fDeleted[fName] = true; }

    int32 GetTypeMask() const override { return fKind; }
    // A new region on each call, which the caller has to delete.
    RectRegion* QueryUpdateRegion() const override { return new RectRegion(PMRect(0, 0, 10, 10)); }
    void Draw(IGraphicsPort*, IGraphicsContext*) override { fLog.fDrawn.push_back(fName); }
    int16 IsAlive() const override { return fAlive; }
    bool16 HitTest(int32, int32) const override { return fHit; }
    // Never handles the click: the sprite layer takes it all the same.
    bool16 Click(IEvent*, int32, int32) override
    {
        fLog.fClicked.push_back(fName);
        return kFalse;
    }

private:
    ProbeLog& fLog;
    std::string fName;
    int32 fKind;
    int16 fAlive;
    bool fHit;
};

// The kinds in list order, so a comparison checks both which sprites are left and that their order
// is kept.
std::vector<int32> KindsOf(const ITBTableController::SpriteList& sprites)
{
    std::vector<int32> kinds;
    for (int32 i = 0; i < sprites.Length(); ++i) kinds.push_back(sprites.GetAt(static_cast<uint32>(i))->GetTypeMask());
    return kinds;
}

class TBUITableSpritesTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }

    // The tables' dialogs stay with the host until it quits, and their sprites with them:
    // the logs the sprites write to outlive the host.
    ProbeLog& NewLog() { return fLogs.emplace_back(); }

    // A deque, because adding a log at its end leaves references to the earlier ones valid. A
    // vector could move the logs while probes still refer to them.
    std::deque<ProbeLog> fLogs;
};

TEST_F(TBUITableSpritesTest, ASpriteSetForItsKindReplacesTheOneBeforeWhichIsFreed)
{
    TableUnderTest table(false, 300, 220);
    table.Fill(5, 2, 80, 18);
    ProbeLog& log = NewLog();
    // The first kind is the probe's own; the second argument is the mask of the kinds it replaces.
    // The model takes over the reference that new created, so the test releases nothing.
    table.fModel->SetOverlaySprite(new ProbeSprite(log, "a", TBUISpriteKind::kColumnHeader),
                                   TBUISpriteKind::kColumnHeader);
    table.fModel->SetOverlaySprite(new ProbeSprite(log, "b", TBUISpriteKind::kColumnHeader),
                                   TBUISpriteKind::kColumnHeader);
    EXPECT_TRUE(log.fDeleted["a"]) << "nothing else held a";
    EXPECT_FALSE(log.fDeleted["b"]);
    ASSERT_EQ(table.fModel->GetOverlaySprites().Length(), 1);
    table.Paint();
    EXPECT_EQ(log.fDrawn, std::vector<std::string>{"b"});

    // A sprite that replaces feedback of two kinds at once.
    table.fModel->AddOverlaySprite(new ProbeSprite(log, "move", TBUISpriteKind::kMoveProduct));
    table.fModel->AddOverlaySprite(new ProbeSprite(log, "drop", TBUISpriteKind::kDropTarget));
    // The mask covers two kinds but the new sprite carries one. Both "move" and "drop" go, while
    // "b" shares no bit with the mask and stays ahead of the newcomer in the list.
    table.fModel->SetOverlaySprite(new ProbeSprite(log, "both", TBUISpriteKind::kMoveProduct),
                                   TBUISpriteKind::kMoveProduct | TBUISpriteKind::kDropTarget);
    EXPECT_TRUE(log.fDeleted["move"] && log.fDeleted["drop"]);
    EXPECT_EQ(KindsOf(table.fModel->GetOverlaySprites()),
              (std::vector<int32>{TBUISpriteKind::kColumnHeader, TBUISpriteKind::kMoveProduct}));

    // A sprite someone else still holds outlives its removal.
    auto* held = new ProbeSprite(log, "held", TBUISpriteKind::kMarqueeSelect);
    // The test's own reference must be taken before the model gets the sprite. Without it
    // RemoveSprites would free the probe and the Release below would touch a deleted object.
    held->AddRef();
    table.fModel->SetOverlaySprite(held, TBUISpriteKind::kMarqueeSelect);
    table.fModel->RemoveSprites(TBUISpriteKind::kMarqueeSelect);
    EXPECT_FALSE(log.fDeleted["held"]);
    held->Release();
    EXPECT_TRUE(log.fDeleted["held"]);
}

TEST_F(TBUITableSpritesTest, RemovalTakesTheSpritesSharingABitAndOnlyMinusOneTakesThoseWithout)
{
    struct Case {
        const char* fWhat;
        int32 fMask;
        std::vector<int32> fLeft;
    };
    // A sprite goes when its kind and the mask share a bit. With mask 0x3, kinds 0x1 and 0x2 go,
    // and 0, 0x10 and 0x10 are left. Kind 0 has no bit to share, so kAll has to take it as a
    // special case.
    const Case cases[] = {
        {"every sprite", TBUISpriteKind::kAll, {}}, {"two kinds", 0x3, {0, 0x10, 0x10}},
        {"both of one kind", 0x10, {0, 0x1, 0x2}},  {"a bit of no class", 0x1000, {0, 0x1, 0x10, 0x2, 0x10}},
        {"nothing", 0, {0, 0x1, 0x10, 0x2, 0x10}},
    };
    for (const Case& c : cases) {
        // A new table and log for each case, so the count of freed probes starts at zero.
        TableUnderTest table(false, 300, 220);
        ProbeLog& log = NewLog();
        const int32 kinds[] = {0, 0x1, 0x10, 0x2, 0x10};
        for (int32 i = 0; i < 5; ++i) table.fModel->AddOverlaySprite(new ProbeSprite(log, std::to_string(i), kinds[i]));
        table.fModel->RemoveSprites(c.fMask);
        EXPECT_EQ(KindsOf(table.fModel->GetOverlaySprites()), c.fLeft) << c.fWhat;
        // The list keeps the only references: what left it was freed.
        int32 freed = 0;
        // The names "0" to "4" give five entries in the log, so the freed ones are five less those
        // left: two for mask 0x3, five for kAll.
        for (const auto& [name, deleted] : log.fDeleted) freed += deleted ? 1 : 0;
        EXPECT_EQ(freed, 5 - static_cast<int32>(c.fLeft.size())) << c.fWhat;
    }
}

TEST_F(TBUITableSpritesTest, KindedSpritesPaintInOrderAndADeadTransientSpritePaintsOnce)
{
    TableUnderTest table(false, 300, 220);
    table.Fill(5, 2, 80, 18);
    ProbeLog& log = NewLog();
    table.fModel->AddOverlaySprite(new ProbeSprite(log, "first", TBUISpriteKind::kDropTarget));
    table.fModel->AddOverlaySprite(new ProbeSprite(log, "second", TBUISpriteKind::kDropTarget));
    // Alive is 0 from the start, yet the first paint still draws it: life is looked at after
    // drawing, not before.
    table.fModel->AddSprite(new ProbeSprite(log, "dead", TBUISpriteKind::kNone, 0));
    table.fModel->AddSprite(new ProbeSprite(log, "alive", TBUISpriteKind::kNone, 1));
    table.Paint();
    table.Paint();
    // The first paint gives four names, overlay sprites before transient ones; the second gives
    // three, as "dead" has gone.
    EXPECT_EQ(log.fDrawn, (std::vector<std::string>{"first", "second", "dead", "alive", "first", "second", "alive"}));
    EXPECT_TRUE(log.fDeleted["dead"]);
    // Counts the transient list alone; the two overlay sprites are kept in another.
    EXPECT_EQ(table.fModel->GetSprites().Length(), 1);

    table.fModel->RemoveSprites(TBUISpriteKind::kDropTarget);
    EXPECT_TRUE(log.fDeleted["first"] && log.fDeleted["second"]);
}

TEST_F(TBUITableSpritesTest, ASpriteClaimingThePointTakesTheClickTransientOnesFirst)
{
    TableUnderTest table(false, 300, 220);
    table.Fill(5, 2, 80, 18);
    ProbeLog& log = NewLog();
    // The event can be null here because the probes' Click never reads it.
    EXPECT_FALSE(table.fController->ClickSpriteAt(nullptr, 40, 40)) << "no sprite";
    // Lies ahead of "kinded" but does not claim the point, so the search passes over it and its
    // Click is never called.
    table.fModel->AddOverlaySprite(new ProbeSprite(log, "missed", TBUISpriteKind::kCog, 1, false));
    table.fModel->AddOverlaySprite(new ProbeSprite(log, "kinded", TBUISpriteKind::kCog, 1, true));
    EXPECT_TRUE(table.fController->ClickSpriteAt(nullptr, 40, 40)) << "its own click answered false";
    // From here "kinded" and "transient" both claim the point, which makes the order of the two
    // lists visible.
    table.fModel->AddSprite(new ProbeSprite(log, "transient", TBUISpriteKind::kNone, 1, true));
    EXPECT_TRUE(table.fController->ClickSpriteAt(nullptr, 40, 40));
    // One entry for each successful call: the search stops at the first sprite that claims the
    // point, even though its Click answers kFalse.
    EXPECT_EQ(log.fClicked, (std::vector<std::string>{"kinded", "transient"}));
}

}  // namespace
