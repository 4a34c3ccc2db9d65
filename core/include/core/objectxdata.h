// Extended data of one application on an object that is already open (inside a transaction):
// read from the object, edited as a chain with a cursor and written back to the same object. The
// layout is the library's keyed blocks (1001 application, then 1002 "{", 1070 id, values,
// 1002 "}"); long data is not continued on further objects.
#pragma once

#include "cad/resbuf.h"
#include "common/resbufchain.h"

class AcDbObject;

class CTQObjectXData : public CTQResbufChain {
 public:
  // Loads the application's data of the open object.
  CTQObjectXData(const char* appName, const AcDbObject* object);

  int load(const AcDbObject* object);
  // Rewinds; 1 when the head is the 1001 item of this application.
  int checkHeader();
  int append(resbuf* chain);
  // Links the chain in before the current item (there must be an item before it).
  int insertBeforeCurrent(resbuf* chain);
  int prepend(resbuf* chain);
  int removeHead();
  // Frees the current item; its successor becomes current.
  int removeCurrent();
  // From the cursor on: the id of the next block (the cursor after its 1070), -1 at the end.
  int nextIdBlock();
  void appendIdBlock(int id);
  // Empties the block of the id, leaving the cursor on its "}"; 0 when there is no such block.
  int clearIdBlock(int id);
  // Makes the head this application's 1001 item (registering the application).
  int ensureHeader();
  // The real of block 110; the cursor stays on it.
  int getLevel(double& level);
  int setLevel(double level);
  // Writes changed data to the object, which must be open for write.
  int save(AcDbObject* object);

  char m_appName[32] = {0};
  int m_changed = 0;
};

class CTQZelkoObjectXData : public CTQObjectXData {
 public:
  explicit CTQZelkoObjectXData(const AcDbObject* object);
};
