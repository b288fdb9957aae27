// The icons the table's rows draw and the cursors its headers show are the plug-in's own
// declared PNG resources.

#include "TBUITableCursorProvider.h"
#include "UIHostTest.h"
#include "objectmodel/ObjectModel.h"

#include <cstring>

namespace {

using TBUITableResourcesTest = UIHostTest;

// Checks in order: a null pointer or a block of 8 bytes or fewer answers false before memcmp can
// read past it, so a bare signature with nothing after it does not pass either.
bool IsPNG(const unsigned char* bytes, unsigned long size)
{
    return bytes && size > 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0;
}

TEST_F(TBUITableResourcesTest, TheRowIconsAndTheSortCursorsAreDeclared)
{
    const PluginID plugIn(0x8cc00);
    for (const int32 id : {20133, 20135, 20137, 20140, 20141, 20142, 20143, 20144, 20159}) {
        const IconResource* icon = ObjectModel::Get().FindIcon(plugIn, RsrcID(id));
        // An assertion, not an expectation, because the next line dereferences the pointer.
        ASSERT_TRUE(icon) << id;
        EXPECT_TRUE(IsPNG(icon->fBytes, icon->fSize)) << id;
    }
    for (const CursorSpec& wanted :
         {TBUITableCursorProvider::kSortedAscendingCursor, TBUITableCursorProvider::kSortedDescendingCursor}) {
        // The lookup below uses plugIn and not the spec's own plug-in, so the two must agree
        // first.
        ASSERT_EQ(wanted.fPlugin, plugIn);
        const CursorResource* cursor = ObjectModel::Get().FindCursor(plugIn, RsrcID(wanted.fCursorID));
        ASSERT_TRUE(cursor) << wanted.fCursorID;
        EXPECT_TRUE(IsPNG(cursor->fBytes, cursor->fSize)) << wanted.fCursorID;
    }
    // An undeclared ID has to give null, or the checks above would prove nothing.
    EXPECT_FALSE(ObjectModel::Get().FindCursor(plugIn, RsrcID(145)));
}

}  // namespace
