/*
 * Declares EOFException, a throwable subclass of IOException with no-argument and message
 * constructors.
 */
#pragma once

#include <cstdint>

#include "java_io_IOException.h"

namespace java::io {

class EOFException : public IOException {
  VM_THROWABLE_CLASS(EOFException, IOException)

 public:
  VMPtr<EOFException> _VM_init();
  VMPtr<EOFException> _VM_init(VMPtr<java::lang::String> message);
};

}  // namespace java::io
