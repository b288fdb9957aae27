// Images from numbered range folders placed into the tagged frames whose field holds a
// picture number, the file found under the name variants of the number and "UseNumber".

#include "PictureFolderFixture.h"

#include <tuple>

namespace {

using DVKPictureImportTest = PictureFolderFixture;

// Folders directly in the top folder whose name starts with "number-digits" are listed in
// name order; what follows the digits is ignored, and a reversed range never holds a number.
TEST_F(DVKPictureImportTest, RangeFoldersAreListedInNameOrderAndOthersIgnored)
{
    for (const char* folder : {"400-900", "300-500", "1000-1999 spring", "1000-1999", "200-100", "A100-199", "-199",
                               "100-", "spring", "deeper/5000-5999"})
        std::filesystem::create_directories(fSandbox / "Tree" / folder);
    std::ofstream(fSandbox / "Tree" / "3000-3999") << "a file, not a folder";

    DVKPictureImport importer;
    importer.ScanTopLevelFolder(Tree());
    std::string listed;
    for (const DVKPictureImport::ImagesFolder& folder : importer.GetImagesFolders())
        listed += folder.folder.GetFileNameString() + "=" + std::to_string(folder.first) + ".." +
                  std::to_string(folder.last) + ";";
    EXPECT_EQ(listed,
              "1000-1999=1000..1999;1000-1999 spring=1000..1999;200-100=200..100;300-500=300..500;400-900=400..900;");

    const std::pair<int32, const char*> choices[] = {{450, "300-500"}, {700, "400-900"}, {1500, "1000-1999"},
                                                     {150, nullptr},   {950, nullptr},   {3500, nullptr},
                                                     {5500, nullptr}};
    for (const auto& [number, folder] : choices) {
        const DVKPictureImport::ImagesFolder* found = importer.FindFolder(number);
        EXPECT_EQ(found ? found->folder.GetFileNameString() : std::string("none"), folder ? folder : "none") << number;
    }
}

// C = 4711 and U = 2; without the field "UseNumber" U is empty and the first two variants
// keep their underscores.
TEST_F(DVKPictureImportTest, NameVariantsJoinTheNumberAndUseNumber)
{
    PictureField("4711", "jpg");
    DVKPictureImport importer;
    const std::pair<int32, const char*> variants[] = {{0, ""},     {1, "4711_2_n"}, {2, "4711_2"},
                                                      {3, "4711"}, {4, "4711n"},    {5, ""}};
    for (const auto& [variant, expected] : variants) {
        PMString name("stale");
        EXPECT_TRUE(importer.GetFileNameVariant(variant, Record("TB-100"), Field("TB-100", "Image"), name));
        EXPECT_EQ(name.GetUTF8String(), expected) << variant;
    }
    Record("TB-100")->RemoveFieldByIndex(
        static_cast<int16>(Record("TB-100")->GetFieldIndexByNameIgnoringWhiteSpace(PMString("UseNumber"))));
    PMString name;
    importer.GetFileNameVariant(1, Record("TB-100"), Field("TB-100", "Image"), name);
    EXPECT_EQ(name.GetUTF8String(), "4711__n");
    importer.GetFileNameVariant(2, Record("TB-100"), Field("TB-100", "Image"), name);
    EXPECT_EQ(name.GetUTF8String(), "4711_");
}

// Each name is taken only when none before it exists: adding the files from the last name
// tried to the first, the frame shows each newly added one in turn.
TEST_F(DVKPictureImportTest, TheTwelveNamesAreTriedInOrder)
{
    PictureField("4711", "jpg;.tif");
    const std::vector<UIDRef> frames = Frames(1, {0});
    std::filesystem::create_directories(fSandbox / "Tree" / "4000-4999");
    Import(-1, -1);
    EXPECT_EQ(Placed(frames[0]), "none");

    const char* const names[] = {"4711_2_n", "4711_2_n.jpg", "4711_2_n.tif", "4711_2", "4711_2.jpg", "4711_2.tif",
                                 "4711",     "4711.jpg",     "4711.tif",     "4711n",  "4711n.jpg",  "4711n.tif"};
    for (int32 at = 11; at >= 0; --at) {
        Picture(std::string("4000-4999/") + names[at]);
        Import(-1, -1);
        EXPECT_EQ(Placed(frames[0]), names[at]);
    }
}

// A content that is not a whole number, a number no folder holds, and a "UseNumber" whose
// text would lead out of the folder leave the frame as it was.
TEST_F(DVKPictureImportTest, WhatLeadsToNoFileInTheFolderLeavesTheFrame)
{
    AddProduct("TB-400", "Shelf");
    AddProduct("TB-500", "Stool");
    Picture("4000-4999/4711.jpg");
    Picture("7000-7999/7000_x.jpg");
    Picture("../Outside.jpg");
    Picture("../Outside_n.jpg");
    const std::tuple<const char*, const char*, const char*> cases[] = {{"TB-100", "4711a", "2"},
                                                                       {"TB-200", "4711.5", "2"},
                                                                       {"TB-300", "8000", "2"},
                                                                       {"TB-400", "", "2"},
                                                                       {"TB-500", "7000", "x:..:..:..:Outside"}};
    for (const auto& [key, content, useNumber] : cases) {
        PictureField(content, "jpg", useNumber, key);
        const std::vector<UIDRef> frames = Frames(1, {0}, key);
        const std::string before = DocumentDumper::Dump(fDocument);
        Import(-1, -1);
        EXPECT_EQ(Placed(frames[0]), "none") << content << " / " << useNumber;
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << content << " / " << useNumber;
    }
}

// A file that cannot be placed leaves its frame as it was and the walk goes on to the next.
TEST_F(DVKPictureImportTest, AFileThatCannotBePlacedStopsNoOtherFrame)
{
    PictureField("4711", "jpg", "2", "TB-100");
    PictureField("4712", "jpg", "2", "TB-200");
    std::filesystem::create_directories(fSandbox / "Tree" / "4000-4999");
    std::ofstream(fSandbox / "Tree" / "4000-4999" / "4711.jpg", std::ios::binary) << "not a picture";
    Picture("4000-4999/4712.jpg");
    std::vector<UIDRef> frames = Frames(1, {0}, "TB-100");
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef second = FrameUtils::CreateSpline(
        PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0))),
        PMRect(300, 200, 500, 400));
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> tag(
        commands->QueryTBSetPageItemDataCmd(second, PMString("Products"), PMString("TB-200"), PMString("Image"), 0));
    ASSERT_EQ(commands->ProcessCommand(tag), kSuccess);
    frames.push_back(second);
    Import(-1, -1);
    EXPECT_EQ(PlacedAll(frames), "none 4712.jpg");
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

// Pages count by their position: with 3 to 5 the second page, numbered 5 by its section,
// is passed over; a range with a number below 1 takes every page, the pasteboard included.
TEST_F(DVKPictureImportTest, PagesCountByTheirPositionInTheDocument)
{
    PictureField("4711", "jpg");
    Picture("4000-4999/4711.jpg");
    std::vector<UIDRef> frames = Frames(6, {0, 1, 2, 3, 4, 5});
    NumberPagesFrom(1, 5);
    Import(3, 5);
    EXPECT_EQ(PlacedAll(frames), "none none 4711.jpg 4711.jpg 4711.jpg none");

    frames = Frames(6, {0, 1, 2, 3, 4, 5, -1});
    Import(0, 7);
    EXPECT_EQ(PlacedAll(frames), "4711.jpg 4711.jpg 4711.jpg 4711.jpg 4711.jpg 4711.jpg 4711.jpg");
    frames = Frames(2, {0, -1});
    Import(1, 2);
    EXPECT_EQ(PlacedAll(frames), "4711.jpg none");
}

}  // namespace
