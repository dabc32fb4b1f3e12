// SingletonBase<T>: the lazily created single instance of a player record.
//
//   class UserStones : public SingletonBase<UserStones> {
//       friend class SingletonBase<UserStones>;
//       UserStones() = default;  // private: only Instance() makes one
//   };
//
// The instance is made by T's parameterless constructor on the first call of
// Instance() and lives until the process ends. The game reaches records from
// the main thread only, so there is one instance per type. A process reset
// (engine::ProcessState::ResetAll) drops it, as a new process would start
// without one; the next Instance() makes a fresh one.
#pragma once

#include <memory>

#include "platform/process_state.h"

template <class T>
class SingletonBase {
  public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot) slot.value().reset(new T());
        return *slot;
    }

    // Drops the instance (a new process, for tests); the next Instance() makes one.
    static void ResetInstance() { Slot().value().reset(); }

    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;

  protected:
    SingletonBase() = default;
    ~SingletonBase() = default;

  private:
    static engine::ProcessLocal<std::unique_ptr<T>>& Slot() {
        static engine::ProcessLocal<std::unique_ptr<T>> instance;
        return instance;
    }
};
