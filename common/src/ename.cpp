// CTQEname and the reads of an object's DXF list by entity name.
#include "common/ename.h"

#include "cad/entlist.h"

int CTQEname::set(const ads_name name) {
  clear();
  m_name[0] = name[0];
  m_name[1] = name[1];
  return 1;
}

CTQEname& CTQEname::operator=(CTQEname other) {
  set(other.m_name);
  return *this;
}

void CTQEname::getAdsName(ads_name out) const {
  out[0] = m_name[0];
  out[1] = m_name[1];
}

void CTQEname::clear() { m_name[0] = m_name[1] = 0; }

int CTQEname::isNull() const { return m_name[0] == 0 && m_name[1] == 0; }

int CTQEname::isEqual(const CTQEname& other) const {
  return m_name[0] == other.m_name[0] && m_name[1] == other.m_name[1];
}

resbuf* tqEntGet(const CTQEname& name) {
  try {
    return acdbEntGet(name.adsName());
  } catch (...) {
    return nullptr;
  }
}

resbuf* tqEntGetX(const CTQEname& name, const resbuf* apps) {
  try {
    return acdbEntGetX(name.adsName(), apps);
  } catch (...) {
    return nullptr;
  }
}
