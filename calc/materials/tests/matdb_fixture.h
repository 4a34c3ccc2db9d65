// The material database tests' fixture: a fresh installation root in which the program runs
// standalone (its folder is the database folder), with the shipped message files, a forms
// runtime for the message boxes, and helpers for files and the boxes shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/runtime.h"
#include "win/testing.h"

class MatDbTest : public win::test::RootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the shipped material database into bin/Mat of the root.
    void InstallShippedDatabase();
    // Writes a file below bin/Mat with CR LF line ends ("\n" in the text becomes CR LF).
    void WriteDb(const std::string& name, const std::string& text);
    std::string ReadDb(const std::string& name) const;
    // The Windows-form path of a file below bin/Mat, and of the folder with a trailing "\".
    std::string DbPath(const std::string& name = "") const;
    // The path of a file below bin/Mat as messages show it (the native form).
    std::string ShownDbPath(const std::string& name) const { return root.native("bin/Mat/" + name); }
    // The prompts of the message boxes shown since the last call.
    std::vector<std::string> TakeBoxes();

    forms::Runtime runtime;
};
