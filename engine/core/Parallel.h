#pragma once
// Runs independent pieces of start-up work (painting art) on several threads. The calling thread
// takes part; the call returns when every piece is done. Pieces must not touch scene state or the
// shared random generator; results go into slots indexed by the piece, so the outcome does not
// depend on which thread ran what.
#include <functional>

namespace engine {

// Calls work(i) once for every i in [0, count). An exception thrown by a piece is rethrown here
// after all threads have stopped.
void ParallelFor(int count, const std::function<void(int)>& work);

}  // namespace engine
