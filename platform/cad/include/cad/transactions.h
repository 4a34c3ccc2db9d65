// Transactions over one database: objects got through a transaction stay open until it ends;
// endTransaction keeps the changes, abortTransaction rolls back every change made since its
// start (through the database's undo journal). Transactions nest.
#pragma once

#include "cad/dbobject.h"

class AcDbDatabase;

class AcTransaction : public AcRxObject {
 public:
  AcTransaction(AcDbDatabase*, int depth) : mDepth(depth) {}
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
  int depth() const { return mDepth; }
 private:
  int mDepth;
};

class AcDbTransactionManager : public AcRxObject {
 public:
  explicit AcDbTransactionManager(AcDbDatabase* db);
  ~AcDbTransactionManager() override;
  AcTransaction* startTransaction();
  Acad::ErrorStatus endTransaction();
  Acad::ErrorStatus abortTransaction();
  int numActiveTransactions() const;
  AcTransaction* topTransaction() const;
  // Opens through the top transaction (eNoActiveTransactions without one).
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
  // A new object added to the database while a transaction runs is closed by the transaction.
  Acad::ErrorStatus addNewlyCreatedDBRObject(AcDbObject* obj, bool add = true);
  Acad::ErrorStatus queueForGraphicsFlush() { return Acad::eOk; }
  Acad::ErrorStatus flushGraphics() { return Acad::eOk; }
  bool enableGraphicsFlush(bool enable) { bool old = mFlush; mFlush = enable; return old; }

 private:
  AcDbDatabase* mDb;
  bool mFlush = true;
};

typedef AcDbTransactionManager AcTransactionManager;
