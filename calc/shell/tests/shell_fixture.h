// The fixture of the shell's tests: a fresh installation root with the shipped message files, a
// forms runtime, the test calculation installed as the running program, a process end that
// throws ProgramEnded instead of ending the test, and helpers for protocols and files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "forms/runtime.h"
#include "test_program.h"
#include "win/testing.h"

// A new run of the shell (Common::ResetRun) over a root whose tools folder links the outside
// libraries the shell loads by name (protocol, data, links, pictures) from the build's
// installation, so that every test binds the same loaded copy.
void NewRunWithLibraries(const win::test::TempRoot& root);

// Thrown where the program would end its process.
struct ProgramEnded {
    int exitCode;
};

class ShellTest : public win::test::RootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies a file or folder of the build's installation root ("bin/calc.lng") into the root.
    void CopyFromInstall(const std::string& relative);
    // RUNDHOLM.INI [DataBases] XAVData of the application folder := folder (Windows form).
    void SetDatabaseFolder(const std::string& folder);
    // The root's bin folder in Windows form, with a trailing backslash.
    std::string AppFolder() const;
    // A new protocol (empty name) made current as GlobalProtocolName.
    std::string NewCurrentProtocol();
    // [section] key of a protocol ("" when missing).
    static std::string Key(const std::string& protocol, const std::string& section, const std::string& key);
    static std::string DataParam(const std::string& protocol, const std::string& name);
    static bool ProtocolExists(const std::string& name);
    // Events recorded so far of a kind.
    static size_t Count(const std::string& kind);

    forms::Runtime runtime;
    TestProgram program;
};
