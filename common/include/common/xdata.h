// CTQXData: the extended data of one registered application as a value list of keyed blocks
// (1001 application, then blocks 1002 "{", key 1070 id or 1000 name, values, 1002 "}"), read from
// and written to a drawing object. Data over 14500 bytes is cut over several objects: a chunk
// that is continued ends with "TQ_EED_CONT_MARK" (inside blocks also with a "}" for each open
// block) and the next one begins with the application item (and reopens the blocks).
#pragma once

#include "common/ename.h"
#include "common/resbuflist.h"
#include "mfc/cstring.h"

// Bytes of extended data written to one object (the host's own limit is 16 KB).
inline constexpr int kTQXDataLimit = 14500;
inline constexpr const char* kTQContinuationMark = "TQ_EED_CONT_MARK";

class CTQXData : public CTQResbufList {
 public:
  CTQXData() = default;
  ~CTQXData() override = default;

  // Value getters of the current item (the block operations below take their names).
  using CTQResbufList::getEname;
  using CTQResbufList::getInt;
  using CTQResbufList::getReal;
  using CTQResbufList::getString;

  // An empty list first gets the item 1001 application name; the chain's first item becomes
  // current. 0 when the chain is null.
  int append(resbuf* chain) override;

  virtual int load(const char* appName, const CTQEname& name);
  // The same from one read that also hands over the object's groups (its list before the data;
  // null when the object cannot be read). The caller frees them.
  int loadWithGroups(const char* appName, const CTQEname& name, resbuf*& groups);
  virtual int saveTo(const CTQEname& name);
  // Writes an object's groups (the list is taken over) with the data behind them in one change.
  // With `keep`, data saved whole stays in the list as written instead of being released.
  int saveWithGroups(resbuf* groups, bool keep = false);
  // A copy of the data behind a -3, for the list of an object still to be made, with its
  // application registered; null when the data is empty or does not fit one object.
  resbuf* copyForNewObject();
  virtual int save();
  virtual CString getAppName();
  virtual int setAppName(const char* appName);
  virtual int isBlockStart();
  virtual int isBlockEnd();
  virtual int isAllSaved();
  virtual int isAllLoaded();
  virtual int findBlockStart();
  virtual int findBlockEnd();
  virtual int findNamedBlock(const char* name);   // the cursor on the block's "{"
  virtual int findIdBlock(short id);
  virtual int gotoNamedBlock(const char* name);   // the cursor on the first value (or the "}")
  virtual int gotoIdBlock(short id);
  virtual int getBlockId(int& id);
  virtual int removeNamedBlock(const char* name);
  virtual int removeIdBlock(short id);
  virtual int clearNamedBlock(const char* name);
  virtual int clearIdBlock(short id);
  virtual int addNamedBlock(const char* name);    // the cursor on the new block's "}"
  virtual int addIdBlock(short id);
  virtual int getBlockName(CString& name);
  // The first value of an id block, typed: 1070, 1040, 1000; 0 when the block or type differs.
  virtual int getInt(short id, int& value);
  virtual int getReal(short id, double& value);
  virtual int getString(short id, CString& value);
  virtual int getNamedEname(const char* name, CTQEname& ename);
  virtual int getNamedHandle(const char* name, CString& handle);
  virtual int getEname(short id, CTQEname& ename);
  virtual int getHandle(short id, CString& handle);
  // Written in place when the block's first value has the type; otherwise a block is added
  // (a second one with the same key when the first holds another type).
  virtual int setInt(short id, short value);
  virtual int setReal(short id, double value);
  virtual int setString(short id, const char* value);
  virtual int setNamedHandle(const char* name, const char* handle);
  virtual int setHandle(short id, const char* handle);

 protected:
  // Inserts one new item before the current block's "}" (the cursor stands on the "}" after
  // addNamedBlock/addIdBlock or on the block's first value after a goto); frees it on failure.
  int insertValue(resbuf* item);

  CString m_appName;
  CTQEname m_ename;
  int m_moreToSave = 0;
  int m_continued = 0;

 private:
  // How many blocks the next object's data reopens after its application item ("{" and key
  // each): the blocks that were open where the data was cut.
  int m_continuationLevels = 0;

  int findBlock(int keyCode, short id, const char* name);
  int gotoBlock(int keyCode, short id, const char* name);
  int removeBlock(int keyCode, short id, const char* name);
  int clearBlock(int keyCode, short id, const char* name);
  int addBlock(resbuf* key);
  // The first value of the block when it has the group code (the cursor on it), else null.
  resbuf* firstValue(int keyCode, short id, const char* name, int valueCode);
  int setValue(int keyCode, short id, const char* name, resbuf* item);
};
