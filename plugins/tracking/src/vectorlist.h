// VectorList: builds a host vector list for acedGrVecs (colour items, then segments as pairs of
// points) and releases it unless it was taken.
#pragma once

#include "cad/geometry.h"
#include "cad/resbuf.h"

class VectorList {
 public:
  VectorList() = default;
  VectorList(const VectorList&) = delete;
  VectorList& operator=(const VectorList&) = delete;
  ~VectorList() {
    if (head_) acutRelRb(head_);
  }
  void colour(int c) {
    resbuf* rb = acutNewRb(RTSHORT);
    rb->resval.rint = static_cast<short>(c);
    append(rb);
  }
  void segment(const AcGePoint3d& a, const AcGePoint3d& b) {
    append(point(a));
    append(point(b));
  }
  // Appends a whole list and takes it over.
  void join(resbuf* list) {
    while (list) {
      resbuf* next = list->rbnext;
      list->rbnext = nullptr;
      append(list);
      list = next;
    }
  }
  bool empty() const { return head_ == nullptr; }
  resbuf* take() {
    resbuf* h = head_;
    head_ = tail_ = nullptr;
    return h;
  }

 private:
  static resbuf* point(const AcGePoint3d& p) {
    resbuf* rb = acutNewRb(RT3DPOINT);
    rb->resval.rpoint[0] = p.x;
    rb->resval.rpoint[1] = p.y;
    rb->resval.rpoint[2] = p.z;
    return rb;
  }
  void append(resbuf* rb) {
    if (!head_) head_ = rb;
    else tail_->rbnext = rb;
    tail_ = rb;
  }
  resbuf* head_ = nullptr;
  resbuf* tail_ = nullptr;
};
