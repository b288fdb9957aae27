// The bank of frames: the per-user library-asset file (round trip, a foreign file left alone,
// a failed write keeping what is in memory, damaged lengths) and a slot's frames with its
// overrides.

#include "VersionsFixture.h"

#include "TBVersionFrameBank.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"

#include <fstream>
#include <iterator>

namespace {

// Makes a new frame on each call. Two frames of the same name are therefore different objects,
// which lets tests tell by pointer which one was kept.
VersionFramePtr Frame(const char* name, int32 position = 1)
{
    auto frame = std::make_shared<VersionFrame>();
    frame->fName = PMString(name);
    frame->fPaginationPosition = position;
    frame->fSnippet = {1, 2, 3, 4};
    frame->fFieldNames = {PMString("Price")};
    return frame;
}

// Holds the pointers it is given and does not copy the frames, so a test can look for the same
// objects in a result.
VersionFrameCollectionPtr Collection(std::initializer_list<VersionFramePtr> frames, const char* name = "")
{
    auto collection = std::make_shared<VersionFrameCollection>();
    collection->fName = PMString(name);
    collection->fFrames = frames;
    return collection;
}

// Reads the file unconverted, so that two files can be compared byte for byte. A file that cannot
// be opened gives an empty vector.
std::vector<char> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class VersionFrameBankTest : public VersionsTest {
protected:
    VersionFrameCollectionBank TwoAssets() const
    {
        VersionFrameCollectionBank bank;
        bank.fLibraryAssets[PMString("Lamp")] = Collection({Frame("Photo"), Frame("Caption", 2)}, "Lamp");
        bank.fLibraryAssets[PMString("Mug")] = Collection({Frame("Photo")}, "Mug");
        return bank;
    }
};

TEST_F(VersionFrameBankTest, TheLibraryAssetFileRoundTrips)
{
    VersionFrameCollectionBank defaults;
    // The default location is only asked for here; the saving below goes to the sandbox folder, so
    // the user's own file is not touched.
    const std::filesystem::path where = defaults.GetLibraryAssetFile();
    EXPECT_EQ(where.filename(), "Version Asset Bank");
    EXPECT_EQ(where.parent_path().filename(), "Norvane Software");

    VersionFrameCollectionBank bank = TwoAssets();
    bank.SetLibraryAssetFile(fSandbox / "Version Asset Bank");
    // Set by hand so that the check after the save can see the flag being cleared.
    bank.fDirty = kTrue;
    ASSERT_EQ(bank.SaveLibraryAssets(), kSuccess);
    EXPECT_FALSE(bank.fDirty);

    VersionFrameCollectionBank read;
    read.SetLibraryAssetFile(fSandbox / "Version Asset Bank");
    read.LoadLibraryAssets();
    EXPECT_TRUE(read.fLoaded);
    ASSERT_EQ(read.fLibraryAssets.size(), 2u);
    ASSERT_TRUE(read.FindLibraryAssetByName(PMString("Lamp")));
    EXPECT_EQ(read.FindLibraryAssetByName(PMString("Lamp"))->fFrames.size(), 2u);
    // What was read is written again and compared as bytes. This covers whatever the format
    // stores, without naming the fields one by one.
    read.SetLibraryAssetFile(fSandbox / "Copy");
    ASSERT_EQ(read.SaveLibraryAssets(), kSuccess);
    EXPECT_EQ(Bytes(fSandbox / "Copy"), Bytes(fSandbox / "Version Asset Bank"));
}

// Another format is not this version's to overwrite, and a write that cannot happen keeps
// the assets in memory.
TEST_F(VersionFrameBankTest, AFailedSaveKeepsTheFileAndTheMemory)
{
    const std::filesystem::path foreign = fSandbox / "Foreign";
    {
        // Builds a file that holds just a format number and a count of zero. If the number were
        // ignored, it would read as a valid bank without assets and empty the one in memory.
        MemoryStream out;
        int32 format = 7, count = 0;
        out.XferInt32(format);
        out.XferInt32(count);
        std::ofstream(foreign, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.GetBytes().data()),
                   static_cast<std::streamsize>(out.GetBytes().size()));
    }
    const std::vector<char> before = Bytes(foreign);

