// CTQZelkoXData: the extended data of the product's application "ZELKO" with one typed accessor
// per property, so that every module reads and writes the same block for the same property
// (id n = the id block with key n; the named blocks "ZLQ-DETAIL", "ZLQ_MARKER", "ZLQ_ORIGIN").
#pragma once

#include "common/geometry.h"
#include "common/linkcodec.h"
#include "common/xdata.h"

inline constexpr const char* kZelkoAppName = "ZELKO";

class CTQZelkoXData : public CTQXData {
 public:
  CTQZelkoXData() { m_appName = kZelkoAppName; }
  // Loads the object's "ZELKO" data at once.
  explicit CTQZelkoXData(const CTQEname& name);

  using CTQXData::load;
  virtual int load(const CTQEname& name);

  virtual int getString1(CString& text);                   // id 1: the object's key text
  virtual int getLevel(double& level);                      // id 110
  virtual int getHandle200(CString& handle);                // id 200: the first handle
  virtual int getString302(CString& text);
  virtual int getHandle201(CString& handle);
  virtual int getLinkText(CString& text);                   // id 300 as one link text
  virtual int putLinkItems(const CTQProtocolBuffer& buffer);  // id 300 into a protocol buffer
  virtual int getHandle498(CString& handle);
  virtual int getHandle502(CString& handle);
  virtual int getHandle503(CString& handle);
  virtual int getInts497(int& a, int& b, int& c);           // three integers; all 0 first
  virtual int getHandle500(CString& handle);
  virtual int getHandle501(CString& handle);
  virtual int getDetailEntities(CTQEname& e0, CTQEname& e1, CTQEname& e2, CTQEname& e3, CTQEname& e4);
  virtual int getDetailHandles(CString& h0, CString& h1, CString& h2, CString& h3, CString& h4);
  virtual int getMarkerEname(CTQEname& ename);
  virtual int getMarkerHandle(CString& handle);
  virtual int getOriginEntities(CTQEnameArray& names);
  virtual int getInt250(int& value);
  virtual int getEntities600(CTQEnameArray& names);
  virtual int getEname700(CTQEname& ename);
  virtual int getHandle700(CString& handle);
  virtual int getReal701(double& value);
  virtual int getInt305(int& value);                        // id 305, else the integer of id 304
  virtual int getString304(CString& text);
  virtual int getInt303(int& value);
  virtual int setString1(const char* text);
  virtual int setLevel(double level);
  virtual int setHandle200(const char* handle);
  virtual int setString302(const char* text);
  virtual int setHandle201(const char* handle);
  virtual int setLinkText(const char* text);                // replaces id 300
  virtual int setLinkItems(const CTQProtocolBuffer& buffer);
  virtual int setHandle498(const char* handle);
  virtual int setHandle502(const char* handle);
  virtual int setHandle503(const char* handle);
  virtual int setInts497(int a, int b, int c);
  virtual int setHandle500(const char* handle);
  virtual int setHandle501(const char* handle);
  virtual int setDetailHandles(const char* h0, const char* h1, const char* h2, const char* h3, const char* h4);
  virtual int setMarkerHandle(const char* handle);
  // The objects' handles, then 1070 with their number minus 3 (0 for none).
  virtual int setOriginEntities(const CTQEnameArray& names);
  virtual int setInt250(int value);
  virtual int setEntities600(const CTQEnameArray& names);
  virtual int setHandle700(const char* handle);
  virtual int setReal701(double value);
  virtual int setInt305(int value);
  virtual int setString304(const char* text);
  virtual int setInt303(int value);
  virtual int removeHandles500();                           // ids 500 and 501
  virtual int removeInt250();
  virtual int getPoints(short id, CTQPointArray& points);   // consecutive 1010 items
  virtual int setPoints(short id, const CTQPointArray& points);
  virtual int getHandle505(CString& handle);
  virtual int setHandle505(const char* handle);             // an empty handle removes the block
  virtual int getInt506(int& value);
  virtual int setInt506(int value);
  // The block's first value (the chain goes on to its "}" and beyond; owned by this list).
  virtual resbuf* getList507();
  // Replaces id 507 by the chain, which this list then owns (null: the block is removed).
  virtual int setList507(resbuf* chain);
  virtual int getEntities200(CTQEname& first, CTQEname& second);
  virtual int getHandles200(CString& first, CString& second);

 private:
  // Removes the block, adds it empty again and inserts the chain before its "}".
  int replaceBlock(short id, const char* name, resbuf* values);
  int setLinkItemChain(resbuf* items);
  int readHandles(int count, CString* handles[]);
  int readEntities(CTQEnameArray& names);
};
