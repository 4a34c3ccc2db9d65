// Texts of the database error statuses.
#include "cad/status.h"

// Turns a database error status into the spelling of its enumerator, for use in messages and logs.
// A single switch maps each listed status to a string literal, and a value outside the list falls
// through to a fixed text after it. The returned pointer is therefore not null and stays valid for
// the whole run, and callers must not free or modify it. No state is kept between calls.
const char* acadErrorStatusText(Acad::ErrorStatus es) {
  using namespace Acad;
  // There is no default label, so compilers that warn about unhandled enumerators can point out a
  // status added to the enum but not here. Each new status needs its own case, with the text
  // spelled exactly like the enumerator.
  switch (es) {
    // Success has a text as well, so a caller can pass a result on without testing it first.
    case eOk: return "eOk";
    case eNotImplementedYet: return "eNotImplementedYet";
    case eNotApplicable: return "eNotApplicable";
    case eUserBreak: return "eUserBreak";
    case eInvalidInput: return "eInvalidInput";
    case eInvalidOpenState: return "eInvalidOpenState";
    case eHandleExists: return "eHandleExists";
    case eNullHandle: return "eNullHandle";
    case eUnknownHandle: return "eUnknownHandle";
    case eNullObjectPointer: return "eNullObjectPointer";
    case eNullObjectId: return "eNullObjectId";
    case eNullBlockName: return "eNullBlockName";
    case eNullEntityPointer: return "eNullEntityPointer";
    case eIllegalEntityType: return "eIllegalEntityType";
    case eKeyNotFound: return "eKeyNotFound";
    case eDuplicateKey: return "eDuplicateKey";
    case eInvalidIndex: return "eInvalidIndex";
    case eAlreadyInDb: return "eAlreadyInDb";
    case eInvalidExtents: return "eInvalidExtents";
    case eInvalidAdsName: return "eInvalidAdsName";
    case eInvalidSymbolTableName: return "eInvalidSymbolTableName";
    case eInvalidKey: return "eInvalidKey";
    case eWrongObjectType: return "eWrongObjectType";
    case eWrongDatabase: return "eWrongDatabase";
    case eInvalidDwgVersion: return "eInvalidDwgVersion";
    case eEndOfObject: return "eEndOfObject";
    case eEndOfFile: return "eEndOfFile";
    case eNotOpenForRead: return "eNotOpenForRead";
    case eNotOpenForWrite: return "eNotOpenForWrite";
    case eNotThatKindOfClass: return "eNotThatKindOfClass";
    case eInvalidBlockName: return "eInvalidBlockName";
    case eMissingDxfField: return "eMissingDxfField";
    case eInvalidDxfCode: return "eInvalidDxfCode";
    case eInvalidResBuf: return "eInvalidResBuf";
    case eBadDxfSequence: return "eBadDxfSequence";
    case eFilerError: return "eFilerError";
    case eCannotNestBlockDefs: return "eCannotNestBlockDefs";
    case eDxfPartiallyRead: return "eDxfPartiallyRead";
    case eDxfReadAborted: return "eDxfReadAborted";
    case eFileAccessErr: return "eFileAccessErr";
    case eWasErased: return "eWasErased";
    case ePermanentlyErased: return "ePermanentlyErased";
    case eWasOpenForRead: return "eWasOpenForRead";
    case eWasOpenForWrite: return "eWasOpenForWrite";
    case eWasOpenForUndo: return "eWasOpenForUndo";
    case eOnLockedLayer: return "eOnLockedLayer";
    case eNotAnEntity: return "eNotAnEntity";
    case eHadMultipleReaders: return "eHadMultipleReaders";
    case eDuplicateRecordName: return "eDuplicateRecordName";
    case eSelfReference: return "eSelfReference";
    case eNoDatabase: return "eNoDatabase";
    case eNotInDatabase: return "eNotInDatabase";
    case eXdataSizeExceeded: return "eXdataSizeExceeded";
    case eRegappIdNotFound: return "eRegappIdNotFound";
    case eNoActiveTransactions: return "eNoActiveTransactions";
    case eNotTopTransaction: return "eNotTopTransaction";
    case eCannotScaleNonUniformly: return "eCannotScaleNonUniformly";
    case eNotInBlock: return "eNotInBlock";
    case eNullExtents: return "eNullExtents";
    case eMakeMeProxy: return "eMakeMeProxy";
    case eInvalidContext: return "eInvalidContext";
  }
  // Reached by values with no case above, such as an integer cast to the status type. The number
  // itself is lost, so a caller who needs it must print it separately.
  return "eUnknownStatus";
}
