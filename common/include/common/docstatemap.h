// One record per open document, made on first use and dropped when the host destroys the
// document: a document-manager reactor that adds itself to the host at its first use.
#pragma once

#include <map>

#include "cad/documents.h"

template <class State>
class CTQDocStateMap : public AcApDocManagerReactor {
 public:
  ~CTQDocStateMap() override {
    if (registered_ && acDocManagerPtr()) acDocManagerPtr()->removeReactor(this);
  }

  // The record of the current document.
  State& current() { return stateOf(acDocManagerPtr() ? acDocManagerPtr()->curDocument() : nullptr); }

  State& stateOf(AcApDocument* doc) {
    if (!registered_ && acDocManagerPtr()) {
      acDocManagerPtr()->addReactor(this);
      registered_ = true;
    }
    return states_[doc];
  }

  void documentToBeDestroyed(AcApDocument* doc) override { states_.erase(doc); }

  int count() const { return static_cast<int>(states_.size()); }
  // Calls fn(State&) on the record of every document that has one.
  template <class Fn>
  void forEach(Fn fn) {
    for (auto& entry : states_) fn(entry.second);
  }

 private:
  std::map<AcApDocument*, State> states_;
  bool registered_ = false;
};
