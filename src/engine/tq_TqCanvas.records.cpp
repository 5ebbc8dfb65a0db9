// Numbered records over record stores: record n is the store named by the
// decimal text of n, its bytes cut into MIDP records of 4096 bytes.
//
// A save that cannot be made by one atomic record change (any save but one
// piece over a store of one record) goes through a pending store first:
// the store "<n>.new" gets the new bytes followed by a trailer (their
// length and CRC-32, from tq_util_Crc32.h), in pieces; once its last
// piece is there the save is made, and store n is rewritten from it and
// the pending store deleted. A kill at any moment leaves either a pending
// store cut short beside the old store n (the save never happened: the
// pending store is dropped) or a whole pending store (the save happened:
// store n is rewritten from it).
// Every read and save first finishes or drops what an earlier save left,
// so store n is whole again before anything else.
#include <algorithm>
#include <cstdint>
#include <string>

#include "VMThrow.h"
#include "java_lang_Exception.h"
#include "java_lang_Integer.h"
#include "java_lang_NumberFormatException.h"
#include "java_lang_String.h"
#include "javax_microedition_rms_RecordStore.h"
#include "tq_TqCanvas.h"
#include "tq_util_Crc32.h"
#include "tq_util_Swallow.h"

namespace tq {

using java::lang::Exception;
using java::lang::String;
using javax::microedition::rms::RecordStore;
using Bytes = VMArray<int8_t>;

namespace {

constexpr int32_t kPiece = 4096;
constexpr int32_t kTrailer = 8;
constexpr const char* kPendingSuffix = ".new";

VMPtr<String> pendingName(int32_t n) { return String::_VM_fromUTF8((std::to_string(n) + kPendingSuffix).c_str()); }

void closeQuietly(const VMPtr<RecordStore>& rs) {
  if (!rs) return;
  util::swallow<Exception>("what the store holds is settled before it is closed", util::Report::kSilent,
                           [&] { rs->closeRecordStore(); });
}

// Records 1 .. count of the store, back to back.
VMPtr<Bytes> readAll(const VMPtr<RecordStore>& rs) {
  const int32_t count = rs->getNumRecords();
  int64_t total = 0;
  for (int32_t i = 1; i <= count; ++i) total += rs->getRecordSize(i);
  VMPtr<Bytes> buffer = Bytes::create(static_cast<int32_t>(total));
  int32_t offset = 0;
  for (int32_t i = 1; i <= count; ++i) offset += rs->getRecord(i, buffer, offset);
  return buffer;
}

// The store's records back to back; null when it does not exist or cannot
// be read.
VMPtr<Bytes> readStore(const VMPtr<String>& name) {
  VMPtr<RecordStore> rs;
  VMPtr<Bytes> result;
  util::swallow<Exception>("a store that cannot be read is no record", util::Report::kSilent, [&] {
    rs = RecordStore::openRecordStore(name, 0);
    result = readAll(rs);
  });
  closeQuietly(rs);
  return result;
}

bool isListed(const VMPtr<String>& name) {
  VMPtr<VMArray<String>> names = RecordStore::listRecordStores();
  for (int32_t i = 0; names && i < names->length; ++i) {
    if (names->get(i)->equals(name)) return true;
  }
  return false;
}

void deleteIfListed(const VMPtr<String>& name) {
  if (isListed(name)) RecordStore::deleteRecordStore(name);
}

// Opens (creating) the store and adds the pieces of `data`; throws on
// failure.
void addPieces(const VMPtr<String>& name, const VMPtr<Bytes>& data) {
  VMPtr<RecordStore> rs = RecordStore::openRecordStore(name, 1);
  try {
    for (int32_t offset = 0; offset < data->length; offset += kPiece) {
      rs->addRecord(data, offset, std::min(data->length - offset, kPiece));
    }
  } catch (Exception* e) {
    VMPtr<Exception> thrown(e);
    closeQuietly(rs);
    _VM_throw(thrown);
  }
  closeQuietly(rs);
}

// Makes the open store hold the pieces of `data` as records 1, 2, ...:
// the records it has are replaced, the missing ones added, the extra ones
// deleted. False, with nothing changed, when its ids are not 1 .. count
// (a record was deleted before), so that added records would not follow on.
bool rewritePieces(const VMPtr<RecordStore>& rs, const VMPtr<Bytes>& data) {
  const int32_t count = rs->getNumRecords();
  if (rs->getNextRecordID() != count + 1) return false;
  const int32_t pieces = (data->length + kPiece - 1) / kPiece;
  for (int32_t i = 1; i <= pieces; ++i) {
    const int32_t offset = (i - 1) * kPiece;
    const int32_t length = std::min(data->length - offset, kPiece);
    if (i <= count) {
      rs->setRecord(i, data, offset, length);
    } else {
      rs->addRecord(data, offset, length);
    }
  }
  for (int32_t i = count; i > pieces; --i) rs->deleteRecord(i);
  return true;
}

// Store n made to hold `data`: in place when it can be, else deleted and
// made anew. Throws on failure.
void rewriteStore(const VMPtr<String>& name, const VMPtr<Bytes>& data) {
  VMPtr<RecordStore> rs;
  bool rewritten = false;
  try {
    rs = RecordStore::openRecordStore(name, 1);
    rewritten = rewritePieces(rs, data);
  } catch (Exception* e) {
    VMPtr<Exception> thrown(e);
    closeQuietly(rs);
    _VM_throw(thrown);
  }
  closeQuietly(rs);
  if (rewritten) return;
  RecordStore::deleteRecordStore(name);
  addPieces(name, data);
}

// The CRC-32 of bytes[0 .. length) (tq_util_Crc32.h: stored in every
// trailer, so it must never change).
uint32_t crc32(const VMPtr<Bytes>& bytes, int32_t length) { return util::Crc32::of(bytes->elements(), length); }

void putInt(int8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<int8_t>(value >> (24 - 8 * i));
}

uint32_t getInt(const int8_t* at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(at[i]);
  return value;
}

// What the pending store holds: the bytes, then their length and CRC.
VMPtr<Bytes> withTrailer(const VMPtr<Bytes>& data) {
  VMPtr<Bytes> all = Bytes::create(data->length + kTrailer);
  std::copy(data->elements(), data->elements() + data->length, all->elements());
  putInt(all->elements() + data->length, static_cast<uint32_t>(data->length));
  putInt(all->elements() + data->length + 4, crc32(data, data->length));
  return all;
}

// The bytes of a whole pending store (its trailer there and matching), or
// null when it is missing or was cut short.
VMPtr<Bytes> readPending(const VMPtr<String>& pending) {
  const VMPtr<Bytes> all = readStore(pending);
  if (!all || all->length < kTrailer) return VMPtr<Bytes>();
  const int32_t length = all->length - kTrailer;
  const int8_t* trailer = all->elements() + length;
  if (getInt(trailer) != static_cast<uint32_t>(length) || getInt(trailer + 4) != crc32(all, length)) {
    return VMPtr<Bytes>();
  }
  VMPtr<Bytes> data = Bytes::create(length);
  std::copy(all->elements(), all->elements() + length, data->elements());
  return data;
}

// True when `found` holds exactly the bytes of `expected`.
bool sameBytes(const VMPtr<Bytes>& found, const VMPtr<Bytes>& expected) {
  if (!found || found->length != expected->length) return false;
  return std::equal(expected->elements(), expected->elements() + expected->length, found->elements());
}

// Store n rewritten to hold `data`, checked by reading it back; then the pending store goes. False or a
// throw when a step failed; the pending store then stays, whole, for the
// next try.
bool rollForward(const VMPtr<String>& name, const VMPtr<String>& pending, const VMPtr<Bytes>& data) {
  rewriteStore(name, data);
  // A store the disk left half deleted can take the new pieces beside its
  // old ones without a complaint: only bytes read back count.
  if (!sameBytes(readStore(name), data)) return false;
  RecordStore::deleteRecordStore(pending);
  return true;
}

// Finishes a save an earlier run left made but not copied into store n,
// or drops one left unmade. True when no pending store is left; false or
// a throw when that failed.
bool recover(const VMPtr<String>& name, const VMPtr<String>& pending) {
  if (!isListed(pending)) return true;
  if (const VMPtr<Bytes> saved = readPending(pending)) return rollForward(name, pending, saved);
  RecordStore::deleteRecordStore(pending);
  return true;
}

// One piece over a store of exactly one record: one atomic record change.
// False, with nothing changed, for any other save; throws when the change
// fails (the old record then stays).
bool replaceSinglePiece(const VMPtr<String>& name, const VMPtr<Bytes>& data) {
  if (data->length == 0 || data->length > kPiece || !isListed(name)) return false;
  VMPtr<RecordStore> rs;
  bool replaced = false;
  try {
    rs = RecordStore::openRecordStore(name, 0);
    // Its one record is record 1 (no record was deleted before).
    if (rs->getNumRecords() == 1 && rs->getNextRecordID() == 2) {
      rs->setRecord(1, data, 0, data->length);
      replaced = true;
    }
  } catch (Exception* e) {
    VMPtr<Exception> thrown(e);
    closeQuietly(rs);
    _VM_throw(thrown);
  }
  closeQuietly(rs);
  return replaced;
}

// The save through the pending store. False when it was not made (store n
// keeps its old bytes); true once the pending store is whole, even when
// copying it into store n failed (the next read or save finishes that).
bool saveThroughPending(const VMPtr<String>& name, const VMPtr<String>& pending, const VMPtr<Bytes>& data) {
  util::swallow<Exception>("the pending store is read back below", util::Report::kSilent, [&] {
    deleteIfListed(pending);
    addPieces(pending, withTrailer(data));
  });
  if (!sameBytes(readPending(pending), data)) {
    util::swallow<Exception>("a store without its trailer is dropped by the next run anyway", util::Report::kSilent,
                             [&] { deleteIfListed(pending); });
    return false;
  }
  util::swallow<Exception>("the next read or save finishes the copy", util::Report::kSilent,
                           [&] { rollForward(name, pending, data); });
  return true;
}

// A save settled without the pending store: 0 (refused) or 1 (done), or
// kThroughPending when the data must go through it. Throws on failure.
constexpr int32_t kThroughPending = -1;

int32_t writeDirect(const VMPtr<String>& name, const VMPtr<String>& pending, const VMPtr<Bytes>& data) {
  if (!recover(name, pending)) return 0;
  if (!data) {
    deleteIfListed(name);
    return readStore(name) ? 0 : 1;
  }
  return replaceSinglePiece(name, data) ? 1 : kThroughPending;
}

}  // namespace

VMPtr<Bytes> TqCanvas::readRecord(int32_t n) {
  const VMPtr<String> name = String::valueOf(n);
  const VMPtr<String> pending = pendingName(n);
  bool recovered = false;
  util::swallow<Exception>("an unfinished save is read from the pending store", util::Report::kSilent,
                           [&] { recovered = recover(name, pending); });
  // Not finished (a read-only disk): a whole pending store is the save.
  if (!recovered) {
    if (VMPtr<Bytes> saved = readPending(pending)) return saved;
  }
  return readStore(name);
}

uint8_t TqCanvas::writeRecord(int32_t n, VMPtr<Bytes> data) {
  const VMPtr<String> name = String::valueOf(n);
  const VMPtr<String> pending = pendingName(n);
  int32_t settled = 0;
  if (!util::swallow<Exception>("a failed save answers 0 and the old record stays", util::Report::kSilent,
                                [&] { settled = writeDirect(name, pending, data); })) {
    return 0;
  }
  if (settled != kThroughPending) return static_cast<uint8_t>(settled);
  return saveThroughPending(name, pending, data) ? 1 : 0;
}

void TqCanvas::deleteRecord(int32_t n) { writeRecord(n, VMPtr<Bytes>()); }

namespace {

// The number the store's name is the decimal text of, when it is one;
// with `pending`, the number of a pending store's name.
bool numberOf(const VMPtr<String>& name, bool pending, int32_t* n) {
  VMPtr<String> digits = name;
  if (pending) {
    const int32_t dot = name->indexOf('.');
    if (dot <= 0) return false;
    digits = name->substring(0, dot);
  }
  if (!util::swallow<java::lang::NumberFormatException>("a name that is no number belongs to no record",
                                                        util::Report::kSilent,
                                                        [&] { *n = java::lang::Integer::parseInt(digits); })) {
    return false;
  }
  return !pending || pendingName(*n)->equals(name);
}

}  // namespace

uint8_t TqCanvas::deleteAllRecords() {
  const bool done = util::swallow<Exception>("a failed delete answers 0", util::Report::kSilent, [&] {
    VMPtr<VMArray<String>> names = RecordStore::listRecordStores();
    // Pending saves first: one left behind would bring its record back.
    for (const bool pending : {true, false}) {
      for (int32_t i = 0; names && i < names->length; ++i) {
        int32_t n = 0;
        if (numberOf(names->get(i), pending, &n)) RecordStore::deleteRecordStore(names->get(i));
      }
    }
  });
  return done ? 1 : 0;
}

}  // namespace tq
