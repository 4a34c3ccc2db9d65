// CTQPartsList, the parts-list worker of one exchange request. So far it holds what the part
// editing needs of it: the settings loaders (key attributes, attribute sets, the count variable,
// the format's column sources), the row key of a part's values and the attribute writers.
#pragma once

#include <vector>

#include "cad/ids.h"
#include "mfc/collections.h"

class CTQPartsList {
 public:
  // A worker without a protocol.
  CTQPartsList();
  virtual ~CTQPartsList();
  CTQPartsList(const CTQPartsList&) = delete;
  CTQPartsList& operator=(const CTQPartsList&) = delete;

  // For [BomKey] key1, key2, ... the first tag of its [BomAttribs] set; none: message 83, 0.
  int loadKeyAttributes();
  // The count variable ([BomVariables] BOMCOUNT, message 29 when missing), the key attributes,
  // every [BomAttribs] set by its first tag (none: message 71, 0) and, with a format path, the
  // format's column sources. 1.
  int loadAttributeSets();
  // The values of the key attributes in key order joined and normalised. A value is looked up by
  // the set's name, else by its first tag, so that maps of either kind give the same key. 0 when
  // there are no key attributes.
  int makeRowKey(const CMapStringToString& values, CString& key) const;
  // Every tag of each set whose value is in the map (by set name, else first tag) gets the value.
  void mapAttributeSets(const CMapStringToString& values, CMapStringToString& tags) const;
  // Writes the tag map into the reference's attributes; each set the format's columns read and
  // the reference lacks gets an invisible attribute like an existing one. 0 when the reference
  // cannot be opened or written.
  int completeAttributes(AcDbObjectId referenceId, const CMapStringToString& tags) const;

  CString formatPath;
  CString countVariable;
  // One per key component: the set's name and its first tag.
  CStringArray keySets;
  CStringArray keyAttributes;
  // The sets in section order: their names, first tags and tag lists.
  CStringArray setNames;
  CStringArray attributeNames;
  std::vector<CStringArray> setTags;
  CStringArray columnSources;
};