    VersionFrameCollectionBank bank = TwoAssets();
    bank.SetLibraryAssetFile(foreign);
    bank.LoadLibraryAssets();
    EXPECT_EQ(bank.fLibraryAssets.size(), 2u) << "a foreign file reads as nothing and empties nothing";
    bank.fDirty = kTrue;
    PMString error;
    // A refused save has to report an error text, leave the file's bytes alone and keep the bank
    // dirty, since its assets are still unsaved.
    EXPECT_NE(bank.SaveLibraryAssets(&error), kSuccess);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(Bytes(foreign), before);
    EXPECT_EQ(bank.fLibraryAssets.size(), 2u);
    EXPECT_TRUE(bank.fDirty);

    std::filesystem::create_directories(fSandbox / "A folder");
    // Two different reasons for failure: the parent folder does not exist, or the path is itself a
    // folder. No error string is passed here, as that argument is optional.
    for (const std::filesystem::path& unwritable : {fSandbox / "No folder" / "Bank", fSandbox / "A folder"}) {
        SCOPED_TRACE(unwritable.string());
        bank.SetLibraryAssetFile(unwritable);
        EXPECT_NE(bank.SaveLibraryAssets(), kSuccess);
        EXPECT_EQ(bank.fLibraryAssets.size(), 2u);
    }
}

TEST_F(VersionFrameBankTest, ADamagedFileLeavesTheAssetsAsTheyWere)
{
    VersionFrameCollectionBank bank = TwoAssets();
    bank.SetLibraryAssetFile(fSandbox / "Bank");
    ASSERT_EQ(bank.SaveLibraryAssets(), kSuccess);
    std::vector<char> bytes = Bytes(fSandbox / "Bank");
    // Half of a valid file starts correctly and ends too soon, so the fault shows only after
    // reading has begun.
    bytes.resize(bytes.size() / 2);
    std::ofstream(fSandbox / "Bank", std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    VersionFrameCollectionBank read;
    // An asset of its own shows that a failed load neither empties the bank nor mixes in what it
    // had read before the break: exactly this one remains.
    read.fLibraryAssets[PMString("Mine")] = Collection({Frame("Photo")});
    read.SetLibraryAssetFile(fSandbox / "Bank");
    read.LoadLibraryAssets();
    ASSERT_EQ(read.fLibraryAssets.size(), 1u);
    EXPECT_TRUE(read.FindLibraryAssetByName(PMString("Mine")));
}

TEST_F(VersionFrameBankTest, ASlotsFramesTakeItsOverridesInTheirPlace)
{
    VersionFrameCollectionBank bank;
    const VersionSlot slot(PMString("DE"), PMString("1_1"));
    EXPECT_FALSE(bank.GetFramesWithOverrides(slot));
    // b and b2 share the name B but are separate objects; c has a name that the base lacks.
    VersionFramePtr a = Frame("A"), b = Frame("B"), b2 = Frame("B"), c = Frame("C", 2);
    VersionFrameCollectionPtr base = Collection({a, b});
    bank.StoreBaseAsset(slot, base);
    EXPECT_EQ(bank.GetFramesWithOverrides(slot), base) << "only a base: the base itself";
    // The slot is given as "de" here and as "DE" for the base, so the two meet only if versions
    // are compared without regard to case.
    bank.ReplaceOrAddOverrideAsset(VersionSlot(PMString("de"), PMString("1_1")), Collection({b2, c}));
    VersionFrameCollectionPtr merged = bank.GetFramesWithOverrides(slot);
    ASSERT_TRUE(merged);
    // Overrides are matched by name: b2 takes the place of b, and c, matching nothing, goes to the
    // end. So {a, b} with {b2, c} gives {a, b2, c}.
    EXPECT_EQ(merged->fFrames, (std::vector<VersionFramePtr>{a, b2, c}));
    EXPECT_EQ(base->fFrames, (std::vector<VersionFramePtr>{a, b})) << "the base is left as it was";

    // Both maps hold the name Logo; the library asset is preferred over the formatting rule's.
    bank.fLibraryAssets[PMString("Logo")] = Collection({a}, "library");
    bank.fFormattingRuleAssets[PMString("Logo")] = Collection({b}, "rule");
    EXPECT_EQ(Text(bank.FindPlaceHolderAssetByName(PMString("Logo"))->fName), "library");
}

}  // namespace
