// The keys of data sources: the SHA-1 of each data source's SuppressedUI.xml, checked
// against the system's sha1sum.

#include "FilesHostFixture.h"
#include "ITBProjectManager.h"
#include "ITBSecuritySettings.h"
#include "TBError.h"
#include "TBID.h"

#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The first word sha1sum prints for the file.
std::string Sha1sum(const std::filesystem::path& file)
{
    const std::string command = "sha1sum '" + file.string() + "'";
    // When the command cannot be started, the result is empty and does not match a 40-character
    // key.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::string();
    // A SHA-1 digest is 20 bytes, printed as 40 hexadecimal digits; one more character holds the
    // closing zero.
    char digest[41] = {};
    // Stops after the digest, before the file name that sha1sum prints behind it. If the tool
    // reports an error instead, fewer characters arrive and the comparison fails.
    const size_t read = std::fread(digest, 1, 40, pipe);
    pclose(pipe);
    return std::string(digest, read);
}

class SecuritySettingsTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        SetWorkspace(fSandbox / "ws");
    }

    InterfacePtr<ITBSecuritySettings> Settings() const
    {
        // Asked of the session anew on each call, so the tests see state that lives in the session
        // and not in the pointer.
        return InterfacePtr<ITBSecuritySettings>(GetExecutionContextSession(), IID_ITBSECURITYSETTINGS);
    }

    // Where the data source keeps its suppressed-UI file, as the project manager says.
    static std::filesystem::path SuppressedUIFile(const char* dataSource)
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
        IDFile file;
        // With no project manager the path stays empty, which the first test checks before it
        // writes to the file.
        if (projects) projects->GetPathToFile(dataSource, ITBProjectManager::eSuppressedUIFile, nullptr, &file);
        return file.GetPath();
    }

    PMString KeyOf(const char* dataSource) const
    {
        // The text put in beforehand shows that the lookup by name clears the key when it finds
        // none.
        PMString key("left over");
        Settings()->GetEncryptionKey(PMString(dataSource), key);
        return key;
    }
};

TEST_F(SecuritySettingsTest, KeyIsTheSha1OfTheSuppressedUIFile)
{
    ASSERT_TRUE(Settings()) << "the session carries the security settings";
    const std::filesystem::path file = SuppressedUIFile("Shop");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.filename(), "SuppressedUI.xml");
    // The byte-order mark and the CR LF pairs are there because reading the file as text could
    // drop or convert them, and the digest would then differ from that of the stored bytes.
    WriteBytes(file, "\xEF\xBB\xBF<suppressedui>\r\n  <menu name=\"Pagination\"/>\r\n</suppressedui>\r\n");

    const PMString key = KeyOf("Shop");
    EXPECT_EQ(key.GetUTF8String(), Sha1sum(file)) << "the bytes as stored, byte-order mark and CR LF included";
    EXPECT_EQ(key.CharCount(), 40);

    PMString fromFile("previous");
    // The overload for a file answers 0 on success and replaces what the string held before.
    EXPECT_EQ(Settings()->GetEncryptionKey(IDFile(file), fromFile), 0);
    EXPECT_EQ(fromFile, key);
}

TEST_F(SecuritySettingsTest, KeyFollowsTheFileContentExactly)
{
    const std::string content = "<suppressedui>\n<menu name=\"Export\"/>\n</suppressedui>\n";
    WriteBytes(SuppressedUIFile("A"), content);
    WriteBytes(SuppressedUIFile("B"), content);
    std::string crlf = content;
    // Only the first line ending is changed, so the file for C is one byte longer than the others.
    crlf.replace(crlf.find('\n'), 1, "\r\n");
    WriteBytes(SuppressedUIFile("C"), crlf);

    EXPECT_EQ(KeyOf("A"), KeyOf("B")) << "byte-identical files give the same key";
    EXPECT_NE(KeyOf("A"), KeyOf("C")) << "one changed line ending changes the key";
    EXPECT_EQ(KeyOf("C").GetUTF8String(), Sha1sum(SuppressedUIFile("C")));
}

// The two lookups differ on failure: by data source name the key comes back empty, by file the
// call answers 2 and leaves the key as it was.
TEST_F(SecuritySettingsTest, NoFileOrAnEmptyFileGivesNoKey)
{
    EXPECT_TRUE(KeyOf("Without").IsEmpty()) << "no SuppressedUI.xml";

    const std::filesystem::path empty = SuppressedUIFile("Empty");
    WriteBytes(empty, "");
    EXPECT_TRUE(KeyOf("Empty").IsEmpty());
    PMString key("kept");
    // An empty file does have a SHA-1 digest, but it counts as no key, with the same answer 2 as a
    // missing file.
    EXPECT_EQ(Settings()->GetEncryptionKey(IDFile(empty), key), 2);
    EXPECT_EQ(key, PMString("kept"));
    EXPECT_EQ(Settings()->GetEncryptionKey(IDFile(fSandbox / "missing.xml"), key), 2);
    EXPECT_EQ(key, PMString("kept"));

    // A folder where the file should be is not a key either.
    std::filesystem::create_directories(SuppressedUIFile("Folder"));
    EXPECT_TRUE(KeyOf("Folder").IsEmpty());
}

TEST_F(SecuritySettingsTest, WithoutWorkspaceThereIsNoKey)
{
    SetProjectHome(PMString());
    // With no workspace folder the project manager gives no path for the data source, so there is
    // no file to take a key from.
    EXPECT_TRUE(KeyOf("Shop").IsEmpty());
}

TEST_F(SecuritySettingsTest, KeepsTheSecurityValue)
{
    InterfacePtr<ITBSecuritySettings> settings = Settings();
    // The value is 0 until set, and a negative number must come back with its sign.
    EXPECT_EQ(settings->GetSecurityValue(), 0);
    settings->SetSecurityValue(-12);
    EXPECT_EQ(settings->GetSecurityValue(), -12);
}

// The message has to give the user the data source's name in quotes and the file concerned.
TEST_F(SecuritySettingsTest, AWrongKeyIsReportedAsObfuscationThatNoLongerMatches)
{
    const PMString message = TBError(kTBDataSourceKeyMismatchErr, PMString("Shop")).GetErrorText();
    const std::string text = message.GetUTF8String();
    EXPECT_NE(text.find("\"Shop\""), std::string::npos) << text;
    EXPECT_NE(text.find("SuppressedUI.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("obfuscated"), std::string::npos) << text;
    // Passes only if the text is not found. The stem covers both "encrypted" and "encryption", in
    // lower case.
    EXPECT_EQ(text.find("encrypt"), std::string::npos) << "not called encryption: " << text;
}

}  // namespace
