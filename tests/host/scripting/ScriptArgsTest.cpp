// Script arguments: one set per run, put aside and brought back in pairs, and nothing of
// them left from an earlier start of the host.

#include "ScriptingTestFixture.h"

#include "scripting/IScriptArgs.h"
#include "scripting/ScriptCallbacks.h"

namespace {

using ScriptArgsTest = ScriptingTest;

// Checks that argument sets nest like a stack: Save puts the current set aside and starts an empty
// one, Restore drops the current set and brings back the one before. A second test restarts the
// host and finds neither arguments nor callbacks.
TEST_F(ScriptArgsTest, SaveStartsAnEmptySetAndRestoreBringsTheOuterOneBack)
{
    Utils<IScriptArgs> args;
    ASSERT_TRUE(args);
    args->Set("outer", "1");
    args->Save();
    EXPECT_FALSE(args->IsDefined("outer")) << "a run sees only its own arguments";
    args->Set("inner", "2");
    args->Save();
    args->Set("innermost", "3");
    args->Restore();
    EXPECT_EQ(args->Get("inner"), PMString("2"));
    EXPECT_FALSE(args->IsDefined("innermost"));
    args->Restore();
    EXPECT_EQ(args->Get("outer"), PMString("1"));
    EXPECT_FALSE(args->IsDefined("inner"));

    // Both saves are already undone here, so nothing is put aside and the current set must stay.
    args->Restore();
    EXPECT_EQ(args->Get("outer"), PMString("1")) << "a restore without a save changes nothing";
    args->Set("Outer", "other");
    EXPECT_EQ(args->Get("outer"), PMString("1")) << "names compare exactly";
    args->Set("outer", "");
    EXPECT_TRUE(args->IsDefined("outer")) << "an empty value is defined";
}

TEST_F(ScriptArgsTest, ANewStartOfTheHostForgetsArgumentsAndCallbacks)
{
    const IDFile script(fSandbox / "mapped.jsx");
    Utils<IScriptArgs>()->Set("left", "over");
    Utils<IScriptArgs>()->Save();
    ScriptCallbacks::Map(script, [](const IDFile&, RunScriptParams&) { return kSuccess; });

    fHost->Quit();
    ASSERT_EQ(fHost->Start(), kSuccess);

    Utils<IScriptArgs> args;
    // "left" was put aside by Save before the restart; had the saved sets survived, this Restore
    // would bring it back.
    args->Restore();
    EXPECT_FALSE(args->IsDefined("left"));
    EXPECT_FALSE(ScriptCallbacks::IsMapped(script));
}

}  // namespace
