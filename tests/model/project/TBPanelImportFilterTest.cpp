// The import provider of saved panel files answers yes to a file that begins with the
// panels' exact declaration and names the product within its first 511 bytes, and no to
// anything else, without reading a stream that is being written.

#include "FilesHostFixture.h"
#include "TBID.h"
#include "TBPanelImportFilter.h"
#include "base/MemoryStream.h"
#include "links/IImportProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TBPanelImportFilterTest : public FilesHostFixture {};

TEST_F(TBPanelImportFilterTest, OnlySavedPanelFilesAreRecognised)
{
    InterfacePtr<IImportProvider> filter(
        static_cast<IImportProvider*>(CreateObject(kTBPanelImportFilterBoss, IID_IIMPORTPROVIDER)));
    ASSERT_TRUE(filter) << "registered with the plug-in";
    const std::string declaration = TBPanelImportFilter::kMagicToken;
    ASSERT_EQ(declaration.size(), 55u);
    struct Case {
        const char* what;
        std::string bytes;
        int32 expected;
    };
    const Case cases[] = {
        {"a saved panel", declaration + "\n<tabrova major=\"17\"><view/></tabrova>", IImportProvider::kCanImport},
        {"the word in a comment", declaration + "<!-- tabrova --><x/>", IImportProvider::kCanImport},
        {"the word in upper case only", declaration + "\n<Tabrova/>", IImportProvider::kCannotImport},
        {"single quotes", "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><tabrova/>",
         IImportProvider::kCannotImport},
        {"a byte-order mark first", "\xEF\xBB\xBF" + declaration + "<tabrova/>", IImportProvider::kCannotImport},
        {"the word past 511 bytes", declaration + std::string(460, ' ') + "<tabrova/>", IImportProvider::kCannotImport},
        {"too short", "<?xml", IImportProvider::kCannotImport},
    };
    for (const Case& c : cases) {
        InterfacePtr<IPMStream> stream(new MemoryStream(std::vector<uint8>(c.bytes.begin(), c.bytes.end())));
        stream->Seek(7, IPMStream::kSeekFromStart);
        EXPECT_EQ(filter->CanImportThisStream(stream), c.expected) << c.what;
    }
    InterfacePtr<IPMStream> writing(new MemoryStream());
    EXPECT_EQ(filter->CanImportThisStream(writing), IImportProvider::kCannotImport);
}

}  // namespace
