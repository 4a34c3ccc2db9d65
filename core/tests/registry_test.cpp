// The service registry: replacing and removing entries, names compared with case, and the sweep
// at the core's shutdown (null entries skipped, services told and freed once, the table empty).
#include <gtest/gtest.h>

#include "core/registry.h"

namespace {

class CountedSrv : public CTQSrv {
 public:
  CountedSrv(const char* name, int* destroyed) : m_destroyed(destroyed) { registerAs(name); }
  ~CountedSrv() override { ++*m_destroyed; }

 private:
  int* m_destroyed;
};

// Binds this process's copy of the common library to the registry compiled into the tests, as
// tqBindServiceRegistry binds a module to the core; the sweep at the end empties the table.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tqAddSrvToList = TQAddSrvToList;
    tqGetSrv = TQGetSrv;
    tqDelSrvFromList = TQDelSrvFromList;
  }
  // The sweep; the bindings go too (also when no service was left to clear them), so that later
  // tests start unbound.
  void TearDown() override {
    tqSweepServiceRegistry();
    tqAddSrvToList = nullptr;
    tqGetSrv = nullptr;
    tqDelSrvFromList = nullptr;
  }
};

}  // namespace

TEST_F(RegistryTest, ALaterRegistrationReplacesAndADeleteRemovesOnce) {
  int a = 1, b = 2;
  EXPECT_EQ(TQAddSrvToList("A", &a), 1);
  EXPECT_EQ(TQAddSrvToList("A", &b), 1);
  EXPECT_EQ(TQGetSrv("A"), &b);
  EXPECT_EQ(TQDelSrvFromList("A"), 1);
  EXPECT_EQ(TQGetSrv("A"), nullptr);
  EXPECT_EQ(TQDelSrvFromList("A"), 0);
  EXPECT_EQ(TQGetSrv("TQRhSrv"), nullptr);   // looked up by clients, registered by nobody
}

TEST_F(RegistryTest, NamesAreComparedWithCase) {
  int kernel = 0;
  TQAddSrvToList("TQKernelSrv", &kernel);
  EXPECT_EQ(TQGetSrv("TQKernelSrv"), &kernel);
  EXPECT_EQ(TQGetSrv("tqkernelsrv"), nullptr);
  EXPECT_EQ(TQDelSrvFromList("TQKERNELSRV"), 0);
  TQDelSrvFromList("TQKernelSrv");
}

TEST_F(RegistryTest, ServicesRegisterThemselvesAndTheSweepFreesEachOnce) {
  int destroyed = 0;
  auto* one = new CountedSrv("One", &destroyed);
  new CountedSrv("Two", &destroyed);
  TQAddSrvToList("OneAgain", one);   // the same object under a second name
  TQAddSrvToList("Empty", nullptr);  // skipped without a call
  EXPECT_EQ(tqServicesAlive, 1);
  EXPECT_EQ(TQGetSrv("One"), one);
  EXPECT_EQ(static_cast<CTQSrv*>(TQGetSrv("Two"))->name(), "Two");

  tqSweepServiceRegistry();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(tqServicesAlive, 0);
  for (const char* name : {"One", "Two", "OneAgain", "Empty"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(TQGetSrv(name), nullptr);
  }
  // A module that goes after the core finds its flag cleared and its bindings gone: it frees nothing.
  EXPECT_EQ(tqGetSrv, nullptr);
  EXPECT_EQ(tqDeleteService("One"), 0);
}

TEST_F(RegistryTest, AModuleThatGoesBeforeTheCoreFreesItsOwnService) {
  int destroyed = 0;
  new CountedSrv("Probe", &destroyed);
  EXPECT_EQ(tqDeleteService("Probe"), 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(TQGetSrv("Probe"), nullptr);
  EXPECT_EQ(tqDeleteService("Probe"), 0);
  tqSweepServiceRegistry();
  EXPECT_EQ(destroyed, 1);
}
