#pragma once

#include <cstdint>

#include "VMClassKit.h"

namespace tq::input {

// Names for the directions along which a region could step its key; a
// holder of constants only, with no operations. Nothing in the program
// makes a stepping region.
class PointerInputKeyRegion_TQC_Direction : public virtual java::lang::Object {
  VM_CLASS(PointerInputKeyRegion_TQC_Direction, java::lang::Object)

 public:
  static constexpr int32_t HORIZONTAL = 0;
  static constexpr int32_t VERTICAL = 1;
};

}  // namespace tq::input
