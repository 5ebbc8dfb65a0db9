/*
 * Registers the direction constants class with the VM under its Java name.
 */
#include "tq_input_PointerInputKeyRegion_TQC_Direction.h"

VM_REGISTER_CLASS(tq::input::PointerInputKeyRegion_TQC_Direction, "tq.input.PointerInputKeyRegion$Direction",
                  "java.lang.Object", 0);
