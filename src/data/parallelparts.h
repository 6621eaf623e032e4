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

// The same, with then(part) called for each part in part order, on the thread that ran
// work(part), right after it once every earlier part has been taken up (a part's results are
// handed on by the thread that has them at hand, while other parts are being made). An
// exception thrown by a part, or by `then`, is thrown here after the parts being run have
// ended; no part is begun after it, and `then` is called for no part from the failed one on.
void RunInOrder(int parts, const std::function<void(int part)> &work,
                const std::function<void(int part)> &then);

} // namespace ParallelParts
