// The host's runtime registries: the system registry (a dictionary of named host objects:
// "ServiceDictionary", "DynamicLinker", "ClassDictionary", "ACAD_REGISTERED_COMMANDS",
// "AcEditor"), the service dictionary with its services, and the dynamic linker that registers
// services and loads modules. A service name, once registered, stays registered.
#pragma once

#include <map>
#include <string>

#include "cad/rx.h"

class AcRxDictionaryIterator;

// A dictionary of named objects (keys compared with case, iterated in key order). It does not own
// its objects unless made with `deleteObjects`.
class AcRxDictionary : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcRxDictionary* cast(const AcRxObject* obj);
  AcRxClass* isA() const override;
  explicit AcRxDictionary(bool deleteObjects = false) : mDelete(deleteObjects) {}
  ~AcRxDictionary() override;

  virtual AcRxObject* at(const char* key) const;
  // Puts an object under a key; answers the object it replaced (null when none).
  virtual AcRxObject* atPut(const char* key, AcRxObject* obj);
  virtual bool has(const char* key) const;
  // Takes the entry out; answers its object.
  virtual AcRxObject* remove(const char* key);
  virtual int numEntries() const;
  AcRxDictionaryIterator* newIterator();  // the caller deletes it

 protected:
  std::map<std::string, AcRxObject*> mEntries;
  bool mDelete;
  friend class AcRxDictionaryIterator;
};

class AcRxDictionaryIterator {
 public:
  explicit AcRxDictionaryIterator(const AcRxDictionary* dict);
  bool done() const;
  bool next();
  const char* key() const;
  AcRxObject* object() const;
 private:
  std::map<std::string, AcRxObject*> mSnapshot;
  std::map<std::string, AcRxObject*>::const_iterator mIt;
};

// The base of the objects a module registers as a service under a name.
class AcRxService : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcRxService* cast(const AcRxObject* obj);
  AcRxClass* isA() const override;
};

class AcRxDynamicLinker : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcRxDynamicLinker* cast(const AcRxObject* obj);
  AcRxClass* isA() const override;
  // Puts the service into the service dictionary; answers the service now registered under the
  // name (the earlier one when the name was taken: it is not replaced).
  virtual AcRxObject* registerService(const char* serviceName, AcRxService* service);
  virtual AcRxObject* getService(const char* serviceName);
  // Loads a module as acedArxLoad does; true when it is loaded afterwards.
  virtual bool loadModule(const char* fileName, bool printIt, bool asCmd = false);
  virtual bool unloadModule(const char* fileName, bool asCmd = false);
  virtual bool loadApp(const char* appName, int /*loadReason*/ = 0, bool printIt = false, bool asCmd = false);
};

AcRxDictionary* acrxSysRegistry();
#define acrxServiceDictionary AcRxDictionary::cast(acrxSysRegistry()->at("ServiceDictionary"))
#define acrxClassDictionary AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"))
#define acrxDynamicLinker AcRxDynamicLinker::cast(acrxSysRegistry()->at("DynamicLinker"))
#define ACRX_SERVICE_DICTIONARY "ServiceDictionary"
#define ACRX_CLASS_DICTIONARY "ClassDictionary"
#define ACRX_DYNAMIC_LINKER "DynamicLinker"
#define ACRX_COMMAND_DOCK "ACAD_REGISTERED_COMMANDS"
#define ACAD_EDITOR "AcEditor"

bool acrxServiceIsRegistered(const char* serviceName);
