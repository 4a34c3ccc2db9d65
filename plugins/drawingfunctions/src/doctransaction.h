// One transaction of the current document for the length of a call: aborted when it goes out of
// scope unless it was ended, so every early return undoes what the call changed.
#pragma once

#include "common/transaction.h"

namespace drawlib {

class DocTransaction {
 public:
  DocTransaction() : manager_(tqCurDocTransactionManager()) {
    if (manager_) transaction_ = manager_->startTransaction();
  }
  ~DocTransaction() {
    if (manager_ && !ended_) manager_->abortTransaction();
  }
  DocTransaction(const DocTransaction&) = delete;
  DocTransaction& operator=(const DocTransaction&) = delete;

  explicit operator bool() const { return manager_ != nullptr; }
  AcTransaction* transaction() const { return transaction_; }
  // The object through the transaction; null when it cannot be opened.
  AcDbObject* open(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForWrite) {
    AcDbObject* object = nullptr;
    return manager_->getObject(object, id, mode) == Acad::eOk ? object : nullptr;
  }
  // Keeps the changes: 1, or 0 when the host refuses.
  int end() {
    ended_ = true;
    return manager_->endTransaction() == Acad::eOk ? 1 : 0;
  }

 private:
  AcDbTransactionManager* manager_;
  AcTransaction* transaction_ = nullptr;
  bool ended_ = false;
};

}  // namespace drawlib
