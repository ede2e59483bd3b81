// The helper objects a session owns whose classes live in higher libraries (company and branch
// records, general, account and stock helpers, table catalogue, languages, report bridge...).
// The session base only declares them; each owning library registers how to make and free its
// object, so no library below depends on one above it.
//
// What callers may rely on:
// - A session builds every registered part in its constructor, in the order of the session's
//   declaration, and frees them in its destructor; a part that nobody registered stays null.
// - Registration is process-wide and meant for program start (or a test's set-up); a session
//   made before a registration does not get that part.
#pragma once

#include <memory>

namespace quenda {

class Tu_session;

// An owning pointer to an object whose type the holder only declares: the deleter comes from
// the library that knows the type.
template <class T>
using SessionOwned = std::unique_ptr<T, void (*)(T*)>;

template <class T>
SessionOwned<T> NullPart() {
  return SessionOwned<T>(nullptr, [](T*) {});
}

// How to make and free one kind of part. T may be incomplete where this is used.
template <class T>
class SessionPartFactory {
 public:
  using Create = T* (*)(Tu_session& session);
  using Destroy = void (*)(T* part);

  static void Register(Create create, Destroy destroy) {
    create_ = create;
    destroy_ = destroy;
  }
  static bool Registered() { return create_ != nullptr; }
  // The new part of `session`, or null when no library registered this kind.
  static SessionOwned<T> Make(Tu_session& session) {
    if (!create_) return NullPart<T>();
    return SessionOwned<T>(create_(session), destroy_);
  }

 private:
  static inline Create create_ = nullptr;
  static inline Destroy destroy_ = nullptr;
};

// Registers T with plain new and delete; call it where T is complete.
template <class T>
void RegisterSessionPart() {
  SessionPartFactory<T>::Register([](Tu_session& s) { return new T(s); }, [](T* p) { delete p; });
}

}  // namespace quenda
