#pragma once

#include <functional>

// Pure passes over many items (splitting a long text into fields, building many records)
// split into parts that run at the same time. The work of a part touches nothing that another
// part or the calling thread writes meanwhile; the caller waits until every part is done, so
// the program around the call stays on one thread.
namespace ParallelParts {

// Runs work(part) for every part in [0, parts), on the calling thread and on up to parts - 1
// more threads (no more than there are processors), each taking the next part nobody has taken
// yet, and returns when all are done. An exception thrown by a part is thrown here once every
// part has ended (that of the lowest part, when several threw). Without threads to be had, the
// calling thread runs every part.
void Run(int parts, const std::function<void(int part)> &work);

} // namespace ParallelParts
