// CTQResbufList: the owner of a host result-buffer chain with a cursor (current item and the
// item before it), through which the plug-ins read and build DXF lists, extended data and
// AutoLISP values. The virtual operations keep their order: derived classes rely on it.
#pragma once

#include "cad/adscodes.h"
#include "cad/resbuf.h"
#include "common/ename.h"
#include "common/geometry.h"

class CTQResbufList {
 public:
  CTQResbufList() = default;
  // Takes ownership of the chain (as attach).
  explicit CTQResbufList(resbuf* chain);
  CTQResbufList(const CTQResbufList&) = delete;
  CTQResbufList& operator=(const CTQResbufList&) = delete;

  virtual ~CTQResbufList();                                    // frees the owned chain
  virtual int set(resbuf* chain);                              // as attach
  virtual int attach(resbuf* chain);                           // frees the old chain, takes this one
  virtual void release();                                      // frees the chain; empty
  virtual void detach();                                       // forgets the chain without freeing it
  virtual int first();                                         // 1 when not empty
  virtual int next();                                          // 1 while a current item remains
  virtual int isEnd();
  virtual int isLast();
  virtual resbuf* gotoIndex(int n);
  virtual resbuf* getList();
  virtual resbuf* last();
  virtual resbuf* find(int code);                              // from the first item
  virtual resbuf* findNext(int code);                          // from the current item on
  // Set: changes the first item of the group; 0 and nothing added when it is absent.
  virtual int setEname(int code, const CTQEname& name);
  virtual int setPointXYZ(int code, double x, double y, double z);
  virtual int setPoint(int code, const CTQPoint3d& p);
  virtual int setReal(int code, double value);
  virtual int setInt(int code, short value);
  virtual int setString(int code, const char* value);
  // Put: changes the first item of the group, or appends a new one; always 1.
  virtual int putEname(int code, const CTQEname& name);
  virtual int putPointXYZ(int code, double x, double y, double z);
  virtual int putPoint(int code, const CTQPoint3d& p);
  virtual int putReal(int code, double value);
  virtual int putInt(int code, int value);
  virtual int putString(int code, const char* value);
  virtual int append(resbuf* chain);                           // the chain's first item becomes current
  virtual resbuf* getCurrent();
  virtual resbuf* getNext();
  virtual resbuf* getHead();
  virtual resbuf* getPrevious();
  // Values of the current item (the caller makes sure there is one).
  virtual const char* getString();                             // borrowed from the item
  virtual int getInt();                                        // 16-bit, sign-extended
  virtual double getReal();
  virtual CTQPoint3d& getPoint(CTQPoint3d& out);
  virtual double* getAdsPoint(ads_point out);
  virtual CTQEname& getEname(CTQEname& out);
  virtual long* getAdsName(ads_name out);
  virtual int count();                                         // leaves the cursor past the end
  virtual int getXDataSize();                                  // bytes as the host counts extended data
  virtual int isEmpty();
  virtual int hasItems();
  virtual int getType(resbuf* item = nullptr);                 // RTNONE without an item
  virtual int removeFirst();
  virtual int removeAt(int index);
  virtual int removeCurrent();                                 // the successor becomes current
  virtual int insert(resbuf* chain);                           // before the current item
  virtual int insertAt(int index, resbuf* chain);
  virtual int prepend(resbuf* item);
  virtual resbuf* duplicateResbuf(const resbuf* item);
  virtual resbuf* duplicateCurrent();
  virtual void setCurrentNext(resbuf* item);

  // Bytes that one item counts against the extended-data limit of an object.
  static int itemXDataSize(const resbuf* item);

 protected:
  resbuf* head = nullptr;
  resbuf* current = nullptr;
  resbuf* previous = nullptr;
};
