#pragma once
// Work done in parts at once: part 0 on the calling thread, every other part
// on a thread of its own, or on the calling thread after part 0 where no
// thread is to be had.

#include <functional>
#include <future>
#include <system_error>
#include <vector>

// Runs work(part) for every part below `parts`; whether each returned true.
// An error of a part reaches the caller once every part has ended.
inline bool InParts(unsigned parts, const std::function<bool(unsigned)>& work)
{
    std::vector<std::future<bool>> others;
    for (unsigned part = 1; part < parts; ++part) {
        try {
            others.push_back(std::async(std::launch::async, work, part));
        } catch (const std::system_error&) {
            others.push_back(std::async(std::launch::deferred, work, part));
        }
    }
    bool done = parts == 0 || work(0);
    for (std::future<bool>& other : others)
        done = other.get() && done;
    return done;
}
