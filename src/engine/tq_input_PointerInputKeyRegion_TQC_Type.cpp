/*
 * Registers the region type constants class with the VM under its Java name.
 */
#include "tq_input_PointerInputKeyRegion_TQC_Type.h"

VM_REGISTER_CLASS(tq::input::PointerInputKeyRegion_TQC_Type, "tq.input.PointerInputKeyRegion$Type",
                  "java.lang.Object", 0);
