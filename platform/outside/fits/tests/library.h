// The limits-and-fits library as its callers see it: loaded by path from the installation's
// shared-tools folder, its 23 entry points looked up by name in the callers' order.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "fits/dudezuri.h"
#include "testsupport/process.h"

namespace fitstest {

// The library's entry point of that name, with its declared type (in a Library test).
#define fn(name) proc<decltype(::name)>(#name)

inline std::string libraryPath() { return testsupport::env("TORQVANE_INSTALL") + "/Oxtrelle/DuDezUri.Dll"; }

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    lib_ = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_, nullptr) << dlerror();
    for (int i = 0; i < 23; ++i) {
      procs_[i] = dlsym(lib_, kDuDezUriNames[i]);
      ASSERT_NE(procs_[i], nullptr) << kDuDezUriNames[i];
    }
  }
  void TearDown() override {
    if (lib_) {
      fn(SetHlpCmdPtr)(nullptr);
      fn(SetCurrentStandard)("ISO");
      dlclose(lib_);
    }
  }
  // The entry point of that name, with its declared type.
  template <class F>
  F* proc(const char* name) const {
    for (int i = 0; i < 23; ++i)
      if (std::string(kDuDezUriNames[i]) == name) return reinterpret_cast<F*>(procs_[i]);
    return nullptr;
  }

 private:
  void* lib_ = nullptr;
  void* procs_[23] = {};
};

}  // namespace fitstest
