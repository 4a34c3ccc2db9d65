// Material tables for the material-database benchmarks, as the programs write them, and the run of
// a benchmark program in a private copy of the build's installation root.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchfolder.h"

// A table of two languages and five columns with n rows.
inline std::string materialTableText(long n) {
    std::string text =
        "Torqvane Material Database Table\r\nBench\r\n2.0\r\nISO\r\nCS,EN\r\nMaterial,E,G,ro,Desc\r\n"
        "ND,MPa,MPa,kg/m^3,ND\r\n\r\n[Description]\r\nCS=\"Zkouska\"\r\nEN=\"Bench\"\r\n\r\n[ToolTip]\r\nCS=\"\"\r\nEN=\"\"\r\n"
        "\r\n[0]\r\nCS=\"Material\tE\tG\tHustota\tPopis\"\r\nEN=\"Material\tE\tG\tDensity\tDescription\"\r\n";
    char id[40];
    for (long i = 1; i <= n; ++i) {
        const std::string name = "S" + std::to_string(i);
        std::snprintf(id, sizeof id, "%032lX", static_cast<unsigned long>(i));
        text += "\r\n[" + std::to_string(i) + "]\r\nCS=\"" + name + "\t210000\t81000\t7850\tOcel\"\r\nEN=\"" + name +
                "\t210000\t81000\t7850\tSteel\"\r\nID=" + id + "\r\n";
    }
    return text;
}

// Runs the program's benchmarks with TORQVANE_ROOT a copy of `buildRoot` (kept in `root` while
// they run), removed afterwards. The program's exit status.
inline int runInRootCopy(int argc, char** argv, const char* tag, const char* buildRoot, std::filesystem::path& root) {
    root = makeBenchFolder(tag);
    if (root.empty()) return 1;
    std::filesystem::copy(buildRoot, root, std::filesystem::copy_options::recursive);
    setenv("TORQVANE_ROOT", root.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
