// Process-wide state that a test can wipe as a whole, as if the process had
// been started again. Game statics (singleton records, flags carried from one
// screen load to the next) register a reset function once; ResetAll() calls
// them in registration order.
#pragma once

#include <functional>

namespace engine {

class ProcessState {
public:
    // Returns an id for Remove. Typical use, in a .cpp or a class body:
    //   static inline const int resetHook = ProcessState::OnReset([] { Instance = {}; });
    static int OnReset(std::function<void()> reset);
    static void Remove(int id);
    // Calls every registered reset function. Functions registered while this
    // runs are kept but first called by the next ResetAll.
    static void ResetAll();
};

inline void ResetProcessState() { ProcessState::ResetAll(); }

}  // namespace engine
