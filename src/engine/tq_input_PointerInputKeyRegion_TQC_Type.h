#pragma once

#include <cstdint>

#include "VMClassKit.h"

namespace tq::input {

// Names for region types beside the canvas key codes; a holder of
// constants only, with no operations.
class PointerInputKeyRegion_TQC_Type : public virtual java::lang::Object {
  VM_CLASS(PointerInputKeyRegion_TQC_Type, java::lang::Object)

 public:
  // A region bound to no canvas key, with a key state of its own.
  static constexpr int32_t OWN_KEY = 127;
};

}  // namespace tq::input
