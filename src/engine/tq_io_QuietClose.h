#pragma once

// Closing a held stream or connection when its failure no longer matters
// (a session that ends, whatever the reason).

#include "VMRef.h"
#include "java_lang_Throwable.h"
#include "tq_util_Swallow.h"

namespace tq::io {

// Closes what `field` holds, ignoring any Throwable its close throws, and
// clears the field; a null field is left as it is.
template <class T>
void closeQuietly(VMField<T>& field) {
  VMPtr<T> held = field;
  if (!held) return;
  tq::util::swallow<java::lang::Throwable>("the session ends whatever the close says", tq::util::Report::kSilent,
                                           [&] { held->close(); });
  field = nullptr;
}

}  // namespace tq::io
