#pragma once
// A running host with the model plug-in linked in, in a fresh sandbox folder per test, and
// helpers for the files a test lays out and reads back.

#include "ModelHostTest.h"

#include "ITBPreferences.h"
#include "TBDebugUtils.h"
#include "base/FileUtils.h"
#include "base/HostClock.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <system_error>

class FilesHostFixture : public ModelHostTest {
protected:
    FilesHostFixture() : ModelHostTest("files") {}

    void SetUp() override
    {
        FileUtils::SetComputerName("Headless Host");
        TBDebugUtils::ResetProcessState();
        ModelHostTest::SetUp();
    }
    void TearDown() override
    {
        ModelHostTest::TearDown();
        HostClock::UseSystemClock();
        FileUtils::SetComputerName("Headless Host");
    }

    // Makes `folder` (created) the workspace folder.
    void SetWorkspace(const std::filesystem::path& folder, bool multiUser = false)
    {
        std::filesystem::create_directories(folder);
        SetProjectHome(HostPath(folder), multiUser);
    }
    void SetProjectHome(const PMString& home, bool multiUser = false)
    {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences) << "the workspace carries the preferences";
        preferences->SetProjectHome(home);
        preferences->SetIsMultiUserWorkspace(multiUser ? kTrue : kFalse);
    }

    static PMString HostPath(const std::filesystem::path& path)
    {
        return FileUtils::SysFileToPMString(IDFile(path));
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A short content as it is, a longer one by its size and a hash of it.
    static std::string DescribeContent(const std::string& content)
    {
        if (content.size() <= 40) return " = " + content;
        return " (" + std::to_string(content.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(content)) +
               ")";
    }
    // Every path below `folder` (hidden ones too, links not followed), a file with its
    // content: to tell that nothing changed, and see what did.
    static std::string Tree(const std::filesystem::path& folder)
    {
        std::set<std::string> lines;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::string line = it->path().lexically_relative(folder).generic_string();
            if (it->is_symlink(error))
                line += " -> " + std::filesystem::read_symlink(it->path(), error).generic_string();
            else if (it->is_regular_file(error))
                line += DescribeContent(ReadBytes(it->path()));
            lines.insert(line);
        }
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
};
