#pragma once
// Every user test starts from a fresh headless user and no translator, and leaves them so.

#include "base/PMString.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

class UserTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static HeadlessUser& User() { return HeadlessUser::Get(); }

    // String-table keys and their texts, as the object model's tables would give them.
    static void InstallTranslator(std::map<std::u16string, std::u16string> table)
    {
        PMString::SetTranslator([table](const std::u16string& key, std::u16string& text) {
            auto found = table.find(key);
            if (found == table.end()) return false;
            text = found->second;
            return true;
        });
    }

private:
    static void Clean()
    {
        HeadlessUser::Get().Reset();
        PMString::SetTranslator(nullptr);
    }
};
