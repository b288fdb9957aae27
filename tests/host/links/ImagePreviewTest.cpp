// The previews the image provider paints (PNG decoding itself is checked with the image
// previews of the model).

#include "ImageFiles.h"

#include "links/IImportPreview.h"
#include "links/LinksIDs.h"

#include "base/MemoryStream.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ImagePreviewTest, ThePreviewKeepsTheImagesProportionsInsideTheBox)
{
    StartObjectModel();
    {
        InterfacePtr<IImportPreview> preview(
            static_cast<IImportPreview*>(CreateObject(kImageImportProviderBoss, IID_IIMPORTPREVIEW)));
        ASSERT_TRUE(preview);
        std::vector<uint8> pixels(3 * 50 * 50, 7);
        MemoryStream stream(ImageFiles::JPEG(200, 100));
        uint32 width = 0;
        uint32 height = 0;
        ASSERT_EQ(preview->GetPreview(&stream, pixels.data(), 150, 50, 50, kFalse, &width, &height), kSuccess);
        EXPECT_EQ(width, 50u);
        EXPECT_EQ(height, 25u);
        EXPECT_EQ(pixels[3 * 49 + 150 * 24], 0x80) << "the last painted pixel";
        EXPECT_EQ(pixels[150 * 25], 7) << "the rows below are left as they were";
        MemoryStream text(std::vector<uint8>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'});
        EXPECT_NE(preview->GetPreview(&text, pixels.data(), 150, 50, 50, kFalse), kSuccess);
        // PNG images are decoded: one whose pixel data cannot be read has no preview.
        MemoryStream broken(ImageFiles::PNG(200, 100));
        EXPECT_NE(preview->GetPreview(&broken, pixels.data(), 150, 50, 50, kFalse), kSuccess);
    }
    StopObjectModel();
}
