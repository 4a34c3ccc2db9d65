// Database reactors: notified when objects are appended, modified or erased, and when a header
// variable of the drawing changes. Nothing is sent while the database undoes or rolls back.
#pragma once

#include "cad/rx.h"

class AcDbDatabase;
class AcDbObject;

class AcDbDatabaseReactor : public AcRxObject {
 public:
  ~AcDbDatabaseReactor() override;
  virtual void objectAppended(const AcDbDatabase* db, const AcDbObject* obj);
  virtual void objectUnAppended(const AcDbDatabase* db, const AcDbObject* obj);
  virtual void objectReAppended(const AcDbDatabase* db, const AcDbObject* obj);
  virtual void objectOpenedForModify(const AcDbDatabase* db, const AcDbObject* obj);
  virtual void objectModified(const AcDbDatabase* db, const AcDbObject* obj);
  virtual void objectErased(const AcDbDatabase* db, const AcDbObject* obj, bool erased = true);
  virtual void headerSysVarWillChange(const AcDbDatabase* db, const char* name);
  virtual void headerSysVarChanged(const AcDbDatabase* db, const char* name, bool success);
  virtual void goodbye(const AcDbDatabase* db);
};
